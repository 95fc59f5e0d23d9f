// The settings of the Windows program in the real main window: a file in
// the form the Windows program always wrote (beside Korvex.exe, code page
// 932, CR LF, the password protected with DPAPI as Base64) loads into the
// window, and the save writes it back in that form: the password protected
// for this user, sections of other programs untouched.
#include <windows.h>

#include <wincrypt.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/ComboItems.h"
#include "support/HeldKeys.h"
#include "support/WindowControls.h"
#include "text/Cp932Codec.h"

namespace {

// Turns the UTF-8 literals of this source into the bytes that the settings file holds.
QByteArray Cp932(const char* utf8) { return QByteArray::fromStdString(korvex::text::Utf8ToCp932(utf8)); }

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The password as the Windows program stores it: DPAPI for this user, as Base64.
QByteArray Protected(const QByteArray& plain) {
    // The structure wants a pointer to writable bytes, though the call only reads its input. The
    // cast does not change `plain`.
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
    DATA_BLOB out{};
    // With CRYPTPROTECT_UI_FORBIDDEN the call fails where it would otherwise ask the user
    // something, so a test run cannot hang on a prompt. A failure gives an empty array.
    if (!CryptProtectData(&in, L"Korvex", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    // The result is copied first, because the buffer belongs to the system call and is released on
    // the next line with LocalFree, as DPAPI requires.
    const QByteArray bytes(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    return bytes.toBase64();
}

// The reverse of Protected(). A failure gives an empty array, which cannot equal the non-empty
// passwords that the tests compare it with.
QByteArray Unprotected(const QByteArray& base64) {
    const QByteArray bytes = QByteArray::fromBase64(base64);
    DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return {};
    const QByteArray plain(reinterpret_cast<const char*>(out.pbData), static_cast<qsizetype>(out.cbData));
    LocalFree(out.pbData);
    return plain;
}

// The value of `key` in `section` of an INI text, as bytes.
QByteArray ValueOf(const QByteArray& ini, const QByteArray& section, const QByteArray& key) {
    // The match is exact, upper and lower case included, and expects CR LF after the bracket. A
    // section written in another form counts as missing.
    const qsizetype start = ini.indexOf("[" + section + "]\r\n");
    if (start < 0) return {};
    // The section ends before the line break that precedes the next '['. For
    // "[Main]\r\nPass=a\r\n[Logger]" the slice is "[Main]\r\nPass=a". Without a further section
    // the -1 takes everything to the end.
    const qsizetype end = ini.indexOf("\r\n[", start + 1);
    for (const QByteArray& line : ini.mid(start, end < 0 ? -1 : end - start).split('\n')) {
        // Splitting at LF leaves a CR at the end of a line, which is cut off. The last line of the
        // slice has none, because the slice stops before its CR LF, hence the condition. The "="
        // in the comparison keeps a key from matching a longer one that begins with it.
        if (line.startsWith(key + "=")) return line.mid(key.size() + 1).chopped(line.endsWith('\r') ? 1 : 0);
    }
    return {};
}

}  // namespace

// Unlike the INI library, ValueOf() looks at the raw bytes of the saved file, so these tests check
// the file's form as well as its values. Both tests write a file, start a window over it, close it
// and then read the file back.
class TestMainWindowSettingsWin : public QObject {
    Q_OBJECT

private:
    // One folder serves all the tests of this class. init() therefore removes the settings file
    // that the previous test left.
    QTemporaryDir folder_;
    QStringList errorBoxes_;
    std::unique_ptr<korvex::testing::WindowControls> ui_;

    QString ExecutablePath() const {
        // The path is given with backslashes, as Windows itself would give it, while
        // SettingsPath() names the same folder with Qt's forward slashes.
        return QDir::toNativeSeparators(folder_.filePath(QStringLiteral("Korvex.exe")));
    }
    QString SettingsPath() const { return folder_.filePath(QStringLiteral("Korvex.ini")); }

    std::unique_ptr<korvex::app::MainWindow> Start() {
        korvex::platform::AppContext context;
        context.executablePath = ExecutablePath().toStdString();
        context.arguments = {context.executablePath};
        korvex::platform::WindowServices services;
        // A fresh key state in which the tests here press nothing, so the real keyboard has no
        // part in the start.
        services.keyState = std::make_shared<korvex::testing::HeldKeys>();
        services.showConfirmBox = [](const QString&, QPoint) {};
        // Collected and not shown. Both tests end by expecting that the load and the save left
        // this list empty.
        services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
        auto form = std::make_unique<korvex::app::MainWindow>(context, services);
        ui_ = std::make_unique<korvex::testing::WindowControls>(*form);
        return form;
    }

    void WriteSettings(const QByteArray& bytes) {
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        QFile::remove(SettingsPath());
        errorBoxes_.clear();
    }

    void fileOfTheWindowsFormLoadsAndSavesInItsForm() {
        // Made while the test runs, since DPAPI ties its result to the user account and a stored
        // sample would not open elsewhere.
        const QByteArray password = Protected("pw12");
        QVERIFY(!password.isEmpty());
        // The history values hold a written-out \r\n after each item, while the real CR LF ends
        // the line. [Logger] stands for a section that this program does not own, and [ListWidth]
        // gives only one of the widths.
        WriteSettings(
            "[Window]\r\nTop=40\r\nLeft=50\r\nHeight=700\r\nWidth=820\r\n"
            "[Log]\r\nCall=JA1ABC\\r\\nJA2DEF\\r\\n\r\nQth=" +
            Cp932("東京都") +
            "\\r\\n\r\n"
            "[Main]\r\nCall=JA1ABC\r\nFreq=7024.5\r\nStyle=5\r\nMode=2\r\nQth=" +
            Cp932("東京都") + "\r\nComments=CQ\r\nPass=" + password +
            "\r\nRmksSel=1\r\n"
            "[ListWidth]\r\nCall=99\r\n"
            "[Logger]\r\nKept=yes\r\n");
        {
            auto form = Start();
            QCOMPARE(ui_->callField->currentText(), QStringLiteral("JA1ABC"));
            QCOMPARE(ui_->frequencyField->currentText(), QStringLiteral("7024.5"));
            QCOMPARE(ui_->styleField->currentIndex(), 5);
            QCOMPARE(ui_->modeField->currentIndex(), 2);
            QCOMPARE(ui_->qthField->currentText(), QString::fromUtf8("東京都"));
            QCOMPARE(ui_->passwordField->text(), QStringLiteral("pw12"));
            QVERIFY(ui_->remarks2Choice->isChecked());
            QCOMPARE(korvex::testing::ItemsOf(ui_->callField),
                     QStringList({QStringLiteral("JA1ABC"), QStringLiteral("JA2DEF")}));
            // The key Call belongs to the column at index 1.
            QCOMPARE(form->referenceList().columns()[1].width, 99);

            form->entryPanel().setFieldText(ui_->callField, "JA3XYZ");
            ui_->passwordField->setText(QStringLiteral("new pw"));
            // The window is closed inside the block and destroyed at its end, so the file is read
            // only after the save is complete.
            QVERIFY(form->close());
        }
        QVERIFY(errorBoxes_.isEmpty());

        const QByteArray saved = ReadAll(SettingsPath());
        QCOMPARE(ValueOf(saved, "Main", "Call"), QByteArray("JA3XYZ"));
        QCOMPARE(ValueOf(saved, "Main", "Qth"), Cp932("東京都"));
        // The foreign section must come through a save in which the file's own values changed.
        QCOMPARE(ValueOf(saved, "Logger", "Kept"), QByteArray("yes"));
        QCOMPARE(ValueOf(saved, "ListWidth", "Call"), QByteArray("99"));
        const QByteArray savedPassword = ValueOf(saved, "Main", "Pass");
        QVERIFY(!saved.contains("new pw"));
        // The password is compared after unprotecting it. The Base64 text itself cannot be
        // foreseen, because DPAPI gives a different result each time, even for equal input.
        QCOMPARE(Unprotected(savedPassword), QByteArray("new pw"));
        // Lines end as Windows ends them.
        QCOMPARE(saved.count("\r\n"), saved.count('\n'));
    }

    // A password kept in the clear by an old file is used, and protected at
    // the next save.
    void passwordInTheClearIsProtectedOnSave() {
        WriteSettings("[Main]\r\nPass=plain pw\r\n");
        {
            auto form = Start();
            QCOMPARE(ui_->passwordField->text(), QStringLiteral("plain pw"));
            QVERIFY(form->close());
        }
        const QByteArray saved = ReadAll(SettingsPath());
        QVERIFY(!saved.contains("plain pw"));
        // Two checks are needed: the clear text is gone from the file, and what replaced it still
        // opens to the same password.
        QCOMPARE(Unprotected(ValueOf(saved, "Main", "Pass")), QByteArray("plain pw"));
        QVERIFY(errorBoxes_.isEmpty());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestMainWindowSettingsWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestMainWindowSettingsWin.moc"
