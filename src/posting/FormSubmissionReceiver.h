// The object the page's form listener calls through the web channel. It
// lives in the program's own script world only, out of the page's scripts'
// reach; what it is handed is still page data and is read with care.
#pragma once

#include <QObject>
#include <QString>

namespace korvex::posting {

class FormSubmissionReceiver : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Called from the page with the listener's JSON text.
    Q_INVOKABLE void formSubmitted(const QString& message) { emit messageArrived(message); }

signals:
    void messageArrived(const QString& message);
};

}  // namespace korvex::posting
