// The Windows program as Windows starts it: korvex.exe with the windows
// platform (an X display under Wine). One copy runs per settings file: a
// second start of the same copy ends with exit code 1 and leaves the first
// alone; a copy with a settings file of its own runs beside it; closing the
// window ends the program with exit code 0.
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

constexpr int kStartMilliseconds = 60000;

// The program beside this test (the build puts every program into one folder).
QString ProgramPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("korvex.exe")); }

struct WindowSearch {
    DWORD process;
    HWND found;
};

// The visible main window of `process`, titled "Korvex v1.2 ...".
HWND MainWindowOf(DWORD process) {
    WindowSearch search{process, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<WindowSearch*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (owner == search->process && IsWindowVisible(window) &&
                QString::fromWCharArray(title).startsWith(QStringLiteral("Korvex v1.2"))) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A running korvex.exe: started on the windows platform, ended at the end.
class Program {
public:
    explicit Program(const QString& path) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("windows"));
        process_.setProcessEnvironment(environment);
        process_.setProgram(path);
        process_.start();
    }
    ~Program() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // Waits until the main window shows.
    HWND WaitForWindow() {
        if (!process_.waitForStarted(kStartMilliseconds)) return nullptr;
        HWND window = nullptr;
        QTest::qWaitFor(
            [&] {
                return (window = MainWindowOf(process_.processId())) != nullptr ||
                       process_.state() == QProcess::NotRunning;
            },
            kStartMilliseconds);
        return window;
    }
    // Waits until the program has ended; its exit code, or -1.
    int WaitForExit() {
        if (!process_.waitForFinished(kStartMilliseconds)) return -1;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

}  // namespace

class TestStartupWin : public QObject {
    Q_OBJECT

private:
    QString programFolder_;
    QTemporaryDir copyFolder_;

    // The settings file beside the program, which a close writes. Removed
    // before each test too: one left by a run cut short would make "the
    // settings are saved" true whatever the close did.
    QString SettingsFile() const { return QDir(programFolder_).filePath(QStringLiteral("korvex.ini")); }
    void RemoveSettingsFile() { QFile::remove(SettingsFile()); }

private slots:
    void initTestCase() {
        programFolder_ = QCoreApplication::applicationDirPath();
        QVERIFY2(QFile::exists(ProgramPath(programFolder_)), qPrintable(ProgramPath(programFolder_)));
        QVERIFY(copyFolder_.isValid());
    }

    void init() {
        RemoveSettingsFile();
        QVERIFY2(!QFile::exists(SettingsFile()), qPrintable(SettingsFile()));
    }
    void cleanup() { RemoveSettingsFile(); }

    void secondStartOfTheSameCopyEndsWithExitCode1() {
        Program first(ProgramPath(programFolder_));
        const HWND window = first.WaitForWindow();
        QVERIFY(window != nullptr);

        Program second(ProgramPath(programFolder_));
        QCOMPARE(second.WaitForExit(), 1);
        QVERIFY(first.Running());
        QVERIFY(IsWindow(window));

        // Closed as the operator closes it: the settings are saved, exit code 0.
        PostMessageW(window, WM_CLOSE, 0, 0);
        QCOMPARE(first.WaitForExit(), 0);
        QVERIFY(QFile::exists(SettingsFile()));

        // After the first has ended, the next start runs.
        Program third(ProgramPath(programFolder_));
        QVERIFY(third.WaitForWindow() != nullptr);
    }

    void copyWithItsOwnSettingsFileRunsBeside() {
        // The copy brings the DLLs and plugins it loads.
        const QDir from(programFolder_);
        for (const QString& name :
             from.entryList({QStringLiteral("*.dll"), QStringLiteral("korvex.exe")}, QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), QDir(copyFolder_.path()).filePath(name)));
        for (const QString& plugin : {QStringLiteral("platforms/qwindows.dll")}) {
            QVERIFY(QDir(copyFolder_.path()).mkpath(QFileInfo(plugin).path()));
            QVERIFY(QFile::copy(from.filePath(plugin), QDir(copyFolder_.path()).filePath(plugin)));
        }

        Program first(ProgramPath(programFolder_));
        QVERIFY(first.WaitForWindow() != nullptr);
        Program copy(ProgramPath(copyFolder_.path()));
        QVERIFY(copy.WaitForWindow() != nullptr);
        QVERIFY(first.Running());
    }
};

QTEST_GUILESS_MAIN(TestStartupWin)
#include "TestStartupWin.moc"
