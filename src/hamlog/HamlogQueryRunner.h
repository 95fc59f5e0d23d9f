// Runs the Hamlog queries off the window's thread: one worker on one thread
// of its own owns the transport and the Hamlog link and runs the queries one
// at a time, in the order they are asked for. The transport is used on that
// thread only, from its first request until it is released there, as the
// Win32 transport needs: its receiver window belongs to the thread that
// creates it and takes Hamlog's answers only while that thread waits in
// SendMessageTimeout; between queries the thread's event loop dispatches,
// and so drops, answers that come late.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "hamlog/HamlogTransport.h"
#include "hamlog/QueryAnswer.h"

namespace korvex::hamlog {

class HamlogQueryRunner : public QObject {
    Q_OBJECT

public:
    // `transport` may be empty: a query then finds no Hamlog.
    explicit HamlogQueryRunner(std::shared_ptr<HamlogTransport> transport, QObject* parent = nullptr);
    // Interrupts the transport, so that a query still running gives up at
    // once, then stops and joins the thread; the transport is released there.
    ~HamlogQueryRunner() override;
    HamlogQueryRunner(const HamlogQueryRunner&) = delete;
    HamlogQueryRunner& operator=(const HamlogQueryRunner&) = delete;

    // Queues a query and returns its number, which its answer carries.
    quint64 ask();
    // Queues the transport's warm-up (HamlogTransport::WarmUp) on the Hamlog
    // thread. A query asked while it runs waits for it, and so finds the
    // bridge it started instead of starting another.
    void warmUp();
    // The queries asked for after this call use `transport`.
    void setTransport(std::shared_ptr<HamlogTransport> transport);

signals:
    // On this object's thread, once for every query, in the order asked. A
    // query that an error ended has an empty answer and the error's text.
    void answered(quint64 number, const korvex::hamlog::QueryAnswer& answer, const QString& error);
    // On this object's thread, once the warm-up asked for has ended (whether
    // or not the bridge could start).
    void warmedUp();

private:
    class Worker;

    QThread thread_;
    Worker* worker_;  // lives on thread_ and is deleted there when it finishes
    quint64 asked_ = 0;
};

}  // namespace korvex::hamlog
