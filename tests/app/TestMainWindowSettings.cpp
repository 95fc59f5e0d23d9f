// LoadSettings and SaveSettings in the real main window: first start, the
// placement with and without Shift+Ctrl, a round trip through a close and a
// new start, and a save that the file system refuses.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/ReferenceListWindow.h"
#include "platform/KeyState.h"
#include "rig/RigButton.h"
#include "settings/IniDocument.h"
#include "settings/SettingsFile.h"
#include "support/ComboItems.h"
#include "support/FileSizeLimit.h"
#include "support/HeldKeys.h"
#include "support/WindowControls.h"
#include "text/Cp932Codec.h"
#include "text/QtText.h"

namespace {

using korvex::testing::FileSizeLimit;
using korvex::testing::HeldKeys;
using korvex::testing::ItemsOf;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The program's top-level window of that name, where one was made.
QWidget* TopLevelNamed(const char* objectName) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(objectName)) return window;
    return nullptr;
}

QByteArray Cp932(const char* utf8) { return QByteArray::fromStdString(korvex::text::Utf8ToCp932(utf8)); }

}  // namespace

class TestMainWindowSettings : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<HeldKeys> keys_;
    QStringList errorBoxes_;

    QString SettingsPath() const { return folder_->path() + QStringLiteral("/korvex.ini"); }

    std::unique_ptr<korvex::testing::WindowControls> ui_;
    korvex::app::MainWindow* current_ = nullptr;
    korvex::testing::WindowControls& ui() { return *ui_; }
    korvex::entry::EntryPanel& panel() { return current_->entryPanel(); }
    korvex::hamlog::RefListColumns& Columns() { return current_->referenceList().columns(); }

    // A main window over the test's folder; the newest one is the one that
    // ui() and panel() reach.
    std::unique_ptr<korvex::app::MainWindow> Start() {
        korvex::platform::AppContext context;
        context.executablePath = (folder_->path() + QStringLiteral("/korvex")).toStdString();
        context.arguments = {context.executablePath};
        korvex::platform::WindowServices services;
        services.keyState = keys_;
        services.showConfirmBox = [](const QString&, QPoint) {};
        services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
        auto form = std::make_unique<korvex::app::MainWindow>(context, services);
        ui_ = std::make_unique<korvex::testing::WindowControls>(*form);
        current_ = form.get();
        return form;
    }

    korvex::settings::IniDocument SavedDocument() const {
        return korvex::settings::LoadSettingsDocument(SettingsPath().toStdString());
    }

