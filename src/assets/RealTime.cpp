/*
 * Tries to give a thread round-robin real-time scheduling at priority 5, first directly with
 * sched_setscheduler, and when that is refused, by asking RealtimeKit on the system bus. Before
 * asking, it reads the daemon's highest allowed priority and its cap on real-time CPU time, and
 * lowers the process's RLIMIT_RTTIME to that cap. Any failure along the way returns quietly.
 */
#include "assets/RealTime.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <algorithm>

#include <sched.h>
#include <sys/resource.h>

namespace assets {

void askForRealTime(pid_t thread)
{
    constexpr int kPriority = 5;
    sched_param param{};
    param.sched_priority = kPriority;
    // SCHED_RESET_ON_FORK keeps child processes from inheriting the real-time policy.
    if (sched_setscheduler(thread, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    const QString service = QStringLiteral("org.freedesktop.RealtimeKit1");
    const QString path = QStringLiteral("/org/freedesktop/RealtimeKit1");
    const auto property = [&](const char *name) -> QVariant {
        QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << service << QString::fromLatin1(name);
        // Each call blocks for at most 500 ms; a failed or empty reply gives an invalid QVariant,
        // which the check below turns away.
        const QDBusMessage reply = bus.call(get, QDBus::Block, 500);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    };
    const QVariant maxPriority = property("MaxRealtimePriority");
    const QVariant maxTime = property("RTTimeUSecMax");
    if (!maxPriority.isValid() || !maxTime.isValid() || maxPriority.toInt() < 1)
        return;
    // RealtimeKit grants it only to a process that a runaway real-time thread cannot hang.
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0)
        return;
    const rlim_t most = rlim_t(maxTime.toLongLong());
    // For example, with a cap of 200000 µs and an unlimited hard limit, both the soft and the hard
    // limit become 200000.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > most) {
        limit.rlim_cur = limit.rlim_max = most;
        if (setrlimit(RLIMIT_RTTIME, &limit) != 0)
            return;
    }
    QDBusMessage make = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("MakeThreadRealtime"));
    // The priority asked for is kPriority unless the daemon allows less: a maximum of 3 asks for
    // 3.
    make << quint64(thread) << quint32(std::min(kPriority, maxPriority.toInt()));
    bus.call(make, QDBus::Block, 500);
}

} // namespace assets
