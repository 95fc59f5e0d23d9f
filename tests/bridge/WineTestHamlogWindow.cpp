// End to end on Linux: Korvex's main window with the program's own Hamlog
// transport (the bridge beside the executable, the Wine prefix from the
// settings file) against Hamlog peers under Wine. The Hamlog button fills
// the reference list from every peer; applying a row with a password opens
// the filled submission page of a local web site. Run by
// scripts/run-wine-tests.sh (X display, WINEPREFIX, KORVEX_MINGW_DIR).
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <fstream>
#include <memory>

#include "WinePeer.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/HeldKeys.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/PageScript.h"
#include "support/SubmitPagePaths.h"
#include "text/QtText.h"

using korvex::testing::ScratchFolder;
using korvex::testing::WinePath;
using korvex::testing::WinePeer;
using korvex::testsupport::LocalHttpServer;

namespace {

using korvex::testing::EvaluateInPage;
using korvex::testing::kSubmitPath;

// "caption call" of every row of the list.
QStringList Rows(const korvex::hamlog::ReferenceListWindow& list) {
    QStringList rows;
    for (int i = 0; i < list.RowCount(); ++i)
        rows << korvex::text::ToQString(list.rowCaption(i)) + " " +
                    korvex::text::ToQString(list.rowFields(i)[0]);
    return rows;
}

// The rows a peer with call signs `prefix` and records 1..newest gives as window `number`.
QStringList RowsOf(int number, const QString& prefix, int newest) {
    const QString n = QString::number(number);
    QStringList rows{n + QString::fromUtf8("-入力 ") + prefix + "IN",
                     n + QString::fromUtf8("-選択 ") + prefix + "SEL"};
    for (int k = newest; k > newest - 10 && k > 0; --k)
        rows << n + "-" + QString::number(k) + " " + prefix + "R" + QString::number(k);
    return rows;
}

}  // namespace

class WineTestHamlogWindow : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listFillsFromBothPeersInOrder();
    void peerThatNeverAnswersCostsOneRequest();
    void answerOf1022BytesIsDropped();
    void appliedRowWithPasswordOpensTheFilledPage();
    void settingsFileNamesTheWinePrefix();

private:
    // The Hamlog button, and the wait for its query's answer (the first one
    // starts the bridge under Wine).
    void ClickHamlogButton() {
        QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
        QTest::mouseClick(ui().hamlogButton, Qt::LeftButton);
        QVERIFY(ended.wait(90000));
    }
    // The window number the list gave the peer (by its input-window row).
    int NumberOf(const QString& prefix) const;

    ScratchFolder scratch_;
    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    korvex::hamlog::ReferenceListWindow& list() const { return form_->referenceList(); }
    QTableWidget* QsoList() { return korvex::testing::FindControl<QTableWidget>(list(), "qsoList"); }
    std::unique_ptr<WinePeer> first_;
    std::unique_ptr<WinePeer> second_;
    QStringList errorBoxes_;
};

void WineTestHamlogWindow::initTestCase() {
    QVERIFY2(!korvex::testing::MingwBuildFolder().empty(), "run through scripts/run-wine-tests.sh");
    QVERIFY(exeFolder_.isValid());
    QVERIFY(site_.start());
    site_.serve(kSubmitPath, korvex::testing::SubmitPageFixture());

    // Korvex as installed: the bridge beside the executable, and the Wine
    // prefix named in the settings file (the test script's own prefix).
    const QString executable = exeFolder_.filePath(QStringLiteral("korvex"));
    QVERIFY(QFile::copy(QString::fromStdString(korvex::testing::BridgePath()),
                        exeFolder_.filePath(QString::fromLatin1(korvex::hamlog::kBridgeProgramName))));
    const QByteArray prefix = qgetenv("WINEPREFIX");
    QVERIFY2(!prefix.isEmpty(), "WINEPREFIX is not set");
    {
        std::ofstream settings(executable.toStdString() + ".ini", std::ios::binary);
        settings << "[Hamlog]\r\nWinePrefix=" << prefix.toStdString() << "\r\n";
    }

    korvex::platform::AppContext context;
    context.executablePath = executable.toStdString();
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.keyState = std::make_shared<korvex::testing::HeldKeys>();
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
    CreateMainWindow(context, services,
                     korvex::hamlog::CreatePlatformHamlogTransport(context.executablePath));
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

    first_ = std::make_unique<WinePeer>(
        scratch_,
        std::vector<std::string>{"--data", WinePath(scratch_.PeerData("JA1", 12, "□13埼玉県-07,ABC 移動"))});
    second_ = std::make_unique<WinePeer>(
        scratch_, std::vector<std::string>{"--data", WinePath(scratch_.PeerData("JA2", 3))});
    QVERIFY(first_->ready() && second_->ready());
}

void WineTestHamlogWindow::cleanupTestCase() {
    form_.reset();  // ends the bridge
    first_.reset();
    second_.reset();
}

void WineTestHamlogWindow::init() { errorBoxes_.clear(); }

void WineTestHamlogWindow::cleanup() {
    QVERIFY(errorBoxes_.isEmpty());
    list().hide();
}

int WineTestHamlogWindow::NumberOf(const QString& prefix) const {
    for (const QString& row : Rows(list())) {
        if (row.endsWith(" " + prefix + "IN")) return row.section('-', 0, 0).toInt();
    }
    return 0;
}

