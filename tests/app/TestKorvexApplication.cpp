// The application object and the default boxes.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "app/KorvexApplication.h"
#include "app/MainWindow.h"
#include "platform/WindowServices.h"

namespace {

// Throws from its event handler, as a faulty slot or handler would.
class Throwing : public QObject {
public:
    // Only QEvent::User throws. The other event types go on to QObject::event, so the object
    // behaves as a plain QObject until a test posts that one type to it.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("\x93\x8c\x8b\x9e failed");  // "東京 failed"
        return QObject::event(event);
    }
};

// Holds copies of what a box showed, so a test can compare the values after the box is closed. The
// icon starts as NoIcon, which neither box test expects, so an unfilled record fails the
// comparison.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QPoint position;
};

// Closes the next modal box once it shows, noting what it showed.
void CloseNextBox(SeenBox& seen) {
    // Has to be armed before the box is opened: the call that shows a modal box returns only when
    // the box closes, so the timer fires inside the box's own event loop. `seen` is captured by
    // reference and must outlive the timer.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up. It then arms a new one and looks again on the
        // next pass of the event loop.
        if (box == nullptr) {
            CloseNextBox(seen);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.position = box->pos();
        box->accept();
    });
}

}  // namespace

class TestKorvexApplication : public QObject {
    Q_OBJECT

private slots:
    void errorEscapingHandlerReachesErrorBox() {
        QTemporaryDir folder;
        korvex::platform::AppContext context{(folder.path() + QStringLiteral("/korvex")).toStdString(), {}};
        QStringList shown;
        korvex::platform::WindowServices services;
        services.showErrorBox = [&shown](const QString& message) { shown << message; };
        korvex::app::MainWindow form(context, services);
        // As the program's entry hands it over.
        auto& app = static_cast<korvex::app::KorvexApplication&>(*QCoreApplication::instance());
        // The handler holds a reference to the local `shown`, so it must be taken out again before
        // this test returns. The last line does that with an empty one.
        app.setErrorBox(form.services().showErrorBox);
        Throwing throwing;
        // postEvent takes ownership of the event, and sendPostedEvents delivers it at once in this
        // thread. The throw has thus been dealt with by the time the list is compared, and it must
        // not leave sendPostedEvents.
        QCoreApplication::postEvent(&throwing, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&throwing);
        // The exception carries its first two characters in bytes that are not UTF-8, so equality
        // here also shows that the text was converted on its way to the box.
        QCOMPARE(shown, QStringList{QString::fromUtf8("東京 failed")});
        // The program goes on: events are delivered as before.
        QCoreApplication::postEvent(&throwing, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&throwing);
        QCOMPARE(shown.size(), 2);
        app.setErrorBox({});
    }

    void titleIsKorvex() { QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Korvex")); }

    void confirmBoxAtGivenPoint() {
        SeenBox seen;
        CloseNextBox(seen);
        korvex::platform::ShowConfirmBox(QStringLiteral("advice\n\n"), QPoint(373, 265));
        QCOMPARE(seen.title, QString::fromUtf8("確認"));
        QCOMPARE(seen.text, QStringLiteral("advice\n\n"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(seen.position, QPoint(373, 265));
    }

    void errorBox() {
        SeenBox seen;
        CloseNextBox(seen);
        korvex::platform::ShowErrorBox(QStringLiteral("broken"));
        QCOMPARE(seen.title, QStringLiteral("Korvex"));
        QCOMPARE(seen.text, QStringLiteral("broken"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }
};

int main(int argc, char** argv) {
    // Qt wants this attribute set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A plain QApplication would not do: the first test casts the running instance to
    // KorvexApplication.
    korvex::app::KorvexApplication app(argc, argv);
    TestKorvexApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestKorvexApplication.moc"