private slots:
    void init() {
        // A fresh folder per test, also for the password's key.
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        qputenv("XDG_DATA_HOME", (folder_->path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_->path() + QStringLiteral("/config")).toLocal8Bit());
        keys_ = std::make_shared<HeldKeys>();
        errorBoxes_.clear();
    }

    void cleanup() { current_ = nullptr; }

    void firstStartWithoutAFile() {
        auto form = Start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->frameGeometry(), QRect(25, 25, 833, 939));
        for (QComboBox* history : {ui().callField, ui().frequencyField, ui().qthField, ui().commentField}) {
            QCOMPARE(history->count(), 0);
            QCOMPARE(history->currentText(), QString());
        }
        QCOMPARE(ui().styleField->currentText(), U("選択なし"));
        QCOMPARE(ui().modeField->currentText(), U("選択してください"));
        QCOMPARE(ui().passwordField->text(), QString());
        QVERIFY(ui().remarks1Choice->isChecked());
        for (const auto& column : Columns()) QCOMPARE(column.width, column.defaultWidth);

        // The first close makes the file with every key.
        QVERIFY(form->close());
        const auto document = SavedDocument();
        const std::pair<const char*, std::vector<const char*>> keys[] = {
            {"Window", {"Top", "Left", "Height", "Width"}},
            {"Log", {"Call", "Freq", "Qth", "Comments"}},
            {"Main", {"Call", "Freq", "Style", "Mode", "Qth", "Comments", "Pass", "RmksSel"}},
            {"ListWidth",
             {"No", "Call", "Date", "Time", "His", "My", "Freq", "Mode", "Code", "GL", "QSL", "Name", "QTH",
              "Remarks1", "Remarks2"}}};
        for (const auto& [section, names] : keys) {
            for (const char* key : names) QVERIFY2(document.HasKey(section, key), key);
        }
        QCOMPARE(document.ReadInteger("Window", "Top", 0), 25);
        QCOMPARE(document.ReadInteger("Window", "Width", 0), 833);
        QCOMPARE(document.ReadInteger("Main", "Mode", -5), 0);
        QCOMPARE(document.ReadString("Main", "Pass", "x"), std::string());
        // No rig was chosen: no section of it.
        QVERIFY(!document.HasKey("Rig", "Model"));
        QVERIFY(!form->rigButton().rigSettings().configured);
    }

    void theChosenRigSurvivesACloseAndAStart() {
        {
            auto form = Start();
            form->rigButton().SetRigSettings({true, 1035, "/dev/ttyUSB0", 38400});
            QVERIFY(form->close());
        }
        const auto document = SavedDocument();
        QCOMPARE(document.ReadInteger("Rig", "Model", 0), 1035);
        QCOMPARE(document.ReadString("Rig", "Port", ""), std::string("/dev/ttyUSB0"));
        QCOMPARE(document.ReadInteger("Rig", "Speed", 0), 38400);
        auto form = Start();
        const auto& rig = form->rigButton().rigSettings();
        QVERIFY(rig.configured);
        QCOMPARE(rig.model, 1035);
        QCOMPARE(rig.port, std::string("/dev/ttyUSB0"));
        QCOMPARE(rig.serialSpeed, 38400);
    }

    void placementAndHeldKeys_data() {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QRect>("placement");
        QTest::newRow("no key") << false << false << QRect(200, 100, 600, 500);
        QTest::newRow("Shift alone") << true << false << QRect(200, 100, 600, 500);
        QTest::newRow("Ctrl alone") << false << true << QRect(200, 100, 600, 500);
        QTest::newRow("Shift and Ctrl") << true << true << QRect(173, 65, 833, 939);
    }

    void placementAndHeldKeys() {
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(QRect, placement);
        WriteAll(SettingsPath(),
                 "[Window]\r\nTop=100\r\nLeft=200\r\nHeight=500\r\nWidth=600\r\n"
                 "[Main]\r\nCall=JA1ABC\r\n");
        keys_->shift = shift;
        keys_->ctrl = ctrl;
        auto form = Start();
        QCOMPARE(form->frameGeometry(), placement);
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC"));  // the rest is loaded anyway
        // Outer edges and size, the frame included, also once the window is shown.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->frameGeometry(), placement);

        // The next close writes the placement the window has then.
        form->move(10, 20);
        QVERIFY(form->close());
        QCOMPARE(SavedDocument().ReadInteger("Window", "Left", 0), 10);
        QCOMPARE(SavedDocument().ReadInteger("Window", "Top", 0), 20);
        QCOMPARE(SavedDocument().ReadInteger("Window", "Width", 0), placement.width());
    }

    void everyValueSurvivesACloseAndAStart() {
        QRect outer;
        {
            auto form = Start();
            form->show();
            // The lists in an order that is not sorted, as recorded during a run.
            ui().callField->addItems({QStringLiteral("JA1ZZZ"), QStringLiteral("JA1ABC")});
            ui().frequencyField->addItems(
                {QStringLiteral("7100"), QStringLiteral("14200"), QStringLiteral("7100")});
            ui().qthField->addItem(U("東京都"));
            panel().setFieldText(ui().callField, "JA1ABC/1");
            panel().setFieldText(ui().frequencyField, "7024.5");
            panel().setItemIndexQuietly(ui().styleField, 5);
            panel().setItemIndexQuietly(ui().modeField, 2);
            panel().setFieldText(ui().qthField, korvex::text::Utf8ToCp932("東京都 ソ"));
            panel().setFieldText(ui().commentField, korvex::text::Utf8ToCp932("ＣＱ ＴＥＳＴ"));
            panel().setFieldText(ui().passwordField, "pw-0123");
            ui().noRemarksChoice->setChecked(true);
            Columns()[0].width = 99;
            Columns()[14].width = 5;
            form->setGeometry(40, 50, 700, 600);
            outer = form->frameGeometry();
            QVERIFY(form->close());
        }
        QVERIFY(!ReadAll(SettingsPath()).contains("pw-0123"));

        auto form = Start();
        // The outer edges and size, frame included, as the window had them.
        QCOMPARE(form->frameGeometry(), outer);
        QCOMPARE(SavedDocument().ReadInteger("Window", "Width", 0), outer.width());
        // Sorted on load, duplicates kept.
        QCOMPARE(ItemsOf(ui().callField), (QStringList{QStringLiteral("JA1ABC"), QStringLiteral("JA1ZZZ")}));
        QCOMPARE(ItemsOf(ui().frequencyField),
                 (QStringList{QStringLiteral("14200"), QStringLiteral("7100"), QStringLiteral("7100")}));
        QCOMPARE(ItemsOf(ui().qthField), QStringList{U("東京都")});
        QCOMPARE(ItemsOf(ui().commentField), QStringList());
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC/1"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7024.5"));
        QCOMPARE(ui().styleField->currentIndex(), 5);
        QCOMPARE(ui().modeField->currentIndex(), 2);
        QCOMPARE(ui().qthField->currentText(), U("東京都 ソ"));
        QCOMPARE(ui().commentField->currentText(), U("ＣＱ ＴＥＳＴ"));
        QCOMPARE(ui().passwordField->text(), QStringLiteral("pw-0123"));
        QVERIFY(ui().noRemarksChoice->isChecked());
        QCOMPARE(Columns()[0].width, 99);
        QCOMPARE(Columns()[1].width, Columns()[1].defaultWidth);
        QCOMPARE(Columns()[14].width, 5);
    }

    // The list windows are made when first used; a start and a close that
    // never open the reference list keep its stored widths, and the list
    // made later shows them.
    void theListWidthsSurviveAStartThatNeverOpensTheList() {
        {
            auto form = Start();
            Columns()[0].width = 99;
            QVERIFY(form->close());
        }
        {
            auto form = Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QVERIFY(TopLevelNamed("referenceListWindow") == nullptr);
            QVERIFY(TopLevelNamed("spotListWindow") == nullptr);
            QVERIFY(form->close());
        }
        QCOMPARE(SavedDocument().ReadInteger("ListWidth", "No", 0), 99);
        auto form = Start();
        QCOMPARE(Columns()[0].width, 99);
        form->referenceList().show();
        auto* list = form->referenceList().findChild<QTableWidget*>(QStringLiteral("qsoList"));
        QVERIFY(list != nullptr);
        QCOMPARE(list->columnWidth(0), 99);
        form->referenceList().hide();
    }

    // Another user's key (here: another data folder, so a new key): the
    // password stays in the file, and its empty field says why.
    void aPasswordThatDoesNotUnprotectHereSaysSoInItsField() {
        {
            auto form = Start();
            panel().setFieldText(ui().passwordField, "pw-0123");
            QVERIFY(form->close());
        }
        {
            auto form = Start();
            QCOMPARE(ui().passwordField->placeholderText(), QString());
            QCOMPARE(ui().passwordField->toolTip(), QString());
        }
        qputenv("XDG_DATA_HOME", (folder_->path() + QStringLiteral("/other-data")).toLocal8Bit());
        auto form = Start();
        QCOMPARE(ui().passwordField->text(), QString());
        QCOMPARE(ui().passwordField->placeholderText(), U("再入力を"));
        QCOMPARE(ui().passwordField->toolTip(),
                 U("保存されたパスワードをこのユーザーでは読めません。パスワードを入力し直してください。"));
    }

    void aFileFromTheWindowsForm() {
        WriteAll(SettingsPath(), "[LOG]\r\nqth=" + Cp932("大阪府\\r\\n東京都\\r\\n大阪府\\r\\n") +
                                     "\r\ncall=\\r\\n\r\n"
                                     "[main]\r\nSTYLE=99\r\nmode=0x3\r\npass=plain text\r\nRmksSel=7\r\n");
        auto form = Start();
        QCOMPARE(ItemsOf(ui().qthField), (QStringList{U("大阪府"), U("大阪府"), U("東京都")}));
        QCOMPARE(ItemsOf(ui().callField), QStringList{QString()});  // "\r\n" alone: one empty item
        // An index outside the list selects nothing.
        QCOMPARE(ui().styleField->currentIndex(), -1);
        QCOMPARE(ui().styleField->currentText(), QString());
        QCOMPARE(ui().modeField->currentIndex(), 3);
        QCOMPARE(ui().passwordField->text(), QStringLiteral("plain text"));
        QVERIFY(ui().noRemarksChoice->isChecked());
        QVERIFY(!form->rigButton().rigSettings().configured);

        QVERIFY(form->close());
        QVERIFY(!ReadAll(SettingsPath()).contains("plain text"));
        QCOMPARE(SavedDocument().ReadInteger("Main", "RmksSel", 0), 2);
        QCOMPARE(SavedDocument().ReadInteger("Main", "Style", 0), -1);
        const auto restarted = Start();
        QCOMPARE(ui().passwordField->text(), QStringLiteral("plain text"));
    }

    void aFullHistoryComesBackWholeWithoutACut() {
        QByteArray value;
        for (int i = 0; i < 120; ++i)
            value += "COMMENT-" + QByteArray(30, 'X') + QByteArray::number(i % 60) + "\\r\\n";
        WriteAll(SettingsPath(), "[Log]\r\nComments=" + value + "\r\n");
        auto form = Start();
        QCOMPARE(ui().commentField->count(), 120);  // duplicates kept, no cut at 100
        QVERIFY(form->close());
        QCOMPARE(QByteArray::fromStdString(SavedDocument().ReadString("Log", "Comments", "")).size(),
                 value.size());
    }

    void aRefusedSaveKeepsTheWindowOpenAndTheFileAsItWas() {
        const QByteArray before = "[Main]\r\nCall=OLD\r\n";
        WriteAll(SettingsPath(), before);
        auto form = Start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        panel().setFieldText(ui().callField, "NEW");
        {
            const FileSizeLimit limit(64);
            QVERIFY(!form->close());
        }
        QVERIFY(form->isVisible());
        QCOMPARE(errorBoxes_, QStringList{SettingsPath() + U(" に書き込めません")});
        QCOMPARE(ReadAll(SettingsPath()), before);

        // The next close saves again.
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        QCOMPARE(SavedDocument().ReadString("Main", "Call", ""), std::string("NEW"));
        QCOMPARE(errorBoxes_.size(), 1);
    }

    void clearWithShiftAndCtrlThenARestartLoadsNoHistory() {
        {
            auto form = Start();
            ui().callField->addItem(QStringLiteral("JA1ABC"));
            ui().qthField->addItem(U("東京都"));
            panel().setFieldText(ui().passwordField, "pw");
            ui().remarks2Choice->setChecked(true);
            keys_->shift = keys_->ctrl = true;
            ui().clearButton->click();
            keys_->shift = keys_->ctrl = false;
            QVERIFY(form->close());
        }
        auto form = Start();
        for (QComboBox* history : {ui().callField, ui().frequencyField, ui().qthField, ui().commentField}) {
            QCOMPARE(history->count(), 0);
        }
        QCOMPARE(ui().passwordField->text(), QStringLiteral("pw"));
        QVERIFY(ui().remarks2Choice->isChecked());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestMainWindowSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMainWindowSettings.moc"
