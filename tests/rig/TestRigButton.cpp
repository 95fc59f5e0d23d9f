// The "リグ" button alone: real clicks against a local rigctld, against
// peers that are no rig, and against a held fake rig for the reader's bound
// and the worker thread.
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "rig/FakeRigControl.h"
#include "rig/HamlibRigControl.h"
#include "rig/LocalRigctld.h"
#include "rig/PlatformRigControl.h"
#include "rig/RigButton.h"
#include "rig/RigFailureMessage.h"
#include "rig/RigReader.h"
#include "rig/RigSetupDialog.h"
#include "rig/RigWorker.h"
#include "text/Cp932Codec.h"

using korvex::rig::RigButton;
using korvex::rig::RigReadResult;
using korvex::rig::RigSettings;
using korvex::testing::FakeRigControl;
using korvex::testing::LocalRigctld;
using korvex::testing::SilentListener;

namespace {

RigSettings RigctldAt(const std::string& address) { return {true, korvex::rig::kRigctldModel, address, 0}; }

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Counts the event loop's turns while a test waits: a loop that stays
// responsive keeps a 20 ms timer firing.
class LoopTicker {
public:
    LoopTicker() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { ++ticks_; });
        timer_.start(20);
    }
    int ticks() const { return ticks_; }

private:
    QTimer timer_;
    int ticks_ = 0;
};

// The worker thread behind a button, whose readEnded() tells the test that a
// read has ended, taken or dropped.
korvex::rig::RigWorkerThread& WorkerOf(RigButton& button) {
    return *button.findChild<korvex::rig::RigReader*>()->worker();
}

// The timer that bounds a read of the button's reader.
QTimer* ReadBoundOf(RigButton& button) {
    return button.findChild<korvex::rig::RigReader*>()->findChild<QTimer*>(QStringLiteral("readBound"));
}

// A rig still held when the program ends: the check after main() that its
// read had ended by then, so the worker thread was joined, not left behind.
std::shared_ptr<FakeRigControl> heldAtExit;
struct JoinedAtExit {
    ~JoinedAtExit() {
        if (heldAtExit && heldAtExit->answered() != 1) {
            std::fprintf(stderr, "FAIL: the rig's read still ran after the program's end\n");
            std::_Exit(1);
        }
    }
} joinedAtExit;

}  // namespace

