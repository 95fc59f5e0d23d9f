// The Windows page area without the Microsoft Edge WebView2 Runtime (as on
// an old Windows 10, or under Wine): a notice in the page's place, the post
// button's message in the error box, and an entry that works as ever.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "posting/WebView2Loader.h"
#include "support/MainWindowFixture.h"

using korvex::entry::FieldState;

class TestSubmissionViewWin : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    // These cases need a machine where the loader finds no runtime (Wine
    // without one); where it finds one, they cannot run, and that is a
    // failure, not a pass.
    void initTestCase() {
        const std::wstring& version = korvex::posting::WebView2Loader::Instance().runtimeVersion();
        QVERIFY2(version.empty(), qPrintable(QStringLiteral("a WebView2 runtime was found here (version %1); "
                                                            "these tests need a machine without one")
                                                 .arg(QString::fromStdWString(version))));
    }

    void init() {
        QVERIFY(folder_.isValid());
        korvex::platform::WindowServices services = korvex::testing::RecordingServices(confirmBoxes_);
        services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
        errorBoxes_.clear();
        CreateMainWindow(korvex::testing::ProgramIn(folder_.path()), services);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanup() { form_.reset(); }

    void pageAreaNamesTheMissingRuntime() {
        QVERIFY(view().pageNotice->isVisible());
        QVERIFY(!view().browser->isVisible());
        const QString notice = view().pageNotice->text();
        QVERIFY2(notice.contains(QStringLiteral("Microsoft Edge WebView2 Runtime")), qPrintable(notice));
        QVERIFY2(notice.contains(QString::fromUtf8("インストール")), qPrintable(notice));
    }

    void postButtonSaysSoInABox() {
        QTest::mouseClick(ui().postButton, Qt::LeftButton);
        QCOMPARE(errorBoxes_.size(), 1);
        QCOMPARE(errorBoxes_.first(), view().pageNotice->text());
        QVERIFY(ui().postButton->isEnabled());
        QVERIFY(view().pageNotice->isVisible());
    }

    void entryWorksWithoutThePage() {
        ui().callField->setFocus();
        QTest::keyClicks(ui().callField, QStringLiteral("ja1abc"));
        QTest::keyClick(ui().callField, Qt::Key_Return);
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC"));
        QCOMPARE(panel().fieldStateOf(ui().callField), FieldState::Confirmed);
        QVERIFY(panel().holdsFocus(ui().frequencyField));
        QTest::mouseClick(ui().clearButton, Qt::LeftButton);
        QCOMPARE(ui().callField->currentText(), QString());
        QVERIFY(errorBoxes_.isEmpty());
    }

private:
    QTemporaryDir folder_;
    QStringList confirmBoxes_;
    QStringList errorBoxes_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestSubmissionViewWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestSubmissionViewWin.moc"
