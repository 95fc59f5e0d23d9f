// A logged QSO taken over from the reference list: the list is filled from
// a fake Hamlog through the Hamlog button, a row is applied with Enter, and
// the entry fields, their states, the derived operating style, the
// histories and the list's visibility are checked; with a password the
// submission page of a local web site opens filled with the entry.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "FakeHamlogTransport.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/HeldKeys.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/PageScript.h"
#include "support/SubmitPagePaths.h"
#include "text/QtText.h"

using namespace korvex::hamlog::testing;
using korvex::entry::FieldState;
using korvex::testing::HeldKeys;
using korvex::testsupport::LocalHttpServer;

namespace {

using korvex::testing::EvaluateInPage;
using korvex::testing::kSubmitPath;
using korvex::testing::SubmitPageFixture;

const QString kPageYellow = QStringLiteral("rgb(255, 255, 0)");
const QString kPageGreen = QStringLiteral("rgb(63, 255, 63)");

constexpr bool Y = false;  // not confirmed (yellow)
constexpr bool L = true;   // confirmed (lime)

std::string Cp(const QString& text) { return korvex::text::ToCp932(text); }

// A Hamlog answer with the row's fourteen fields.
std::string QsoAnswer(const QStringList& fields) {
    std::vector<std::string> lines;
    for (const QString& field : fields) lines.push_back(Cp(field));
    return AnswerText(QsoLines(lines));
}

}  // namespace

class TestQsoTakeOver : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void appliesTheRowToEveryField_data();
    void appliesTheRowToEveryField();
    void listStaysOpenOnlyWithBothKeys_data();
    void listStaysOpenOnlyWithBothKeys();
    void passwordOpensTheFilledSubmissionPage_data();
    void passwordOpensTheFilledSubmissionPage();
    void blankPasswordOpensNoPage();

private:
    // Fills the list through the Hamlog button with one row per answer (a
    // "選択" row, then log records) and selects row `row` with the keys.
    void FillListAndSelect(const QList<QStringList>& rows, int row);
    void PressEnterInList();
    void ClearEntry();
    QWebEnginePage* Page() const { return WebView(view())->page(); }
    QString Script(const QString& script) const { return EvaluateInPage(Page(), script).toString(); }

    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    std::shared_ptr<HeldKeys> keys_ = std::make_shared<HeldKeys>();
    std::shared_ptr<FakeHamlogTransport> transport_;
    korvex::hamlog::ReferenceListWindow& list() { return form_->referenceList(); }
    QTableWidget* QsoList() { return korvex::testing::FindControl<QTableWidget>(list(), "qsoList"); }
    QStringList confirmBoxes_;
    QStringList errorBoxes_;
};

void TestQsoTakeOver::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    QVERIFY(site_.start());
    site_.serve(kSubmitPath, SubmitPageFixture());

    korvex::platform::AppContext context;
    context.executablePath = exeFolder_.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.keyState = keys_;
    services.showConfirmBox = [this](const QString& text, QPoint) { confirmBoxes_.append(text); };
    services.showErrorBox = [this](const QString& message) { errorBoxes_.append(message); };
    CreateMainWindow(context, services);
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestQsoTakeOver::cleanupTestCase() { form_.reset(); }

void TestQsoTakeOver::init() {
    keys_->shift = false;
    keys_->ctrl = false;
    confirmBoxes_.clear();
    errorBoxes_.clear();
    transport_ = std::make_shared<FakeHamlogTransport>();
    form_->referenceList().setTransport(transport_);
    ClearEntry();
}

void TestQsoTakeOver::ClearEntry() {
    for (QComboBox* field : {ui().callField, ui().frequencyField, ui().qthField, ui().commentField}) {
        field->clear();
        panel().setFieldText(field, "");
        panel().setFieldState(field, FieldState::NotConfirmed);
    }
    panel().setItemIndexQuietly(ui().styleField, 0);
    panel().setItemIndexQuietly(ui().modeField, 0);
    ui().passwordField->clear();
    ui().remarks1Choice->setChecked(true);
    panel().setHamlogOrigin({});
    // The operator starts at the call sign.
    ui().callField->setFocus();
}

