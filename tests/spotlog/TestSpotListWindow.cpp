// The list of the spots submitted, opened from the main window: newest
// first, narrowed by its filter, written out for a spreadsheet, a row chosen
// goes into the entry as a logged QSO does; and the guard's setting kept in
// the settings file.
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "spotlog/SpotCsvReader.h"
#include "spotlog/SpotListModel.h"
#include "spotlog/SpotListWindow.h"
#include "spotlog/SpotLog.h"
#include "spotlog/SpotLogSettingsDialog.h"
#include "spotlog/SpotStore.h"
#include "support/FileBytes.h"
#include "support/KeptNotices.h"
#include "support/MainWindowFixture.h"
#include "text/QtText.h"

#ifdef _WIN32
#include <windows.h>
#endif

using korvex::entry::FieldState;
using korvex::spotlog::SpotListModel;

namespace {

using korvex::testing::ReadBytes;

constexpr const char* kLog =
    "\xEF\xBB\xBFUTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n"
    "2026-12-17T12:01:00Z,2026-12-17 21:01:00,JA1ABC,7024.5,7MHz,CW,,\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD,"
    "\"UP 1, QSX\",http://x/\r\n"
    "2026-12-17T12:02:00Z,2026-12-17 21:02:00,JH2XYZ,14250,14MHz,SSB,,Nagoya,,http://x/\r\n"
    "2026-12-17T12:03:00Z,2026-12-17 21:03:00,JA3AAA,50313,50MHz,WS,,Osaka,FT8,http://x/\r\n";

// The spots of kLog, and one more, into the database at `path`.
bool WriteLog(const QString& path, const std::vector<korvex::spotlog::SpotRecord>& more = {}) {
    korvex::spotlog::SpotStore store(path.toStdString());
    std::vector<korvex::spotlog::SpotRecord> spots = korvex::spotlog::ReadSpotCsv(kLog).spots;
    spots.insert(spots.end(), more.begin(), more.end());
    for (const auto& spot : spots) {
        if (!store.add(spot)) return false;
    }
    return true;
}

}  // namespace

class TestSpotListWindow : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { form_.reset(); }

    void buttonOpensTheListAndSaysItsKey();
    void altLOpensTheListNewestFirst();
    void timesAreShownWholeInAnyFont();
    void enterTakesTheSpotIntoTheEntry();
    void doubleClickTakesTheSpotIntoTheEntry();
    void missingLogShowsAnEmptyList();
    void theLineBelowNamesTheLogAsItsPathIsWritten();
    void filterNarrowsTheListWhileTyping();
    void exportWritesTheSpotsShownForASpreadsheet();
    void exportToATargetThatCannotBeWrittenSaysSoAndAsksAgain();
    void exportToATargetHeldOpenSaysSoLeavesItAndAsksAgain();
    void aModeNotInTheListIsLeftUnconfirmed();
    void spotsWaitingAtACloseAreToldOnlyWhenTheWindowCloses();
    void dupeMinutesAreKeptInTheSettingsFile();
    void settingsDialogOffersZeroToADay();

private:
    void OpenList();
    QTableView* Table() const { return form().spotList().table(); }

    QString LogPath() const { return folder_->filePath(QStringLiteral("spots.sqlite")); }

    std::unique_ptr<QTemporaryDir> folder_;
    QStringList confirmBoxes_;
    QStringList errorBoxes_;
    QStringList suggestedNames_;
    QStringList saveAnswers_;
    QStringList questions_;
};

void TestSpotListWindow::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    confirmBoxes_.clear();
    errorBoxes_.clear();
    suggestedNames_.clear();
    saveAnswers_.clear();
    questions_.clear();
    korvex::platform::WindowServices services = korvex::testing::RecordingServices(confirmBoxes_);
    // "はい" to closing while spots wait.
    services.askYesNo = [this](const QString& question) {
        questions_ << question;
        return true;
    };
    services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
    services.askSaveFileName = [this](QWidget*, const QString&, const QString& suggested, const QString&) {
        suggestedNames_ << suggested;
        return saveAnswers_.isEmpty() ? QString() : saveAnswers_.takeFirst();
    };
    CreateMainWindow(korvex::testing::ProgramIn(folder_->path()), services);
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestSpotListWindow::OpenList() {
    QVERIFY(WriteLog(LogPath()));
    ui().callField->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(form().spotList().isVisible());
}

