#pragma once
// Shared by the start-up benchmark's two windows: notices when a set of widgets has painted for
// the first time, then prints the moment (steady clock, nanoseconds) and, a little later, the
// process's memory, and ends the process.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

class FirstPaintProbe : public QObject {
public:
    // counts: whether a painted widget is one of those waited for; needed: how many there are.
    FirstPaintProbe(std::function<bool(QWidget *)> counts, int needed)
        : m_counts(std::move(counts)), m_needed(needed)
    {
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (m_counts(widget)) {
                m_painted.insert(widget);
                if (m_painted.size() >= m_needed) {
                    m_done = true;
                    // Once this paint (and the rest of its pass) has been handled.
                    QTimer::singleShot(0, [] { reportPainted(); });
                }
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    static void reportPainted()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("painted_ns %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        // Memory once the start-up has settled.
        QTimer::singleShot(300, [] {
            QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
            long long rss = -1, pss = -1;
            if (rollup.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : rollup.readAll().split('\n')) {
                    const QList<QByteArray> parts = line.simplified().split(' ');
                    if (parts.size() >= 2 && parts[0] == "Rss:")
                        rss = parts[1].toLongLong();
                    else if (parts.size() >= 2 && parts[0] == "Pss:")
                        pss = parts[1].toLongLong();
                }
            }
            std::printf("rss_kb %lld\npss_kb %lld\n", rss, pss);
            std::fflush(stdout);
            std::_Exit(0);
        });
    }

    std::function<bool(QWidget *)> m_counts;
    int m_needed;
    QSet<QWidget *> m_painted;
    bool m_done = false;
};
