// The bridge's warm-up on the Hamlog thread: it starts the bridge, and what
// the bridge starts first (Wine's server), at Korvex's own priority, never
// lowered; a query asked while Wine is still starting waits for that start
// and starts no second bridge, a warm-up of a running bridge starts nothing,
// and Korvex ending meanwhile ends the bridge. The bridge is a stand-in
// (StandInBridge.cpp) run as the Wine program, whose starts it logs.
#include <signal.h>
#include <sys/resource.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <memory>

#include "hamlog/BridgeHamlogTransport.h"
#include "hamlog/HamlogQueryRunner.h"

using korvex::hamlog::BridgeHamlogTransport;
using korvex::hamlog::BridgeOptions;
using korvex::hamlog::HamlogQueryRunner;

namespace {

int LinesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readAll().count('\n');
}

// The nice value the stand-in's server wrote, or -100 before it has.
int ServerNiceness(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -100;
    return file.readAll().trimmed().toInt();
}

}  // namespace

class TestHamlogWarmUp : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        logPath_ = folder_.filePath(QStringLiteral("starts.log"));
        releasePath_ = folder_.filePath(QStringLiteral("wine-is-up"));
        serverLogPath_ = folder_.filePath(QStringLiteral("server-niceness"));
        QFile::remove(logPath_);
        QFile::remove(releasePath_);
        QFile::remove(serverLogPath_);
        qputenv("KORVEX_STAND_IN_SERVER_LOG", serverLogPath_.toLocal8Bit());
        qputenv("KORVEX_STAND_IN_LOG", logPath_.toLocal8Bit());
        qputenv("KORVEX_STAND_IN_RELEASE", releasePath_.toLocal8Bit());
        BridgeOptions options;
        options.wineProgram = KORVEX_STAND_IN_BRIDGE;
        options.bridgePath = KORVEX_STAND_IN_BRIDGE;  // any file that exists
        transport_ = std::make_shared<BridgeHamlogTransport>(options);
    }

    void cleanup() { transport_.reset(); }

    void queryDuringTheWarmUpWaitsForItsBridge() {
        HamlogQueryRunner runner(transport_);
        QSignalSpy warmed(&runner, &HamlogQueryRunner::warmedUp);
        QSignalSpy answered(&runner, &HamlogQueryRunner::answered);
        runner.warmUp();
        // The warm-up's bridge has started and Wine is "starting": the query
        // asked now comes while the warm-up still waits.
        QTRY_COMPARE(LinesIn(logPath_), 1);
        // Neither the bridge nor the server it started first was lowered:
        // the server serves the operator's Hamlog as long as it runs.
        const int ours = getpriority(PRIO_PROCESS, 0);
        QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(transport_->bridgeProcess())), ours);
        QTRY_VERIFY(ServerNiceness(serverLogPath_) != -100);
        QCOMPARE(ServerNiceness(serverLogPath_), ours);
        runner.ask();
        QVERIFY(QFile(releasePath_).open(QIODevice::WriteOnly));
        QVERIFY(answered.wait(30000));
        QCOMPARE(warmed.count(), 1);  // came before the answer: the query waited for it
        QCOMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0).at(2).toString(), QString());
        QCOMPARE(transport_->starts(), 1);
        QCOMPARE(LinesIn(logPath_), 1);
        QVERIFY(transport_->running());
    }

    void warmUpOfARunningBridgeStartsNothing() {
        QVERIFY(QFile(releasePath_).open(QIODevice::WriteOnly));
        HamlogQueryRunner runner(transport_);
        QSignalSpy warmed(&runner, &HamlogQueryRunner::warmedUp);
        QSignalSpy answered(&runner, &HamlogQueryRunner::answered);
        runner.ask();
        QVERIFY(answered.wait(30000));
        runner.warmUp();
        QVERIFY(warmed.wait(30000));
        QCOMPARE(transport_->starts(), 1);
        QCOMPARE(LinesIn(logPath_), 1);
        // The query's bridge was started as Korvex runs, not lowered.
        QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(transport_->bridgeProcess())),
                 getpriority(PRIO_PROCESS, 0));
    }

    // Korvex ending while Wine still starts: the warm-up gives up and the
    // bridge is ended with the Hamlog thread.
    void endingDuringTheWarmUpEndsTheBridge() {
        pid_t bridge = -1;
        {
            HamlogQueryRunner runner(transport_);
            runner.warmUp();
            QTRY_COMPARE(LinesIn(logPath_), 1);
            bridge = transport_->bridgeProcess();
            QVERIFY(bridge > 0);
        }
        QVERIFY(!transport_->running());
        QCOMPARE(kill(bridge, 0), -1);  // ended and reaped
        QCOMPARE(errno, ESRCH);
    }

private:
    QTemporaryDir folder_;
    QString logPath_;
    QString releasePath_;
    QString serverLogPath_;
    std::shared_ptr<BridgeHamlogTransport> transport_;
};

QTEST_GUILESS_MAIN(TestHamlogWarmUp)
#include "TestHamlogWarmUp.moc"