void TestSpotListWindow::buttonOpensTheListAndSaysItsKey() {
    auto* button = form_->findChild<QPushButton*>(QStringLiteral("spotListButton"));
    QVERIFY(button != nullptr);
    QCOMPARE(button->parentWidget(), ui().entryPanel);
    QCOMPARE(button->geometry(), QRect(476, 50, 33, 20));
    QCOMPARE(button->text(), QString::fromUtf8("記録"));
    QVERIFY(button->isVisible());
    QVERIFY(button->toolTip().contains(QString::fromUtf8("Ａｌｔ＋Ｌキー")));
    QVERIFY(WriteLog(LogPath()));
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(form().spotList().isVisible());
    QCOMPARE(form().spotList().model().rowCount(), 3);
}

void TestSpotListWindow::altLOpensTheListNewestFirst() {
    OpenList();
    const SpotListModel& model = form().spotList().model();
    QCOMPARE(model.rowCount(), 3);
    const QStringList newest = {QStringLiteral("2026-12-17 21:03:00"),
                                QStringLiteral("JA3AAA"),
                                QStringLiteral("50313"),
                                QStringLiteral("WS"),
                                QStringLiteral("Osaka"),
                                QStringLiteral("FT8")};
    for (int column = 0; column < newest.size(); ++column)
        QCOMPARE(model.data(model.index(0, column), Qt::DisplayRole).toString(), newest[column]);
    QCOMPARE(model.data(model.index(2, SpotListModel::QthColumn), Qt::DisplayRole).toString(),
             QString::fromUtf8("東京都"));
    QCOMPARE(model.data(model.index(2, SpotListModel::CommentColumn), Qt::DisplayRole).toString(),
             QStringLiteral("UP 1, QSX"));
    QCOMPARE(Table()->currentIndex().row(), 0);
}

