#include "assets/PortFeeder.h"
#include "assets/AudioServerPort.h"
#include "assets/RealTime.h"
#include "assets/SoundLog.h"

#include <QDateTime>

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
    m_mixer.setWake([this] {
        if (m_resting.exchange(false)) {
            m_wokenAt.store(QDateTime::currentMSecsSinceEpoch());
            QMetaObject::invokeMethod(this, &PortFeeder::open, Qt::QueuedConnection);
        }
    });
    open();
}

PortFeeder::~PortFeeder()
{
    m_mixer.setWake({});
    if (m_port)
        m_port->close();
    m_mixer.setOutputOpen(false);
}

void PortFeeder::open()
{
    m_retry.stop();
    m_resting.store(false);
    if (!m_port)
        return;
    // Back down, one step at a time, when it has not run dry for a long while.
    if (m_target > frames(kBufferMilliseconds) && m_lastDry.isValid() && m_lastDry.elapsed() >= m_timing.shrinkAfterMilliseconds) {
        m_target = std::max(frames(kBufferMilliseconds), m_target / 2);
        m_lastDry.restart();
        qCDebug(lcSound) << "output holds" << m_target * 1000 / SoundMixer::kRate << "ms";
    }
    if (!m_port->open(int(m_target))) {
        lose();
        return;
    }
    if (m_lost)
        qCDebug(lcSound) << "output back";
    m_lost = false;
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
    m_port->close();
    m_mixer.outputLost();
    m_wokenAt.store(0);  // the sound that woke it is dropped, not written late
    if (!m_lost)
        qCDebug(lcSound) << "output lost";
    m_lost = true;
    m_retry.start(m_retryAfter);
    m_retryAfter = std::min(m_retryAfter * 2, m_timing.longestRetryMilliseconds);
}

void PortFeeder::feed()
{
    // Nothing is held before the first write (and the audio server may take a while to
    // say so: not asked).
    qint64 held = m_wrote ? m_port->held() : 0;
    if (held < 0) {
        lose();
        return;
    }
    // Dry: nothing left, or held up for longer than what was left lasts.
    if (m_wrote && (held == 0 || frames(int(m_sinceFeed.elapsed())) > m_heldAtFeed + frames(5))) {
        m_lastDry.restart();
        if (m_target < frames(kLongestBufferMilliseconds)) {
            m_target = std::min(frames(kLongestBufferMilliseconds), m_target * 2);
            qCDebug(lcSound) << "output ran dry: it holds" << m_target * 1000 / SoundMixer::kRate << "ms from now on";
            if (!m_port->open(int(m_target))) {
                lose();
                return;
            }
            held = 0;
            m_wrote = false;
        }
    }
    m_mixer.outputHolds(held);
    // Half at first: the audio server takes less than the whole length before it has started
    // playing, and a write it cannot take waits.
    if (const qint64 wanted = m_wrote ? m_target - held : m_target / 2; wanted > 0) {
        m_piece.resize(std::size_t(wanted));
        m_mixer.mix(m_piece.data(), wanted);
        if (!m_port->write(m_piece.data(), wanted)) {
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
    m_port->close();
    qCDebug(lcSound) << "output resting";
    m_resting.store(true);
    // A play that came in between did not know it had to wake the output.
    if (!m_mixer.quiet() && m_resting.exchange(false))
        open();
}

} // namespace assets