void TestQsoTakeOver::FillListAndSelect(const QList<QStringList>& rows, int row) {
    ScriptedHamlog hamlog;
    if (!rows.isEmpty()) hamlog.selection = QsoAnswer(rows.first());
    hamlog.newestNumber = NewestNumberAnswer(rows.size() - 1);
    for (int i = 1; i < rows.size(); ++i) hamlog.records[rows.size() - i] = QsoAnswer(rows[i]);
    transport_->AddWindow("TThwin", hamlog.AsResponder());

    QSignalSpy ended(&list(), &korvex::hamlog::ReferenceListWindow::queryEnded);
    QTest::mouseClick(ui().hamlogButton, Qt::LeftButton);
    QVERIFY(list().isVisible());
    QVERIFY(ended.wait(20000));
    QCOMPARE(list().RowCount(), rows.size());
    if (rows.isEmpty()) return;
    QCOMPARE(list().selectedIndex(), 0);
    for (int i = 0; i < row; ++i) QTest::keyClick(QsoList(), Qt::Key_Down);
    QCOMPARE(list().selectedIndex(), row);
}

void TestQsoTakeOver::PressEnterInList() { QTest::keyClick(QsoList(), Qt::Key_Return); }

void TestQsoTakeOver::appliesTheRowToEveryField_data() {
    // Row fields: Call, Date, Time, His, My, Freq, Mode, Code, GL, QSL, Name, QTH, Remarks1, Remarks2.
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<int>("remarks");  // 1, 2, or 0 for none
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("qth");
    QTest::addColumn<QString>("comment");
    // States of CALL, Freq, style, MODE, QTH, Comments.
    QTest::addColumn<QList<bool>>("states");

    auto row = [](const char* call, const char* freq, const char* mode, const char* code,
                  const char* remarks1, const char* remarks2) {
        return QStringList{QString::fromUtf8(call),
                           "26/12/15",
                           "1203J",
                           "599",
                           "599",
                           QString::fromUtf8(freq),
                           QString::fromUtf8(mode),
                           QString::fromUtf8(code),
                           "PM95",
                           "J",
                           "Taro",
                           QString::fromUtf8("東京都千代田区"),
                           QString::fromUtf8(remarks1),
                           QString::fromUtf8(remarks2)};
    };
    QTest::newRow("marker derived, portable")
        << row("JA1AAA/1", "7.0125", "CW", "1001", "QRP □13埼玉県-07,ABC　移動", "QRV") << 1 << "JA1AAA/1"
        << "7012.5" << 2 << 5 << QString::fromUtf8("埼玉県-07") << QString::fromUtf8("QRP 移動")
        << QList<bool>{L, L, L, L, Y, Y};
    QTest::newRow("plain remarks, fixed station")
        << row("JA2BBB", "14.025", "ssb", "2001", "cq test", "QRV") << 1 << "JA2BBB"
        << "14025.0" << 1 << 6 << "2001"
        << "CQ TEST" << QList<bool>{L, L, L, L, L, L};
    QTest::newRow("second remarks") << row("JA2BBB", "430.05", "FM", "2001", "RS-12", "QRV") << 2 << "JA2BBB"
                                    << "430050.0" << 3 << 6 << "2001"
                                    << "QRV" << QList<bool>{L, L, L, L, L, L};
    QTest::newRow("no remarks: comment empty")
        << row("JA2BBB", "7.00015", "AM", "2001", "RS-12", "QRV") << 0 << "JA2BBB"
        << "7000.2" << 4 << 6 << "2001"
        << "" << QList<bool>{L, L, L, L, L, Y};
    QTest::newRow("word with r and s")
        << row("JA2BBB", "7.0125", "CW", "2001", "first QSO", "") << 1 << "JA2BBB"
        << "7012.5" << 2 << 6 << "2001"
        << "FIRST QSO" << QList<bool>{L, L, L, L, Y, Y};
    QTest::newRow("RS token with roadside station")
        << row("JA1CCC/M", "145.00", "FM", "1001", "道の駅 RS-5 みちのえき", "") << 1 << "JA1CCC/M"
        << "145000.0" << 3 << 2 << QString::fromUtf8("東京都-05") << QString::fromUtf8(" みちのえき")
        << QList<bool>{L, L, L, L, Y, Y};
    QTest::newRow("unknown mode, no frequency, short call")
        << row("JA", "", "PSK31", "1001", "", "") << 1 << "JA"
        << "0.0" << 0 << 0 << "1001"
        << "" << QList<bool>{Y, Y, Y, Y, L, Y};
}

