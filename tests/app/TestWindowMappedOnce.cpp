// The main window is mapped once at the start, as the X server sees it: the
// submission view's browser brings a child that draws with OpenGL, and a
// window already shown when it comes is made anew (unmapped, destroyed and
// mapped again: a flash, and a window manager may place it elsewhere). Runs
// on Qt's xcb platform on the test display (Xvfb in the test run).
#include <unistd.h>

#include <QApplication>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "support/MainWindowFixture.h"
#include "support/TopLevelMaps.h"

class TestWindowMappedOnce : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void theMainWindowIsMappedOnce() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("needs an X display");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        korvex::testing::TopLevelMaps maps;
        QVERIFY(maps.ok());
        maps.Watch(getpid());
        QStringList boxes;
        CreateMainWindow(korvex::testing::ProgramIn(folder.path()),
                         korvex::testing::RecordingServices(boxes));
        QSignalSpy idle(&form(), &korvex::app::MainWindow::shownAndIdle);
        form().show();
        QVERIFY(idle.wait(30000));
        // The browser's drawing child has come (with it, before the mend, the
        // window made anew), and the window as it is now is on the screen.
        QTRY_VERIFY_WITH_TIMEOUT(form().findChild<QQuickWidget*>() != nullptr, 30000);
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        QCOMPARE(maps.Count(), 1);
        form_.reset();
    }
};

int main(int argc, char** argv) {
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // Qt's X platform where there is a display, whatever the test run chose.
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWindowMappedOnce test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWindowMappedOnce.moc"
