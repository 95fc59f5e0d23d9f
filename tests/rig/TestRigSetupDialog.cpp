// The rig dialog: Hamlib's model list with its filter, the port and the
// serial speed, and the connection test against a local rigctld; with the
// network client's control, rigctld's host and port alone.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "rig/FakeRigControl.h"
#include "rig/HamlibRigControl.h"
#include "rig/LocalRigctld.h"
#include "rig/RigSetupDialog.h"
#include "rig/RigSources.h"
#include "rig/RigctldNetworkControl.h"
#include "text/Cp932Codec.h"

using korvex::rig::RigReadResult;
using korvex::rig::RigSettings;
using korvex::rig::RigSetupDialog;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

template <typename Widget>
Widget* Child(QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) qFatal("no %s", name);
    return widget;
}

QStringList ShownModels(QWidget& dialog) {
    QStringList rows;
    QAbstractItemModel* model = Child<QListView>(dialog, "modelList")->model();
    for (int row = 0; row < model->rowCount(); ++row) rows << model->index(row, 0).data().toString();
    return rows;
}

}  // namespace

class TestRigSetupDialog : public QObject {
    Q_OBJECT

    std::shared_ptr<korvex::testing::FakeRigControl> fake_ =
        std::make_shared<korvex::testing::FakeRigControl>(RigReadResult::Success({7024500, "CW"}));

private slots:
    void startsFromTheCurrentRig() {
        RigSetupDialog dialog(fake_, RigSettings{});
        QCOMPARE(ShownModels(dialog),
                 (QStringList{U("Hamlib NET rigctl (2)"), U("Hamlib Dummy (1)"), U("Yaesu FT-991 (1035)")}));
        QCOMPARE(Child<QListView>(dialog, "modelList")->currentIndex().row(), 0);
        QCOMPARE(Child<QLineEdit>(dialog, "portEdit")->text(), U("localhost:4532"));
        QVERIFY(!Child<QComboBox>(dialog, "speedList")->isEnabled());  // a network model
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 2, "localhost:4532", 0}));
        // Hamlib's models: no separate host and port.
        QVERIFY(Child<QListView>(dialog, "modelList")->isVisibleTo(&dialog));
        QVERIFY(!Child<QLineEdit>(dialog, "hostEdit")->isVisibleTo(&dialog));
        QVERIFY(!Child<QSpinBox>(dialog, "networkPortEdit")->isVisibleTo(&dialog));
    }

    // The network client knows rigctld alone: the dialog asks for its host
    // and port, and nothing else.
    void withRigctldAloneItAsksForHostAndPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("portNumber");
        QTest::newRow("host and port") << "shack:4000"
                                       << "shack" << 4000;
        QTest::newRow("IPv6") << "[::1]:4533"
                              << "::1" << 4533;
        QTest::newRow("host alone") << "shack"
                                    << "shack" << 4532;
        // A serial rig from a file written where Hamlib is: rigctld's default.
        QTest::newRow("serial device") << "/dev/ttyUSB0"
                                       << "localhost" << 4532;
    }
    void withRigctldAloneItAsksForHostAndPort() {
        QFETCH(QString, port);
        QFETCH(QString, host);
        QFETCH(int, portNumber);
        RigSetupDialog dialog(std::make_shared<korvex::rig::RigctldNetworkControl>(),
                              RigSettings{true, 1035, port.toStdString(), 9600});
        for (const char* hidden : {"modelFilter", "modelList", "portEdit", "speedList"}) {
            QVERIFY2(!Child<QWidget>(dialog, hidden)->isVisibleTo(&dialog), hidden);
        }
        auto* hostEdit = Child<QLineEdit>(dialog, "hostEdit");
        auto* portEdit = Child<QSpinBox>(dialog, "networkPortEdit");
        QVERIFY(hostEdit->isVisibleTo(&dialog));
        QVERIFY(portEdit->isVisibleTo(&dialog));
        QCOMPARE(hostEdit->text(), host);
        QCOMPARE(portEdit->value(), portNumber);
        // rigctld's model, whatever the file held; no serial speed.
        const std::string chosen = (host.contains(QLatin1Char(':')) ? "[" + host + "]" : host).toStdString() +
                                   ":" + std::to_string(portNumber);
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 2, chosen, 0}));
    }

    void theHostAndPortMakeThePort() {
        RigSetupDialog dialog(std::make_shared<korvex::rig::RigctldNetworkControl>(), RigSettings{});
        auto* hostEdit = Child<QLineEdit>(dialog, "hostEdit");
        auto* portEdit = Child<QSpinBox>(dialog, "networkPortEdit");
        QCOMPARE(hostEdit->text(), U("localhost"));
        QCOMPARE(portEdit->value(), 4532);
        hostEdit->clear();
        QTest::keyClicks(hostEdit, QStringLiteral(" fe80::1 "));
        portEdit->setValue(4533);
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 2, "[fe80::1]:4533", 0}));
        hostEdit->clear();
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 2, "localhost:4533", 0}));
    }

    void withRigctldAloneTheTestReadsThroughTheNetworkClient() {
        korvex::testing::LocalRigctld rigctld;
        rigctld.Tune(7024500, "CW");
        RigSetupDialog dialog(std::make_shared<korvex::rig::RigctldNetworkControl>(), RigSettings{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Child<QLineEdit>(dialog, "hostEdit")->setText(QStringLiteral("127.0.0.1"));
        Child<QSpinBox>(dialog, "networkPortEdit")->setValue(rigctld.port());
        auto* result = Child<QLabel>(dialog, "testResult");
        QTest::mouseClick(Child<QPushButton>(dialog, "testButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(result->text(), U("7024.5 kHz / CW"), 5000);
    }

    void choosingASerialModelEnablesTheSpeed() {
        RigSetupDialog dialog(fake_, RigSettings{true, 2, "localhost:4532", 0});
        auto* list = Child<QListView>(dialog, "modelList");
        auto* speed = Child<QComboBox>(dialog, "speedList");
        list->setCurrentIndex(list->model()->index(2, 0));
        QVERIFY(speed->isEnabled());
        speed->setCurrentIndex(speed->findText(QStringLiteral("38400")));
        auto* port = Child<QLineEdit>(dialog, "portEdit");
        port->clear();
        QTest::keyClicks(port, QStringLiteral(" /dev/ttyUSB0 "));
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 1035, "/dev/ttyUSB0", 38400}));
        list->setCurrentIndex(list->model()->index(1, 0));
        QVERIFY(!speed->isEnabled());
    }

    void theFilterNarrowsTheListAndKeepsTheChoice() {
        RigSetupDialog dialog(fake_, RigSettings{true, 1035, "/dev/ttyUSB0", 9600});
        QCOMPARE(Child<QListView>(dialog, "modelList")->currentIndex().data().toString(),
                 U("Yaesu FT-991 (1035)"));
        QVERIFY(Child<QComboBox>(dialog, "speedList")->isEnabled());
        QCOMPARE(Child<QComboBox>(dialog, "speedList")->currentText(), QStringLiteral("9600"));
        auto* filter = Child<QLineEdit>(dialog, "modelFilter");
        QTest::keyClicks(filter, QStringLiteral("hamLIB"));
        QCOMPARE(ShownModels(dialog), (QStringList{U("Hamlib NET rigctl (2)"), U("Hamlib Dummy (1)")}));
        QCOMPARE(dialog.ChosenSettings().model, 1035);  // out of sight, still chosen
        QVERIFY(Child<QListView>(dialog, "modelList")->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(Child<QComboBox>(dialog, "speedList")->isEnabled());
        filter->clear();
        QTest::keyClicks(filter, QStringLiteral("1035"));
        QCOMPARE(ShownModels(dialog), QStringList{U("Yaesu FT-991 (1035)")});
        QCOMPARE(Child<QListView>(dialog, "modelList")->selectionModel()->selectedIndexes().size(), 1);

        // A click on a shown model chooses it.
        filter->clear();
        QTest::keyClicks(filter, QStringLiteral("dummy"));
        auto* list = Child<QListView>(dialog, "modelList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(dialog.ChosenSettings().model, 1);
        QVERIFY(!Child<QComboBox>(dialog, "speedList")->isEnabled());
    }

    void aModelHamlibDoesNotKnowStaysChosen() {
        RigSetupDialog dialog(fake_, RigSettings{true, 99999, "/dev/ttyS0", 4000});
        QCOMPARE(ShownModels(dialog).first(), U("(Hamlib の一覧にない番号) (99999)"));
        QCOMPARE(Child<QComboBox>(dialog, "speedList")->currentText(), QStringLiteral("4000"));
        QVERIFY(dialog.ChosenSettings() == (RigSettings{true, 99999, "/dev/ttyS0", 4000}));
    }

    void theTestShowsWhatTheRigGaveOrWhyNot() {
        korvex::testing::LocalRigctld rigctld;
        rigctld.Tune(14200000, "USB");
        RigSetupDialog dialog(std::make_shared<korvex::rig::HamlibRigControl>(),
                              RigSettings{true, 2, rigctld.address(), 0});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* test = Child<QPushButton>(dialog, "testButton");
        auto* result = Child<QLabel>(dialog, "testResult");

        QTest::mouseClick(test, Qt::LeftButton);
        QVERIFY(!test->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(result->text(), U("14200.0 kHz / SSB (USB)"), 5000);
        QVERIFY(test->isEnabled());

        // The test reads the choice as it stands, not as it was.
        const std::string nowhere = "127.0.0.1:" + std::to_string(korvex::testing::FreeLocalPort());
        Child<QLineEdit>(dialog, "portEdit")->setText(QString::fromStdString(nowhere));
        QTest::mouseClick(test, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(U("リグに接続できません。")), 5000);
        QVERIFY(result->text().contains(U("ポート: ") + QString::fromStdString(nowhere)));
    }

    void theSourceIsTheRadioUnlessWsjtxIsChosen() {
        RigSetupDialog dialog(fake_, RigSettings{});
        auto* wsjtx = Child<QRadioButton>(dialog, "wsjtxSource");
        auto* udpPort = Child<QSpinBox>(dialog, "udpPortEdit");
        auto* udpGroup = Child<QLineEdit>(dialog, "udpGroupEdit");
        QVERIFY(Child<QRadioButton>(dialog, "hamlibSource")->isChecked());
        QCOMPARE(Child<QRadioButton>(dialog, "hamlibSource")->text(), U("無線機 (Hamlib)"));
        QCOMPARE(wsjtx->text(), U("WSJT-X / JTDX (UDP)"));
        QCOMPARE(udpPort->value(), 2237);
        QVERIFY(!udpPort->isEnabled());
        QVERIFY(!udpGroup->isEnabled());

        wsjtx->click();
        QVERIFY(udpPort->isEnabled());
        QVERIFY(udpGroup->isEnabled());
        for (const char* radioPart : {"modelFilter", "modelList", "portEdit", "speedList", "testButton"})
            QVERIFY2(!Child<QWidget>(dialog, radioPart)->isEnabled(), radioPart);
        udpPort->setValue(2238);
        QTest::keyClicks(udpGroup, QStringLiteral(" 239.255.0.1 "));
        RigSettings expected{true, 2, "localhost:4532", 0};
        expected.source = korvex::rig::RigSource::Wsjtx;
        expected.udpPort = 2238;
        expected.udpGroup = "239.255.0.1";
        QVERIFY(dialog.ChosenSettings() == expected);

        // Back to the radio: its part again, the UDP choice kept for later.
        Child<QRadioButton>(dialog, "hamlibSource")->click();
        QVERIFY(Child<QListView>(dialog, "modelList")->isEnabled());
        QVERIFY(!Child<QComboBox>(dialog, "speedList")->isEnabled());  // a network model
        expected.source = korvex::rig::RigSource::Hamlib;
        QVERIFY(dialog.ChosenSettings() == expected);
    }

    // The Windows program's dialog (rigctld's host and port alone) offers
    // the same choice of source, and keeps it.
    void withRigctldAloneWsjtxCanBeChosenToo() {
        RigSetupDialog dialog(std::make_shared<korvex::rig::RigctldNetworkControl>(), RigSettings{});
        Child<QRadioButton>(dialog, "wsjtxSource")->click();
        for (const char* radioPart : {"hostEdit", "networkPortEdit", "testButton"})
            QVERIFY2(!Child<QWidget>(dialog, radioPart)->isEnabled(), radioPart);
        Child<QSpinBox>(dialog, "udpPortEdit")->setValue(2239);
        const RigSettings chosen = dialog.ChosenSettings();
        QVERIFY(chosen.source == korvex::rig::RigSource::Wsjtx);
        QCOMPARE(chosen.udpPort, 2239);
        QCOMPARE(chosen.port, std::string("localhost:4532"));
    }

    void startsFromAStoredWsjtxSource() {
        RigSettings stored{true, 1035, "/dev/ttyUSB0", 9600};
        stored.source = korvex::rig::RigSource::Wsjtx;
        stored.udpPort = 2240;
        stored.udpGroup = "224.0.0.1";
        RigSetupDialog dialog(fake_, stored);
        QVERIFY(Child<QRadioButton>(dialog, "wsjtxSource")->isChecked());
        QCOMPARE(Child<QSpinBox>(dialog, "udpPortEdit")->value(), 2240);
        QCOMPARE(Child<QLineEdit>(dialog, "udpGroupEdit")->text(), U("224.0.0.1"));
        QVERIFY(!Child<QComboBox>(dialog, "speedList")->isEnabled());
        QVERIFY(dialog.ChosenSettings() == stored);
    }

    // OmniRig runs on Windows alone: here the dialog does not offer it, and a
    // file that chose it opens on the radio, its OmniRig keys kept.
    void offersNoOmniRigWhereItCannotRun() {
        RigSettings stored;
        stored.configured = true;
        stored.source = korvex::rig::RigSource::OmniRig;
        stored.omniRigVersion = 2;
        stored.omniRigRig = 3;
        RigSetupDialog dialog(fake_, stored);
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("omniRigSource")) == nullptr);
        QVERIFY(dialog.findChild<QComboBox*>(QStringLiteral("omniRigVersionList")) == nullptr);
        QVERIFY(Child<QRadioButton>(dialog, "hamlibSource")->isChecked());
        const RigSettings chosen = dialog.ChosenSettings();
        QCOMPARE(chosen.source, korvex::rig::RigSource::Hamlib);
        QCOMPARE(chosen.omniRigVersion, 2);
        QCOMPARE(chosen.omniRigRig, 3);
    }

    void aGroupThatIsNoMulticastGroupHoldsBackOk() {
        RigSettings stored;
        stored.source = korvex::rig::RigSource::Wsjtx;
        RigSetupDialog dialog(fake_, stored);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* ok = Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        auto* group = Child<QLineEdit>(dialog, "udpGroupEdit");
        auto* problem = Child<QLabel>(dialog, "udpGroupProblem");
        QVERIFY(ok->isEnabled());
        QVERIFY(!problem->isVisible());
        for (const char* notAGroup : {"192.168.1.5", "127.0.0.1", "239.255.0.1.5", "localhost"}) {
            group->setText(QString::fromLatin1(notAGroup));
            QVERIFY2(!ok->isEnabled(), notAGroup);
            QVERIFY(problem->isVisible());
        }
        // The radio chosen, the UDP part does not count.
        Child<QRadioButton>(dialog, "hamlibSource")->click();
        QVERIFY(ok->isEnabled());
        Child<QRadioButton>(dialog, "wsjtxSource")->click();
        QVERIFY(!ok->isEnabled());
        for (const char* aGroup : {"224.0.0.1", "239.255.0.1", "ff02::1", ""}) {
            group->setText(QString::fromLatin1(aGroup));
            QVERIFY2(ok->isEnabled(), aGroup);
            QVERIFY(!problem->isVisible());
        }
    }

    // Only the sources that run on this system are offered.
    void offersThisSystemsSources() {
        RigSetupDialog dialog(fake_, RigSettings{});
        const std::pair<const char*, korvex::rig::RigSource> sources[] = {
            {"hamlibSource", korvex::rig::RigSource::Hamlib},
            {"wsjtxSource", korvex::rig::RigSource::Wsjtx},
            {"flrigSource", korvex::rig::RigSource::Flrig}};
        for (const auto& [name, source] : sources) {
            QCOMPARE(Child<QRadioButton>(dialog, name)->isVisibleTo(&dialog),
                     korvex::rig::RigSourceRunsHere(source));
        }
        QVERIFY(korvex::rig::RigSourceRunsHere(korvex::rig::RigSource::Flrig));
    }

    void flrigIsChosenWithItsAddress() {
        RigSetupDialog dialog(fake_, RigSettings{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* flrig = Child<QRadioButton>(dialog, "flrigSource");
        auto* address = Child<QLineEdit>(dialog, "flrigAddressEdit");
        auto* problem = Child<QLabel>(dialog, "flrigAddressProblem");
        auto* ok = Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
        QCOMPARE(flrig->text(), U("FLRig (XML-RPC)"));
        QCOMPARE(address->text(), U("127.0.0.1:12345"));
        QVERIFY(!address->isEnabled());

        flrig->click();
        QVERIFY(address->isEnabled());
        for (const char* radioPart : {"modelFilter", "modelList", "portEdit", "speedList", "udpPortEdit"})
            QVERIFY2(!Child<QWidget>(dialog, radioPart)->isEnabled(), radioPart);
        QVERIFY(Child<QPushButton>(dialog, "testButton")->isEnabled());  // the test reads through FLRig
        address->setText(U(" shack:12346 "));
        RigSettings chosen = dialog.ChosenSettings();
        QVERIFY(chosen.source == korvex::rig::RigSource::Flrig);
        QCOMPARE(chosen.flrigAddress, std::string("shack:12346"));
        QVERIFY(ok->isEnabled());
        for (const char* notAnAddress : {"/dev/ttyUSB0", "shack:0", "shack:123456", "sha ck:12345"}) {
            address->setText(QString::fromLatin1(notAnAddress));
            QVERIFY2(!ok->isEnabled(), notAnAddress);
            QVERIFY(problem->isVisible());
        }
        address->clear();  // FLRig's default
        QVERIFY(ok->isEnabled());
        QVERIFY(!problem->isVisible());
        QCOMPARE(dialog.ChosenSettings().flrigAddress, std::string("127.0.0.1:12345"));
    }

    // The test goes to FLRig, not to the radio's control.
    void theTestReadsThroughFlrig() {
        const std::string nowhere = "127.0.0.1:" + std::to_string(korvex::testing::FreeLocalPort());
        RigSettings stored;
        stored.configured = true;
        stored.source = korvex::rig::RigSource::Flrig;
        stored.flrigAddress = nowhere;
        RigSetupDialog dialog(fake_, stored);
        QVERIFY(Child<QRadioButton>(dialog, "flrigSource")->isChecked());
        auto* result = Child<QLabel>(dialog, "testResult");
        QTest::mouseClick(Child<QPushButton>(dialog, "testButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(result->text().startsWith(U("リグに接続できません。")), 5000);
        QVERIFY2(result->text().contains(U("FLRig: ") + QString::fromStdString(nowhere)),
                 qPrintable(result->text()));
        QCOMPARE(fake_->reads(), 0);
    }

    void okAndCancelCloseTheDialog() {
        RigSetupDialog dialog(fake_, RigSettings{});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(Child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        RigSetupDialog cancelled(fake_, RigSettings{});
        cancelled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cancelled));
        QTest::keyClick(&cancelled, Qt::Key_Escape);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        QCOMPARE(fake_->reads(), 0);
    }
};

QTEST_MAIN(TestRigSetupDialog)
#include "TestRigSetupDialog.moc"