class TestRigButton : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LocalRigctld> rigctld_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<QWidget> windowAtExit_;  // goes with the test object, as main() ends
    RigButton* button_ = nullptr;
    QStringList messages_;
    int setupCalls_ = 0;
    RigSettings seenBySetup_;  // what the last setup started from
    std::function<bool(RigSettings&)> setupAnswer_;

    // A shown window holding one button that reads through `control`.
    void MakeButton(std::shared_ptr<korvex::rig::RigControl> control) {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        button_ = new RigButton(std::move(control), window_.get());
        layout->addWidget(button_);
        button_->SetMessageHook([this](QWidget* parent, const QString& message) {
            QCOMPARE(parent, window_.get());
            messages_ << message;
        });
        button_->SetSetupHook([this](QWidget*, RigSettings& settings) {
            ++setupCalls_;
            seenBySetup_ = settings;
            return setupAnswer_ ? setupAnswer_(settings) : false;
        });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void Click() { QTest::mouseClick(button_, Qt::LeftButton); }

private slots:
    void initTestCase() { rigctld_ = std::make_unique<LocalRigctld>(); }
    void cleanupTestCase() { rigctld_.reset(); }
    void init() {
        messages_.clear();
        setupCalls_ = 0;
        setupAnswer_ = nullptr;
    }
    void cleanup() {
        window_.reset();
        button_ = nullptr;
    }

    void looksAndNamesItself() {
        MakeButton(std::make_shared<korvex::rig::HamlibRigControl>());
        QCOMPARE(button_->objectName(), QStringLiteral("rigButton"));
        QCOMPARE(button_->text(), U("リグ"));
        QVERIFY(button_->toolTip().contains(U("周波数")));
        QVERIFY(button_->toolTip().contains(U("モード")));
        QCOMPARE(button_->shortcut(), QKeySequence(Qt::ALT | Qt::Key_R));
        QVERIFY(!button_->rigSettings().configured);
    }

    void clickTakesFrequencyAndMode_data() {
        QTest::addColumn<qlonglong>("hz");
        QTest::addColumn<QString>("rigMode");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("modeItem");
        QTest::newRow("CW") << 7024500LL << "CW"
                            << "7024.5"
                            << "CW";
        QTest::newRow("USB") << 14200000LL << "USB"
                             << "14200.0"
                             << "SSB";
        QTest::newRow("LSB") << 3535000LL << "LSB"
                             << "3535.0"
                             << "SSB";
        QTest::newRow("FM") << 430050000LL << "FM"
                            << "430050.0"
                            << "FM";
        QTest::newRow("AM") << 1350000LL << "AM"
                            << "1350.0"
                            << "AM";
        QTest::newRow("RTTY") << 14080000LL << "RTTY"
                              << "14080.0"
                              << "RTTY";
        QTest::newRow("PKTUSB keeps the mode") << 7074000LL << "PKTUSB"
                                               << "7074.0"
                                               << "";
    }
    void clickTakesFrequencyAndMode() {
        QFETCH(qlonglong, hz);
        QFETCH(QString, rigMode);
        QFETCH(QString, frequency);
        QFETCH(QString, modeItem);
        rigctld_->Tune(hz, rigMode.toStdString());
        MakeButton(std::make_shared<korvex::rig::HamlibRigControl>());
        button_->SetRigSettings(RigctldAt(rigctld_->address()));
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);

        Click();
        QVERIFY(button_->IsReading());
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        QCOMPARE(read.at(0).at(0).toString(), frequency);
        QCOMPARE(read.at(0).at(1).toString(), modeItem);
        QVERIFY(!button_->IsReading());
        QVERIFY(messages_.isEmpty());
        QCOMPARE(setupCalls_, 0);
    }

    void altRTakesThemToo() {
        rigctld_->Tune(21074000, "USB");
        MakeButton(std::make_shared<korvex::rig::HamlibRigControl>());
        button_->SetRigSettings(RigctldAt(rigctld_->address()));
        // An editable field beside it holds the focus, as the entry's fields do.
        auto* field = new QComboBox(window_.get());
        field->setEditable(true);
        field->setEditText(QStringLiteral("7100"));
        window_->layout()->addWidget(field);
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        field->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());

        QTest::keyClick(field->lineEdit(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        QCOMPARE(read.at(0).at(0).toString(), QStringLiteral("21074.0"));
        QCOMPARE(read.at(0).at(1).toString(), QStringLiteral("SSB"));
        // The key went to the button, not into the field.
        QCOMPARE(field->currentText(), QStringLiteral("7100"));
    }

    void failureShowsOneMessageAndGivesNothing_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QString>("whatFailed");
        QTest::newRow("nothing listening") << 2 << "none" << U("リグに接続できません。");
        QTest::newRow("listener that never answers") << 2 << "silent" << U("リグから応答がありません。");
        QTest::newRow("answer that is no frequency")
            << 2 << "zero" << U("リグの答えが周波数ではありません。");
        QTest::newRow("model Hamlib does not know")
            << 99999 << "silent" << U("リグの機種が Hamlib にありません。");
    }
    void failureShowsOneMessageAndGivesNothing() {
        QFETCH(int, model);
        QFETCH(QString, peer);
        QFETCH(QString, whatFailed);
        SilentListener silent;
        std::string port = "127.0.0.1:" + std::to_string(korvex::testing::FreeLocalPort());
        if (peer == QStringLiteral("silent")) port = silent.address();
        if (peer == QStringLiteral("zero")) {
            rigctld_->Tune(0, "CW");
            port = rigctld_->address();
        }
        MakeButton(std::make_shared<korvex::rig::HamlibRigControl>());
        button_->SetRigSettings({true, model, port, 0});
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        QSignalSpy ended(&WorkerOf(*button_), &korvex::rig::RigWorkerThread::readEnded);
        LoopTicker ticker;
        QElapsedTimer clock;
        clock.start();

        Click();
        QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 5000);
        const qint64 took = clock.elapsed();
        QVERIFY2(messages_.at(0).startsWith(whatFailed), qPrintable(messages_.at(0)));
        QVERIFY2(messages_.at(0).contains(U("ポート: ") + QString::fromStdString(port)),
                 qPrintable(messages_.at(0)));
        QVERIFY2(messages_.at(0).contains(U("機種: ") + QString::number(model)), qPrintable(messages_.at(0)));
        // Within the read's bound, with room for a loaded machine; the
        // window's loop kept turning meanwhile.
        QVERIFY2(took < korvex::rig::kRigReadBoundSeconds * 1000 + 1500, qPrintable(QString::number(took)));
        QVERIFY2(ticker.ticks() >= took / 20 / 4, qPrintable(QString::number(ticker.ticks())));
        // Once the read is over, nothing more comes: its bound no longer
        // runs (it would give a second message), and no reading.
        QVERIFY(!ended.isEmpty() || ended.wait(5000));
        QCoreApplication::processEvents();
        const QTimer* bound = ReadBoundOf(*button_);
        QVERIFY(bound != nullptr);
        QCOMPARE(bound->interval(), korvex::rig::kRigReadBoundSeconds * 1000);
        QVERIFY(!bound->isActive());
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(read.count(), 0);
        QVERIFY(!button_->IsReading());
    }

    void aRigThatHangsIsGivenUpOnAtTheBound() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        rig->Hold();
        MakeButton(rig);
        button_->SetRigSettings(RigctldAt("192.0.2.1:4532"));
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        QSignalSpy ended(&WorkerOf(*button_), &korvex::rig::RigWorkerThread::readEnded);
        LoopTicker ticker;
        QElapsedTimer clock;
        clock.start();

        Click();
        QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 1, 10000);
        const qint64 took = clock.elapsed();
        QVERIFY2(messages_.at(0).startsWith(U("リグが 2 秒以内に答えません。")), qPrintable(messages_.at(0)));
        QVERIFY(messages_.at(0).contains(U("機種: 2 Hamlib NET rigctl")));
        QVERIFY(messages_.at(0).contains(U("ポート: 192.0.2.1:4532")));
        QVERIFY2(took < korvex::rig::kRigReadBoundSeconds * 1000 + 1500, qPrintable(QString::number(took)));
        QVERIFY2(ticker.ticks() >= took / 20 / 4, qPrintable(QString::number(ticker.ticks())));
        QVERIFY(!button_->IsReading());

        // While the worker is still on that read, a click says so at once
        // and queues nothing behind it.
        Click();
        QTRY_COMPARE_WITH_TIMEOUT(messages_.size(), 2, 1000);
        QVERIFY2(messages_.at(1).startsWith(U("前のリグの読み取りがまだ終わっていません。")),
                 qPrintable(messages_.at(1)));
        QVERIFY(messages_.at(1).contains(U("ポート: 192.0.2.1:4532")));
        QVERIFY(!button_->IsReading());
        QCOMPARE(rig->reads(), 1);

        // The rig's late answer is dropped where it arrives: no reading, no
        // further message.
        rig->Release();
        QVERIFY(ended.wait(5000));
        QCOMPARE(read.count(), 0);
        QCOMPARE(messages_.size(), 2);

        // The next click reads again.
        Click();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        QCOMPARE(rig->reads(), 2);
        QCOMPARE(messages_.size(), 2);
    }

    void aSecondClickWhileReadingDoesNothing() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({14200000, "USB"}));
        rig->Hold();
        MakeButton(rig);
        button_->SetRigSettings(RigctldAt("127.0.0.1:4532"));
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);

        QSignalSpy clicked(button_, &QPushButton::clicked);
        Click();
        QTRY_COMPARE(rig->reads(), 1);
        Click();
        QTest::keyClick(window_.get(), Qt::Key_R, Qt::AltModifier);
        // The shortcut clicks a moment later; once it has, all three clicks
        // have been handled.
        QTRY_COMPARE(clicked.count(), 3);
        QCOMPARE(rig->reads(), 1);
        QCOMPARE(setupCalls_, 0);

        rig->Release();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        // One more read goes after anything the clicks could have queued;
        // when it has ended, the rig was read twice in all.
        Click();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 5000);
        QCOMPARE(rig->reads(), 2);
        QVERIFY(messages_.isEmpty());
    }

    void aClickWithoutARigAsksForOneFirst() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        MakeButton(rig);
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        QSignalSpy changed(button_, &RigButton::rigSettingsChanged);

        // Cancelled: nothing is read and the rig stays unchosen.
        Click();
        QCOMPARE(setupCalls_, 1);
        QVERIFY(!button_->IsReading());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!button_->rigSettings().configured);

        // Chosen: kept, and read at once with the choice.
        setupAnswer_ = [](RigSettings& settings) {
            settings.model = 1035;
            settings.port = "/dev/ttyUSB0";
            settings.serialSpeed = 38400;
            return true;
        };
        Click();
        QCOMPARE(setupCalls_, 2);
        QVERIFY(!seenBySetup_.configured);
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        const RigSettings expected{true, 1035, "/dev/ttyUSB0", 38400};
        QVERIFY(button_->rigSettings() == expected);
        QVERIFY(rig->lastSettings() == expected);
        // The cancelled click had queued nothing before this read.
        QCOMPARE(rig->reads(), 1);

        // Chosen once, a click reads without asking.
        Click();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 2, 5000);
        QCOMPARE(setupCalls_, 2);
    }

    void aRightClickAlwaysAsksAndReadsNothing() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        MakeButton(rig);
        button_->SetRigSettings(RigctldAt("127.0.0.1:4532"));
        QSignalSpy changed(button_, &RigButton::rigSettingsChanged);
        setupAnswer_ = [](RigSettings& settings) {
            settings.port = "shack:4532";
            return true;
        };

        QContextMenuEvent menu(QContextMenuEvent::Mouse, button_->rect().center(),
                               button_->mapToGlobal(button_->rect().center()));
        QApplication::sendEvent(button_, &menu);
        QCOMPARE(setupCalls_, 1);
        QVERIFY(seenBySetup_ == RigctldAt("127.0.0.1:4532"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button_->rigSettings().port, std::string("shack:4532"));

        // Cancelled: the rig stays as it was.
        setupAnswer_ = [](RigSettings& settings) {
            settings.port = "elsewhere:1";
            return false;
        };
        // Through the window, as the platform delivers a click: Qt makes the
        // context-menu event of it.
        QTest::mouseClick(window_->windowHandle(), Qt::RightButton, {},
                          button_->mapTo(window_.get(), button_->rect().center()));
        QTRY_COMPARE(setupCalls_, 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(button_->rigSettings().port, std::string("shack:4532"));

        // A click reads, after anything the right-clicks could have queued:
        // when it has ended, it is the one read there was.
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        Click();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        QCOMPARE(rig->reads(), 1);
        QCOMPARE(rig->lastSettings().port, std::string("shack:4532"));
    }

    // The button's setup dialog tests through the button's own worker: while
    // the button's read runs, the dialog's test says that it does.
    void theDialogReadsThroughTheButtonsWorker() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        rig->Hold();
        window_ = std::make_unique<QWidget>();
        button_ = new RigButton(rig, window_.get());
        button_->SetRigSettings(RigctldAt("127.0.0.1:4532"));
        button_->SetMessageHook([this](QWidget*, const QString& message) { messages_ << message; });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        Click();
        QTRY_COMPARE(rig->reads(), 1);

        QString testResult;
        QTimer::singleShot(0, this, [&] {
            // Closed also when a check fails, so that ChooseRig returns.
            const auto close = qScopeGuard([] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
            });
            auto* dialog = qobject_cast<korvex::rig::RigSetupDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* result = dialog->findChild<QLabel*>(QStringLiteral("testResult"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("testButton")), Qt::LeftButton);
            QTRY_VERIFY(result->text().startsWith(U("前のリグの")));
            testResult = result->text();
        });
        QVERIFY(!button_->ChooseRig());
        QVERIFY2(testResult.startsWith(U("前のリグの読み取りがまだ終わっていません。")),
                 qPrintable(testResult));
        QCOMPARE(rig->reads(), 1);

        // The button's own read was not disturbed.
        rig->Release();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 5000);
        QVERIFY(messages_.isEmpty());
    }

    // Without a rig control of its own, the button reads through Hamlib here.
    void theDefaultControlIsThePlatforms() {
        QVERIFY(korvex::rig::CreatePlatformRigControl()->Models().size() > 100);
    }

    // The button and its reader going stop the worker thread after the read
    // that runs, and wait for it; the read's answer then finds no reader.
    void goingAwayWaitsForTheReadThatRuns() {
        auto rig = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        rig->Hold();
        MakeButton(rig);
        button_->SetRigSettings(RigctldAt("127.0.0.1:4532"));
        QSignalSpy read(button_, &RigButton::frequencyAndModeRead);
        Click();
        QTRY_COMPARE(rig->reads(), 1);

        rig->ReleaseAfter(std::chrono::milliseconds(300));
        window_.reset();  // the button and its reader go while the read still runs
        button_ = nullptr;
        QCOMPARE(rig->answered(), 1);  // joined: the read had ended
        QCoreApplication::processEvents();
        QCOMPARE(read.count(), 0);
        QVERIFY(messages_.isEmpty());
    }

    // Last: the program ends while a read still waits on its rig, which
    // answers late. The check runs after main(): the worker thread was
    // joined as the button went, and the exit is clean.
    void theProgramEndsWhileARigHangs() {
        heldAtExit = std::make_shared<FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        heldAtExit->Hold();
        MakeButton(heldAtExit);
        button_->SetRigSettings(RigctldAt("127.0.0.1:4532"));
        Click();
        QTRY_COMPARE(heldAtExit->reads(), 1);
        QVERIFY(button_->IsReading());
        heldAtExit->ReleaseAfter(std::chrono::milliseconds(500));
        windowAtExit_ = std::move(window_);
    }
};

QTEST_MAIN(TestRigButton)
#include "TestRigButton.moc"
