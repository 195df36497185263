/*
 * Keeps a mutex-guarded flag that is opened once and closed from both aboutToQuit and the
 * application's post routine. deliver reads the flag under that same lock while it queues work on
 * the application object, so nothing is queued once close has run.
 */
#include "platform/Delivery.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <mutex>

namespace delivery {

namespace {

std::mutex g_lock;  // guards g_open
bool g_open = false;
std::atomic<bool> g_leaving{false};

void close()
{
    g_leaving.store(true);
    const std::lock_guard<std::mutex> locked(g_lock);
    g_open = false;
}

} // namespace

void open()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // Both hooks are used so the way back also closes when the event loop never ran.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, close);
    qAddPostRoutine(close);
    const std::lock_guard<std::mutex> locked(g_lock);
    g_open = true;
}

void deliver(std::function<void()> done)
{
    const std::lock_guard<std::mutex> locked(g_lock);
    if (!g_open || !QCoreApplication::instance())
        return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(done), Qt::QueuedConnection);
}

bool leaving() { return g_leaving.load(); }

} // namespace delivery