void TestQsoTakeOver::appliesTheRowToEveryField() {
    QFETCH(QStringList, row);
    QFETCH(int, remarks);
    QFETCH(QString, call);
    QFETCH(QString, freq);
    QFETCH(int, mode);
    QFETCH(int, style);
    QFETCH(QString, qth);
    QFETCH(QString, comment);
    QFETCH(QList<bool>, states);

    (remarks == 1   ? ui().remarks1Choice
     : remarks == 2 ? ui().remarks2Choice
                    : ui().noRemarksChoice)
        ->setChecked(true);
    // The first row is another QSO; the one under test is the second.
    QStringList other = row;
    other[0] = QStringLiteral("JA9ZZZ");
    FillListAndSelect({other, row}, 1);
    PressEnterInList();

    QVERIFY(!list().isVisible());
    QCOMPARE(ui().callField->currentText(), call);
    QCOMPARE(ui().frequencyField->currentText(), freq);
    QCOMPARE(ui().modeField->currentIndex(), mode);
    QCOMPARE(ui().styleField->currentIndex(), style);
    QCOMPARE(ui().qthField->currentText(), qth);
    QCOMPARE(ui().commentField->currentText(), comment);
    const QWidget* fields[] = {ui().callField, ui().frequencyField, ui().styleField,
                               ui().modeField, ui().qthField,       ui().commentField};
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(
            panel().fieldStateOf(fields[i]) == (states[i] ? FieldState::Confirmed : FieldState::NotConfirmed),
            qPrintable(fields[i]->objectName()));
    }
    // The raw logged texts wait for the posting's CW check.
    QVERIFY(panel().hamlogApplied());
    QCOMPARE(korvex::text::ToQString(panel().hamlogOrigin().freqText), row[5]);
    QCOMPARE(korvex::text::ToQString(panel().hamlogOrigin().modeText), row[6]);
    // Accepted texts went into the histories.
    QCOMPARE(ui().callField->count() > 0 && ui().callField->itemText(0) == call, states[0]);
    QCOMPARE(ui().frequencyField->count() > 0 && ui().frequencyField->itemText(0) == freq, states[1]);
    QCOMPARE(ui().qthField->itemText(0), qth);
    if (!comment.isEmpty()) QCOMPARE(ui().commentField->itemText(0), comment.trimmed());
    // No password: no page.
    QCOMPARE(site_.requestCount(kSubmitPath), 0);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestQsoTakeOver::listStaysOpenOnlyWithBothKeys_data() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    QTest::newRow("none") << false << false;
    QTest::newRow("shift") << true << false;
    QTest::newRow("ctrl") << false << true;
    QTest::newRow("both") << true << true;
}

void TestQsoTakeOver::listStaysOpenOnlyWithBothKeys() {
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    FillListAndSelect({{"JA1AAA", "", "", "", "", "7.0125", "CW", "1001"}}, 0);
    keys_->shift = shift;
    keys_->ctrl = ctrl;
    PressEnterInList();
    QCOMPARE(list().isVisible(), shift && ctrl);
    QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1AAA"));
    QCOMPARE(panel().fieldStateOf(ui().callField), FieldState::Confirmed);
    list().hide();
}

void TestQsoTakeOver::passwordOpensTheFilledSubmissionPage_data() {
    QTest::addColumn<bool>("emptyList");
    QTest::newRow("selected row") << false;
    QTest::newRow("empty list") << true;
}

