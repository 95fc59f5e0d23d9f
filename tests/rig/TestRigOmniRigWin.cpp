// The Windows program's radio through OmniRig: the rig button of the real
// main window reads the tests' stand-in OmniRig (registered in this Wine
// prefix as OmniRig 1 and 2) into the entry, says why when the rig is not
// online, and the rig dialog offers OmniRig's versions and rigs only while
// OmniRig is registered.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "OmniRigSource.h"
#include "OmniRigStandInRegistration.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/OmniRigInterface.h"
#include "rig/PlatformRigControl.h"
#include "rig/RigButton.h"
#include "rig/RigSetupDialog.h"
#include "support/ComboItems.h"
#include "support/RigWindowFixture.h"
#include "support/WindowControls.h"

using korvex::rig::omnirig::Version;
using korvex::testing::ItemsOf;
using korvex::testing::OmniRigSource;
namespace omnirig = korvex::rig::omnirig;

class TestRigOmniRigWin : public korvex::testing::RigWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<korvex::testing::OmniRigStandInRegistration> standIn_;

    void Online(Version version, int rig, long freq, long mode) {
        standIn_->Clear(version, rig);
        standIn_->Set(version, rig, L"Status", omnirig::kStatusOnline);
        standIn_->Set(version, rig, L"Freq", freq);
        standIn_->Set(version, rig, L"Mode", mode);
    }

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        standIn_ = std::make_unique<korvex::testing::OmniRigStandInRegistration>();
        standIn_->Register(Version::One);
        standIn_->Register(Version::Two);
        rigMessages_.clear();
        CreateRigWindow(folder_.path());
        QVERIFY(ShowExposed());
    }

    void cleanup() {
        form_.reset();
        standIn_.reset();
    }

    void aPressTakesOmniRigsFrequencyAndModeIntoTheEntry() {
        Online(Version::One, 1, 7024500, omnirig::kModeCwU);
        button().SetRigSettings(OmniRigSource(1, 1));
        ClickAndExpectConfirmed(QStringLiteral("7024.5"), QStringLiteral("CW"), 10000);

        // OmniRig 2's fourth rig, on a data mode.
        Online(Version::Two, 4, 14074000, omnirig::kModeDigU);
        button().SetRigSettings(OmniRigSource(2, 4));
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ui().frequencyField->currentText(), QStringLiteral("14074.0"), 10000);
        QCOMPARE(ui().modeField->currentText(), QStringLiteral("WS"));
        QVERIFY(rigMessages_.isEmpty());
    }

    void aRigThatIsNotOnlineIsSaidAndTheEntryStays() {
        standIn_->Clear(Version::One, 2);
        standIn_->Set(Version::One, 2, L"Status", omnirig::kStatusPortBusy);
        standIn_->Set(Version::One, 2, L"StatusStr", L"Port is not available");
        button().SetRigSettings(OmniRigSource(1, 2));
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rigMessages_.size(), 1, 10000);
        QCOMPARE(rigMessages_.first(),
                 QString::fromUtf8("OmniRig のリグが使える状態ではありません。\nOmniRig 1 の "
                                   "Rig 2\nOmniRig: Port is not available"));
        QCOMPARE(ui().frequencyField->currentText(), QString());
    }

    void theDialogOffersTheRegisteredVersionsAndTheirRigs() {
        korvex::rig::RigSetupDialog dialog(korvex::rig::CreatePlatformRigControl(), OmniRigSource(2, 3));
        auto* source = dialog.findChild<QRadioButton*>(QStringLiteral("omniRigSource"));
        QVERIFY(source != nullptr && source->isEnabled());
        QVERIFY(source->isChecked());
        auto* versions = dialog.findChild<QComboBox*>(QStringLiteral("omniRigVersionList"));
        auto* rigs = dialog.findChild<QComboBox*>(QStringLiteral("omniRigRigList"));
        QCOMPARE(ItemsOf(versions), (QStringList{QStringLiteral("OmniRig 1"), QStringLiteral("OmniRig 2")}));
        QCOMPARE(versions->currentText(), QStringLiteral("OmniRig 2"));
        QCOMPARE(ItemsOf(rigs).size(), 4);
        QCOMPARE(rigs->currentText(), QStringLiteral("Rig 3"));
        versions->setCurrentIndex(0);  // OmniRig 1: two rigs
        QCOMPARE(ItemsOf(rigs), (QStringList{QStringLiteral("Rig 1"), QStringLiteral("Rig 2")}));
        const korvex::rig::RigSettings chosen = dialog.ChosenSettings();
        QCOMPARE(chosen.source, korvex::rig::RigSource::OmniRig);
        QCOMPARE(chosen.omniRigVersion, 1);
        QCOMPARE(chosen.omniRigRig, 1);
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("omniRigMissing"))->isVisibleTo(&dialog));
    }

    void withoutOmniRigTheDialogSaysItIsNotInstalled() {
        standIn_->UnregisterAll();
        korvex::rig::RigSetupDialog dialog(korvex::rig::CreatePlatformRigControl(), OmniRigSource(1, 1));
        auto* source = dialog.findChild<QRadioButton*>(QStringLiteral("omniRigSource"));
        QVERIFY(source != nullptr);
        QVERIFY(!source->isEnabled());
        QVERIFY(!source->isChecked());
        auto* missing = dialog.findChild<QLabel*>(QStringLiteral("omniRigMissing"));
        QVERIFY(missing->isVisibleTo(&dialog));
        QCOMPARE(missing->text(), QString::fromUtf8("OmniRig がインストールされていません。"));
        QVERIFY(!dialog.findChild<QComboBox*>(QStringLiteral("omniRigVersionList"))->isVisibleTo(&dialog));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestRigOmniRigWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestRigOmniRigWin.moc"