void TestSpotListWindow::timesAreShownWholeInAnyFont() {
    // A larger face than the tests' own (Windows' Japanese faces are wider):
    // the time column still holds a time, seconds and all.
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(20);
    QApplication::setFont(large);
    korvex::spotlog::SpotListWindow list;
    QApplication::setFont(before);
    QTableView* table = list.table();
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    QVERIFY(table->columnWidth(SpotListModel::TimeColumn) - 2 * margin >=
            table->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-17 21:03:00")));
}

void TestSpotListWindow::enterTakesTheSpotIntoTheEntry() {
    OpenList();
    QTest::keyClick(Table(), Qt::Key_Down);
    QTest::keyClick(Table(), Qt::Key_Down);
    QTest::keyClick(Table(), Qt::Key_Return);

    QVERIFY(!form().spotList().isVisible());
    QCOMPARE(panel().fieldText(ui().callField), std::string("JA1ABC"));
    QCOMPARE(panel().fieldText(ui().frequencyField), std::string("7024.5"));
    QCOMPARE(ui().modeField->currentText(), QStringLiteral("CW"));
    QCOMPARE(ui().qthField->currentText(), QString::fromUtf8("東京都"));
    QCOMPARE(ui().commentField->currentText(), QStringLiteral("UP 1, QSX"));
    // Confirmed as Enter would, except the comment, left for review.
    for (QWidget* field : {static_cast<QWidget*>(ui().callField), static_cast<QWidget*>(ui().frequencyField),
                           static_cast<QWidget*>(ui().modeField), static_cast<QWidget*>(ui().qthField)})
        QCOMPARE(panel().fieldStateOf(field), FieldState::Confirmed);
    QCOMPARE(panel().fieldStateOf(ui().commentField), FieldState::NotConfirmed);
    // Not a QSO from Hamlog: the CW advice reads the typed frequency.
    QVERIFY(!panel().hamlogApplied());
}

void TestSpotListWindow::doubleClickTakesTheSpotIntoTheEntry() {
    OpenList();
    QVERIFY(QTest::qWaitForWindowExposed(&form().spotList()));
    const QRect row = Table()->visualRect(Table()->model()->index(1, 1));
    // A double click comes after the click of its first press.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(panel().fieldText(ui().callField), std::string("JH2XYZ"));
    QCOMPARE(ui().modeField->currentText(), QStringLiteral("SSB"));
    QCOMPARE(panel().fieldStateOf(ui().qthField), FieldState::Confirmed);
}

void TestSpotListWindow::missingLogShowsAnEmptyList() {
    QTest::keyClick(ui().callField, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(form().spotList().isVisible());
    QCOMPARE(form().spotList().model().rowCount(), 0);
    // Enter on an empty list takes nothing over.
    panel().setFieldText(ui().callField, "JA9XYZ");
    QTest::keyClick(Table(), Qt::Key_Return);
    QCOMPARE(panel().fieldText(ui().callField), std::string("JA9XYZ"));
}

void TestSpotListWindow::theLineBelowNamesTheLogAsItsPathIsWritten() {
    // A folder named in Japanese: the path's bytes are the platform's own
    // (UTF-8 on Linux, code page 932 on Windows).
    const QString path = QDir::toNativeSeparators(folder_->filePath(QString::fromUtf8("無線/spots.sqlite")));
#ifdef _WIN32
    const std::string bytes = korvex::text::ToCp932(path);
#else
    const std::string bytes = QFile::encodeName(path).toStdString();
#endif
    korvex::spotlog::SpotListWindow list;
    list.showLog(bytes);
    auto* status = list.findChild<QLabel*>(QStringLiteral("spotListStatus"));
    QVERIFY(status != nullptr);
    QCOMPARE(status->text(), path);
}

void TestSpotListWindow::filterNarrowsTheListWhileTyping() {
    OpenList();
    QLineEdit* filter = form().spotList().filterField();
    auto calls = [this] {
        QStringList shown;
        const SpotListModel& model = form().spotList().model();
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.data(model.index(row, SpotListModel::CallColumn), Qt::DisplayRole).toString();
        return shown;
    };
    QTest::keyClicks(filter, QStringLiteral("ja"));
    QCOMPARE(calls(), (QStringList{QStringLiteral("JA3AAA"), QStringLiteral("JA1ABC")}));
    QTest::keyClicks(filter, QStringLiteral("1"));
    QCOMPARE(calls(), QStringList{QStringLiteral("JA1ABC")});
    filter->clear();
    QTest::keyClicks(filter, QStringLiteral("14M"));
    QCOMPARE(calls(), QStringList{QStringLiteral("JH2XYZ")});
    // Enter takes the first spot shown.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(panel().fieldText(ui().callField), std::string("JH2XYZ"));
}

void TestSpotListWindow::exportWritesTheSpotsShownForASpreadsheet() {
    OpenList();
    QPushButton* button = form().spotList().exportButton();
    QCOMPARE(button->text(), QString::fromUtf8("書き出し…"));
    QVERIFY(button->toolTip().contains(QString::fromUtf8("Ａｌｔ＋Ｅキー")));
    const QString target = folder_->filePath(QStringLiteral("out.csv"));
    saveAnswers_ << target;
    QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key_E));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(suggestedNames_.size(), 1);
    QVERIFY(suggestedNames_.first().endsWith(
        QStringLiteral("spots-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))));
    const QByteArray header = "\xEF\xBB\xBFUTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n";
    QCOMPARE(ReadBytes(target), QByteArray(kLog));
    // Filtered: the spots shown, and only those.
    QTest::keyClicks(form().spotList().filterField(), QStringLiteral("JH2"));
    saveAnswers_ << target;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(
        ReadBytes(target),
        header + "2026-12-17T12:02:00Z,2026-12-17 21:02:00,JH2XYZ,14250,14MHz,SSB,,Nagoya,,http://x/\r\n");
    QVERIFY(errorBoxes_.isEmpty());
    QVERIFY(QDir(folder_->path()).entryList({QStringLiteral("*.tmp*"), QStringLiteral("*~")}).isEmpty());
}

void TestSpotListWindow::exportToATargetThatCannotBeWrittenSaysSoAndAsksAgain() {
    OpenList();
    const QString unwritable = folder_->filePath(QStringLiteral("gone/out.csv"));
    const QString target = folder_->filePath(QStringLiteral("out.csv"));
    saveAnswers_ << unwritable << target;
    QTest::mouseClick(form().spotList().exportButton(), Qt::LeftButton);
    QCOMPARE(errorBoxes_.size(), 1);
    QVERIFY(errorBoxes_.first().contains(QString::fromUtf8("別の名前か場所を選んでください")));
    QCOMPARE(suggestedNames_.size(), 2);
    QCOMPARE(suggestedNames_.last(), unwritable);
    QCOMPARE(ReadBytes(target), QByteArray(kLog));
}

void TestSpotListWindow::exportToATargetHeldOpenSaysSoLeavesItAndAsksAgain() {
    OpenList();
    const QString held = folder_->filePath(QStringLiteral("held.csv"));
    const QString other = folder_->filePath(QStringLiteral("other.csv"));
    const QByteArray before = "UTC,Call\r\n2026-12-01T00:00:00Z,JA9OLD\r\n";
#ifdef _WIN32
    // As a spreadsheet holds the workbook it shows: open for reading and
    // writing, others may only read.
    HANDLE holder = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(held).utf16()),
                                GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(holder != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    QVERIFY(WriteFile(holder, before.constData(), static_cast<DWORD>(before.size()), &written, nullptr));
#else
    // No lock keeps a rename out here: a folder at the name stands for it.
    QVERIFY(QDir().mkpath(held));
#endif
    saveAnswers_ << held << other;
    QTest::mouseClick(form().spotList().exportButton(), Qt::LeftButton);
    QCOMPARE(errorBoxes_.size(), 1);
    QVERIFY2(errorBoxes_.first().startsWith(QDir::toNativeSeparators(held) +
                                            QString::fromUtf8(" に書き出せません")),
             qPrintable(errorBoxes_.first()));
    QCOMPARE(suggestedNames_.size(), 2);
    QCOMPARE(suggestedNames_.last(), held);
    QCOMPARE(ReadBytes(other), QByteArray(kLog));
#ifdef _WIN32
    CloseHandle(holder);
    QCOMPARE(ReadBytes(held), before);
#else
    QVERIFY(QFileInfo(held).isDir());
#endif
    QCOMPARE(QDir(folder_->path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

void TestSpotListWindow::aModeNotInTheListIsLeftUnconfirmed() {
    korvex::spotlog::SpotRecord odd;
    odd.utcSeconds = 1797509109 + 3600;
    odd.localTime = "2026-12-17 22:05:09";
    odd.callSign = "JA4ODD";
    odd.frequencyKhz = "7030";
    odd.band = "7MHz";
    odd.mode = "OLIVIA";
    QVERIFY(WriteLog(LogPath(), {odd}));
    ui().callField->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(form().spotList().isVisible());
    QTest::keyClick(Table(), Qt::Key_Return);
    QCOMPARE(panel().fieldText(ui().callField), std::string("JA4ODD"));
    QCOMPARE(panel().fieldStateOf(ui().callField), FieldState::Confirmed);
    QCOMPARE(panel().fieldStateOf(ui().modeField), FieldState::NotConfirmed);
}

void TestSpotListWindow::spotsWaitingAtACloseAreToldOnlyWhenTheWindowCloses() {
    const korvex::testing::KeptNotices notices;
    const auto toldLost = [&] {
        return notices.lines().filter(QStringLiteral("a submitted spot that was never logged")).size();
    };
    QVERIFY(QDir().mkpath(LogPath()));  // a folder where the database would be
    korvex::spotlog::SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = "JA1ABC";
    spot.band = "7MHz";
    QVERIFY(!form().spotLog().log(spot));
    // "はい", but the settings cannot be saved (a folder at their name): the
    // window stays open and the spot still waits, so nothing says it is lost.
    const QString settingsPath = folder_->filePath(QStringLiteral("korvex.ini"));
    QVERIFY(QDir().mkpath(settingsPath));
    QVERIFY(!form_->close());
    QCOMPARE(questions_.size(), 1);
    QCOMPARE(errorBoxes_.size(), 1);
    QCOMPARE(toldLost(), 0);
    // "はい" to a close that goes through: the spot is told, once.
    QVERIFY(QDir(settingsPath).removeRecursively());
    QVERIFY(form_->close());
    QCOMPARE(questions_.size(), 2);
    QCOMPARE(toldLost(), 1);
    QVERIFY(notices.lines()
                .filter(QStringLiteral("a submitted spot that was never logged"))
                .first()
                .contains(QStringLiteral(",JA1ABC,")));
}

void TestSpotListWindow::dupeMinutesAreKeptInTheSettingsFile() {
    const QString settingsPath = folder_->filePath(QStringLiteral("korvex.ini"));
    QCOMPARE(form().dupeMinutes(), 10);
    form().saveSettings();
    QVERIFY(!QFile(settingsPath).open(QIODevice::ReadOnly) ||
            !QFile(settingsPath).readAll().contains("SpotLog"));

    form().setDupeMinutes(0);
    form().saveSettings();
    QFile file(settingsPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("[SpotLog]\r\nDupeMinutes=0\r\n"));
    form_.reset();
    CreateMainWindow(korvex::testing::ProgramIn(folder_->path()),
                     korvex::testing::RecordingServices(confirmBoxes_));
    QCOMPARE(form().dupeMinutes(), 0);
}

void TestSpotListWindow::settingsDialogOffersZeroToADay() {
    korvex::spotlog::SpotLogSettingsDialog dialog(25);
    QCOMPARE(dialog.dupeMinutes(), 25);
    QCOMPARE(dialog.minutesField()->minimum(), 0);
    QCOMPARE(dialog.minutesField()->maximum(), 24 * 60);
    dialog.minutesField()->setValue(0);
    QCOMPARE(dialog.dupeMinutes(), 0);
    QCOMPARE(dialog.minutesField()->text(), QString::fromUtf8("確認しない"));
}

QTEST_MAIN(TestSpotListWindow)
#include "TestSpotListWindow.moc"