void TestQsoTakeOver::passwordOpensTheFilledSubmissionPage() {
    QFETCH(bool, emptyList);
    ui().passwordField->setText(QStringLiteral(" pw "));
    if (emptyList) {
        // The fields as the operator left them.
        panel().setFieldText(ui().callField, "JA3XYZ");
        panel().setFieldText(ui().frequencyField, "7024.5");
        panel().setItemIndexQuietly(ui().modeField, 2);
        panel().setFieldText(ui().qthField, Cp(QString::fromUtf8("大阪府大阪市")));
        panel().setFieldText(ui().commentField, "UP 1");
        FillListAndSelect({}, 0);
    } else {
        FillListAndSelect({{"JA1AAA/1", "", "", "", "", "7.0125", "CW", "1001", "", "", "", "",
                            QString::fromUtf8("□13埼玉県-07,ABC 移動"), ""}},
                          0);
    }
    const int before = site_.requestCount(kSubmitPath);
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    PressEnterInList();

    QVERIFY(!list().isVisible());
    QCOMPARE(panel().fieldStateOf(ui().passwordField), FieldState::Confirmed);
    // The posting took the Hamlog texts for its CW check and cleared them;
    // 7.0125 MHz is written to 0.1 kHz, so no advice.
    QVERIFY(!panel().hamlogApplied());
    QVERIFY(confirmBoxes_.isEmpty());
    QVERIFY(loaded.wait(20000));
    QCOMPARE(site_.requestCount(kSubmitPath), before + 1);

    struct Expected {
        const char* name;
        QString value;
        QString background;
    };
    const QList<Expected> expected =
        emptyList ? QList<Expected>{{"Call", "JA3XYZ", kPageGreen},
                                    {"Freq", "7024.5", kPageGreen},
                                    {"QTH", QString::fromUtf8("大阪府大阪市"), kPageGreen},
                                    {"Comments", "UP 1", kPageGreen},
                                    {"Password", "pw", kPageGreen}}
                  : QList<Expected>{{"Call", "JA1AAA/1", kPageGreen},
                                    {"Freq", "7012.5", kPageGreen},
                                    {"QTH", QString::fromUtf8("埼玉県-07"), kPageYellow},
                                    {"Comments", QString::fromUtf8("移動"), kPageYellow},
                                    {"Password", "pw", kPageGreen}};
    QTRY_COMPARE_WITH_TIMEOUT(Script("document.querySelector('[name=Call]').value"), expected.first().value,
                              20000);
    for (const Expected& field : expected) {
        const QString element =
            QStringLiteral("document.querySelector('[name=%1]')").arg(QLatin1String(field.name));
        QCOMPARE(Script(element + QStringLiteral(".value")), field.value);
        QCOMPARE(Script(QStringLiteral("getComputedStyle(%1).backgroundColor").arg(element)),
                 field.background);
    }
    QCOMPARE(Script("document.querySelector('[name=Mode]').value"), QStringLiteral("CW"));
    QCOMPARE(Script("document.querySelector('[name=Style]').value"),
             emptyList ? QString::fromUtf8("設・常置場所 (固定局)") : QString::fromUtf8("移動運用"));
    QVERIFY(errorBoxes_.isEmpty());
}

void TestQsoTakeOver::blankPasswordOpensNoPage() {
    ui().passwordField->setText(QStringLiteral("   "));
    FillListAndSelect({{"JA1AAA", "", "", "", "", "7.0125", "CW", "1001"}}, 0);
    const int before = site_.requestCount(kSubmitPath);
    PressEnterInList();
    QVERIFY(panel().hamlogApplied());  // no posting took it
    QCOMPARE(panel().fieldStateOf(ui().passwordField), FieldState::NotConfirmed);
    QCOMPARE(site_.requestCount(kSubmitPath), before);
}

int main(int argc, char** argv) {
    // The browser profile lands in a folder of this run's own.
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestQsoTakeOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestQsoTakeOver.moc"