void WineTestHamlogWindow::listFillsFromBothPeersInOrder() {
    ClickHamlogButton();
    QVERIFY(list().isVisible());
    const int one = NumberOf("JA1");
    QVERIFY2(one == 1 || one == 2, qPrintable(Rows(list()).join(" | ")));
    const QStringList expected =
        one == 1 ? RowsOf(1, "JA1", 12) + RowsOf(2, "JA2", 3) : RowsOf(1, "JA2", 3) + RowsOf(2, "JA1", 12);
    QCOMPARE(Rows(list()), expected);
    QCOMPARE(list().selectedIndex(), 0);
    QCOMPARE(QsoList()->currentRow(), 0);
}

void WineTestHamlogWindow::peerThatNeverAnswersCostsOneRequest() {
    WinePeer hung(scratch_, {"--hang"});
    QVERIFY(hung.ready());
    ClickHamlogButton();
    // Both answering peers are in the list in full; the hung one, asked once
    // and then left alone, adds nothing.
    QCOMPARE(Rows(list()).size(), 12 + 5);
    const int one = NumberOf("JA1");
    const int two = NumberOf("JA2");
    QVERIFY(one != 0 && two != 0);
    QCOMPARE(hung.Requests().size(), std::size_t{1});
    QVERIFY(Rows(list()).filter(QRegularExpression(QStringLiteral("^%1-").arg(one))) ==
            RowsOf(one, "JA1", 12));
}

void WineTestHamlogWindow::answerOf1022BytesIsDropped() {
    WinePeer over(scratch_, {"--data", WinePath(scratch_.PeerData("JA3", 1)), "--answer-bytes", "1022"});
    QVERIFY(over.ready());
    ClickHamlogButton();
    QCOMPARE(over.Requests().size(), std::size_t{13});
    QCOMPARE(Rows(list()).filter("JA3").size(), 0);
    QCOMPARE(Rows(list()).size(), 12 + 5);
}

void WineTestHamlogWindow::appliedRowWithPasswordOpensTheFilledPage() {
    ClickHamlogButton();
    const int one = NumberOf("JA1");
    const int selection = Rows(list()).indexOf(QString::number(one) + QString::fromUtf8("-選択 JA1SEL"));
    QVERIFY(selection >= 0);
    ui().passwordField->setText(QStringLiteral("pw12"));
    list().SelectRow(selection);
    const int before = site_.requestCount(kSubmitPath);
    QSignalSpy loaded(WebView(view())->page(), &QWebEnginePage::loadFinished);
    QTest::keyClick(QsoList(), Qt::Key_Return);

    QVERIFY(!list().isVisible());
    QCOMPARE(korvex::text::ToQString(panel().fieldText(ui().callField)), QStringLiteral("JA1SEL"));
    QCOMPARE(korvex::text::ToQString(panel().fieldText(ui().qthField)), QString::fromUtf8("埼玉県-07"));
    QVERIFY(loaded.wait(20000));
    QCOMPARE(site_.requestCount(kSubmitPath), before + 1);
    QWebEnginePage* page = WebView(view())->page();
    QTRY_COMPARE_WITH_TIMEOUT(EvaluateInPage(page, "document.querySelector('[name=Call]').value").toString(),
                              QStringLiteral("JA1SEL"), 20000);
    QCOMPARE(EvaluateInPage(page, "document.querySelector('[name=Freq]').value").toString(),
             QStringLiteral("7012.5"));
    QCOMPARE(EvaluateInPage(page, "document.querySelector('[name=QTH]').value").toString(),
             QString::fromUtf8("埼玉県-07"));
    QCOMPARE(EvaluateInPage(page, "document.querySelector('[name=Comments]').value").toString(),
             QString::fromUtf8("移動"));
    QCOMPARE(EvaluateInPage(page, "document.querySelector('[name=Password]').value").toString(),
             QStringLiteral("pw12"));
}

void WineTestHamlogWindow::settingsFileNamesTheWinePrefix() {
    // Hamlog windows found by a transport made for an executable in a
    // folder of its own, whose settings file holds `settings`.
    auto hamlogWindowsWith = [](const std::string& settings) {
        QTemporaryDir folder;
        const QString executable = folder.filePath(QStringLiteral("korvex"));
        QFile::copy(QString::fromStdString(korvex::testing::BridgePath()),
                    folder.filePath(QString::fromLatin1(korvex::hamlog::kBridgeProgramName)));
        std::ofstream(executable.toStdString() + ".ini", std::ios::binary) << settings;
        auto transport = korvex::hamlog::CreatePlatformHamlogTransport(executable.toStdString());
        int found = 0;
        transport->EnumWindows([&](korvex::hamlog::WindowHandle window) {
            std::string name;
            if (transport->GetClassName(window, name) && name == "TThwin") ++found;
            return true;
        });
        return found;
    };
    const std::string prefix = qgetenv("WINEPREFIX").toStdString();
    QCOMPARE(hamlogWindowsWith("[Hamlog]\r\nWinePrefix=" + prefix + "\r\n"), 2);
    // A prefix that does not exist is not made up: no Hamlog there.
    QCOMPARE(hamlogWindowsWith("[Hamlog]\r\nWinePrefix=" + prefix + "-missing\r\n"), 0);
    // Without the key, the user's default prefix (WINEPREFIX here) is used.
    QCOMPARE(hamlogWindowsWith("[Main]\r\nCall=JA1ABC\r\n"), 2);
}

int main(int argc, char** argv) {
    // Korvex's own windows need no real display here (Wine has its own).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-background-networking --disable-component-update");
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dataHome.path().toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    WineTestHamlogWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "WineTestHamlogWindow.moc"
