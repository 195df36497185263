#include "assets/PortFeeder.h"
#include "assets/AudioServerPort.h"
#include "assets/RealTime.h"
#include "assets/SoundLog.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace assets {

PortFeeder::PortFeeder(SoundMixer &mixer, const MakePort &makePort, const Timing &timing)
    : m_mixer(mixer), m_port(makePort ? makePort() : audioServerPort()), m_timing(timing),
      m_retryAfter(timing.firstRetryMilliseconds)
{
    askForRealTime(gettid());
    m_feed.setTimerType(Qt::PreciseTimer);
    m_feed.setInterval(m_timing.feedMilliseconds);
    connect(&m_feed, &QTimer::timeout, this, &PortFeeder::feed);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &PortFeeder::open);
    m_mixer.setLatestStart(kLatestStartMilliseconds);
    m_mixer.setWake([this] {
        const bool resting = m_resting.exchange(false);
        if (resting)
            m_wokenAt.store(QDateTime::currentMSecsSinceEpoch());
        if (resting || m_waitingForPort.exchange(false))
            QMetaObject::invokeMethod(this, &PortFeeder::open, Qt::QueuedConnection);
    });
    open();
}

PortFeeder::~PortFeeder()
{
    m_mixer.setWake({});
    m_mixer.setLatestStart(0);
    if (m_port)
        m_port->close(waitDeadline());
    m_mixer.setOutputOpen(false);
}

QDeadlineTimer PortFeeder::waitDeadline() const
{
    return QDeadlineTimer(std::max<qint64>(kShortestWaitMilliseconds, kWaitLengths * m_target * 1000 / SoundMixer::kRate));
}

void PortFeeder::open()
{
    m_retry.stop();
    m_resting.store(false);
    m_waitingForPort.store(false);
    if (!m_port)
        return;
    m_target = settledLength();
    if (!m_port->open(int(m_target), m_portOpen ? waitDeadline() : QDeadlineTimer(m_timing.connectMilliseconds))) {
        lose();
        return;
    }
    if (m_lost)
        qCDebug(lcSound) << "output back";
    m_lost = false;
    m_portOpen = true;
    m_hadPort = true;
    watch(false);
    m_retryAfter = m_timing.firstRetryMilliseconds;
    m_mixer.setOutputOpen(true);
    m_wrote = false;
    m_quietSince.invalidate();
    m_feed.start();
    feed();
    if (const qint64 woken = m_wokenAt.exchange(0))
        qCDebug(lcSound) << "output awake, the sound written" << QDateTime::currentMSecsSinceEpoch() - woken << "ms after it was played";
}

void PortFeeder::lose()
{
    m_feed.stop();
    if (m_portOpen)
        m_port->close(waitDeadline());
    m_portOpen = false;
    m_mixer.outputLost(m_hadPort);
    m_wokenAt.store(0);  // the sound that woke it is dropped, not written late
    if (!m_lost) {
        qCDebug(lcSound) << "output lost";
        m_lostFor.start();
    }
    m_lost = true;
    m_retry.start(m_retryAfter);
    // Short pauses while a server that was playing may be restarting; then seldom: there may be
    // none. A server never found at all is looked for seldom from the start (a play, or its
    // socket's folder changing, has it looked for at once).
    const bool quick = m_hadPort && m_lostFor.elapsed() < m_timing.quickForMilliseconds;
    const int longest = quick ? m_timing.quickRetryMilliseconds : m_timing.longestRetryMilliseconds;
    m_retryAfter = m_hadPort ? std::max(m_retryAfter, std::min(m_retryAfter * 2, longest)) : longest;
    watch(true);
    m_waitingForPort.store(true);
}

void PortFeeder::watch(bool lost)
{
    QString folder;
    if (lost) {
        const QStringList places = m_port->comesBackIn();
        const auto there = std::find_if(places.begin(), places.end(), [](const QString &f) { return QFileInfo(f).isDir(); });
        if (there != places.end())
            folder = *there;
    }
    if (folder == m_watched)
        return;
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &PortFeeder::comingBack);
    }
    if (!m_watched.isEmpty())
        m_watcher->removePath(m_watched);
    m_watched = folder;
    if (!folder.isEmpty() && !m_watcher->addPath(folder))
        m_watched.clear();
}

void PortFeeder::comingBack()
{
    if (!m_lost || !m_retry.isActive())
        return;
    m_retryAfter = m_timing.firstRetryMilliseconds;
    if (m_retry.remainingTime() > m_timing.afterChangeMilliseconds)
        m_retry.start(m_timing.afterChangeMilliseconds);
}

qint64 PortFeeder::settledLength()
{
    if (m_target <= frames(kBufferMilliseconds) || !m_lastDry.isValid() || m_lastDry.elapsed() < m_timing.shrinkAfterMilliseconds)
        return m_target;
    m_lastDry.restart();
    const qint64 less = std::max(frames(kBufferMilliseconds), m_target / 2);
    qCDebug(lcSound) << "output holds" << less * 1000 / SoundMixer::kRate << "ms";
    return less;
}

bool PortFeeder::resize(qint64 target)
{
    m_target = target;
    if (m_port->open(int(m_target), waitDeadline()))
        return true;
    lose();
    return false;
}

void PortFeeder::feed()
{
    // Nothing is held before the first write (and the audio server may take a while to
    // say so: not asked).
    qint64 held = m_wrote ? m_port->held(waitDeadline()) : 0;
    if (held < 0) {
        lose();
        return;
    }
    // Dry: nothing left, or held up for longer than what was left lasts. The port takes the
    // longer length in place and is filled to it at once: one silence, and no more.
    if (m_wrote && (held == 0 || frames(int(m_sinceFeed.elapsed())) > m_heldAtFeed + frames(5))) {
        m_lastDry.restart();
        if (m_target < frames(kLongestBufferMilliseconds)) {
            qCDebug(lcSound) << "output ran dry: it holds" << std::min(frames(kLongestBufferMilliseconds), m_target * 2) * 1000 / SoundMixer::kRate
                             << "ms from now on";
            if (!resize(std::min(frames(kLongestBufferMilliseconds), m_target * 2)))
                return;
        }
    } else if (m_wrote) {
        // After a while without running dry it plays on with less.
        if (const qint64 settled = settledLength(); settled != m_target && !resize(settled))
            return;
    }
    m_mixer.outputHolds(held);
    // Half at first: the audio server takes less than the whole length before it has started
    // playing, and a write it cannot take waits.
    if (const qint64 wanted = m_wrote ? m_target - held : m_target / 2; wanted > 0) {
        m_piece.resize(std::size_t(wanted));
        m_mixer.mix(m_piece.data(), wanted);
        if (!m_port->write(m_piece.data(), wanted, waitDeadline())) {
            lose();
            return;
        }
        held += wanted;
        m_wrote = true;
    }
    m_heldAtFeed = held;
    m_sinceFeed.start();

    if (!m_mixer.quiet()) {
        m_quietSince.invalidate();
    } else if (!m_quietSince.isValid()) {
        m_quietSince.start();
    } else if (m_quietSince.elapsed() >= m_timing.restAfterMilliseconds) {
        rest();
    }
}

void PortFeeder::rest()
{
    m_feed.stop();
    m_port->close(waitDeadline());
    qCDebug(lcSound) << "output resting";
    m_resting.store(true);
    // A play that came in between did not know it had to wake the output.
    if (!m_mixer.quiet() && m_resting.exchange(false))
        open();
}

} // namespace assets
