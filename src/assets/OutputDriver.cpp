#include "assets/OutputDriver.h"
#include "assets/SoundLog.h"

#include <algorithm>
#include <cmath>

namespace assets {

OutputDriver::OutputDriver(SoundMixer &mixer, OutputPort &port, const Timing &timing)
    : m_mixer(mixer), m_port(port), m_timing(timing), m_retryAfter(timing.firstRetryMilliseconds)
{
    m_mixer.setLatestStart(kLatestStartMilliseconds, [&port] { return port.now(); });
    m_port.setEvents(this);
    m_mixer.setWake([&port] { port.wake(); });
    m_port.wake();  // connects, on the loop's thread
}

OutputDriver::~OutputDriver()
{
    m_mixer.setWake({});
    m_mixer.setLatestStart(0, {});
    m_mixer.setOutputOpen(false);
}

qint64 OutputDriver::waitMilliseconds() const
{
    return kSlowServerMilliseconds + qint64(milliseconds(m_length));
}

void OutputDriver::woken()
{
    switch (m_state) {
    case State::Starting:
        connectNow();
        break;
    case State::Lost:
        // Someone wants to play: no need to wait for the next try.
        if (m_retryAt >= 0)
            connectNow();
        break;
    case State::Resting:
        if (!m_mixer.quiet())
            wakeUp();
        break;
    case State::Connecting:
    case State::Playing:
        break;
    }
}

void OutputDriver::connectNow()
{
    m_retryAt = -1;
    m_state = State::Connecting;
    if (!m_port.connect(m_length)) {
        lose("no server to connect to", false);
        return;
    }
    m_connectBy = m_port.now() + m_timing.connectMilliseconds;
    schedule();
}

void OutputDriver::ready()
{
    if (m_state != State::Connecting)
        return;
    m_connectBy = -1;
    m_state = State::Resting;
    if (m_reportedLost)
        qCDebug(lcSound) << "output back";
    m_reportedLost = false;
    m_hadServer = true;
    m_retryAfter = m_timing.firstRetryMilliseconds;
    m_port.watchForReturn(false);
    m_mixer.setOutputOpen(true);
    // Plays taken while the server was looked for wait to be heard.
    if (!m_mixer.quiet())
        wakeUp();
    schedule();
}

void OutputDriver::wakeUp()
{
    settle(true);
    m_wokenAt = m_written;
    m_lastDryAt = -1;
    // What the paused stream lacks is written before it goes on: the sound is the first thing
    // the server plays.
    const qint64 wanted = m_port.writable();
    feed(wanted > 0 ? wanted : m_length);
    m_port.pause(false);
    m_state = State::Playing;
    m_lastRequest = -1;
    m_quietSince = -1;
    m_watchAt = m_port.now() + kStartMilliseconds;
    m_confirming = false;
    qCDebug(lcSound) << "output awake";
    schedule();
}

void OutputDriver::requested(qint64 count)
{
    if (m_state != State::Playing)
        return;  // a paused stream is written when it wakes
    const qint64 now = m_port.now();
    const bool sounding = m_mixer.playing();
    if (sounding && m_lastRequest >= 0 && now - m_lastRequest > kLateMilliseconds)
        qCDebug(lcSound) << "the server asked for sound" << now - m_lastRequest << "ms after it last asked";
    m_lastRequest = now;
    m_watchAt = now + waitMilliseconds();
    m_confirming = false;
    settle(false);
    feed(count);
    if (!m_mixer.quiet()) {
        m_quietSince = -1;
    } else if (m_quietSince < 0) {
        m_quietSince = now;
    } else if (now - m_quietSince >= m_timing.restAfterMilliseconds) {
        rest();
        return;
    }
    schedule();
}

void OutputDriver::feed(qint64 count)
{
    if (count <= 0)
        return;
    // Told first: a mixer not told what the output holds takes what it mixes as heard at once.
    m_mixer.outputHolds(m_port.held());
    m_piece.resize(std::size_t(count));
    m_mixer.mix(m_piece.data(), count);
    m_port.write(m_piece.data(), count);
    m_mixer.outputHolds(m_port.held());
    for (qint64 i = std::max<qint64>(0, count - kKeptFrames); i < count; ++i)
        m_kept[std::size_t((m_written + i) % kKeptFrames)] = m_piece[std::size_t(i)];
    m_written += count;
    if (!m_dry.empty())
        tellRanDry(false);
}

double OutputDriver::level(qint64 from, qint64 to) const
{
    if (to <= from)
        return 0;
    double sum = 0;
    for (qint64 f = std::max({from, m_wokenAt, m_written - kKeptFrames}); f < std::min(to, m_written); ++f) {
        const double v = m_kept[std::size_t(f % kKeptFrames)];
        sum += v * v;
    }
    return std::sqrt(sum / double(to - from));
}

void OutputDriver::tellRanDry(bool all)
{
    const qint64 edge = frames(kEdgeMilliseconds);
    const auto due = std::stable_partition(m_dry.begin(), m_dry.end(), [&](const Dry &d) { return !all && d.at + edge > m_written; });
    for (auto d = due; d != m_dry.end(); ++d) {
        if (level(d->at - edge, d->at) >= kHeardLevel && level(d->at, d->at + edge) >= kHeardLevel)
            qCDebug(lcSound) << "output ran dry: it holds" << d->holds << "ms from now on";
        else
            qCDebug(lcSound) << "output ran dry in silence: it holds" << d->holds << "ms from now on";
    }
    m_dry.erase(due, m_dry.end());
}

void OutputDriver::underflow()
{
    if (m_state != State::Playing)
        return;
    if (m_length < frames(kLongestBufferMilliseconds))
        setLength(frames(m_length < frames(kMiddleBufferMilliseconds) ? kMiddleBufferMilliseconds : kLongestBufferMilliseconds));
    m_lastChange = m_port.now();
    // The silence cuts into a sound when what the server played last and what it plays next
    // are both heard: told once what follows the place it ran dry is written. Where that
    // place is not known, it is taken as all that was written.
    const qint64 after = m_port.writtenAfterDry();
    const qint64 at = after >= 0 ? std::max(m_wokenAt, m_written - after) : m_written;
    if (at != m_lastDryAt)  // the same place told again is the same underrun
        m_dry.push_back({at, milliseconds(m_length)});
    m_lastDryAt = at;
    tellRanDry(false);
}

void OutputDriver::settle(bool allDue)
{
    const qint64 now = m_port.now();
    qint64 length = m_length;
    while (length > frames(kBufferMilliseconds) && now - m_lastChange >= m_timing.shrinkStepMilliseconds) {
        length = frames(length > frames(kMiddleBufferMilliseconds) ? kMiddleBufferMilliseconds : kBufferMilliseconds);
        if (!allDue) {
            m_lastChange = now;
            break;
        }
        m_lastChange += m_timing.shrinkStepMilliseconds;
    }
    if (length == m_length)
        return;
    setLength(length);
    qCDebug(lcSound) << "output holds" << milliseconds(m_length) << "ms";
}

void OutputDriver::setLength(qint64 count)
{
    m_length = count;
    m_port.setLength(count);
}

void OutputDriver::rest()
{
    tellRanDry(true);
    m_port.pause(true);
    m_state = State::Resting;
    m_watchAt = -1;
    m_lastRequest = -1;
    m_quietSince = -1;
    qCDebug(lcSound) << "output resting";
    schedule();
}

void OutputDriver::lost()
{
    if (m_state == State::Connecting || m_state == State::Resting || m_state == State::Playing)
        lose("the connection went", false);
}

void OutputDriver::lose(const char *why, bool hung)
{
    const qint64 now = m_port.now();
    tellRanDry(true);
    m_port.disconnect();
    m_state = State::Lost;
    // A server coming back (a restart, or going on after it was stopped) catches up with its
    // own clock at first: the stream that follows holds more, and comes down as usual.
    if (m_length < frames(kMiddleBufferMilliseconds))
        m_length = frames(kMiddleBufferMilliseconds);
    m_lastChange = now;
    m_connectBy = -1;
    m_watchAt = -1;
    m_lastRequest = -1;
    m_quietSince = -1;
    m_mixer.outputLost(m_hadServer);
    qCDebug(lcSound) << "audio server:" << why;
    if (!m_reportedLost) {
        qCDebug(lcSound) << "output lost";
        m_reportedLost = true;
        m_lostSince = now;
    }
    // Short pauses while a server that was playing may be restarting; then seldom: there may be
    // none. A server never found at all is looked for seldom from the start (a play, or its
    // socket's folder changing, has it looked for at once). One that hung while it may come
    // back is asked again at once: it answers the moment it goes on.
    const bool quick = m_hadServer && now - m_lostSince < m_timing.quickForMilliseconds;
    if (hung && quick) {
        m_retryAt = now;
    } else if (!m_hadServer) {
        m_retryAt = now + m_timing.longestRetryMilliseconds;
    } else {
        m_retryAt = now + m_retryAfter;
        const int longest = quick ? m_timing.quickRetryMilliseconds : m_timing.longestRetryMilliseconds;
        m_retryAfter = std::max(m_retryAfter, std::min(m_retryAfter * 2, longest));
    }
    m_port.watchForReturn(true);
    schedule();
}

void OutputDriver::comingBack()
{
    if (m_state != State::Lost || m_retryAt < 0)
        return;
    m_retryAfter = m_timing.firstRetryMilliseconds;
    m_retryAt = std::min(m_retryAt, m_port.now() + m_timing.afterChangeMilliseconds);
    schedule();
}

void OutputDriver::timeUp()
{
    const qint64 now = m_port.now();
    if (m_state == State::Connecting && m_connectBy >= 0 && now >= m_connectBy) {
        lose("no answer to connecting", true);
        return;
    }
    if (m_state == State::Lost && m_retryAt >= 0 && now >= m_retryAt) {
        connectNow();
        return;
    }
    if (m_state == State::Playing && m_watchAt >= 0 && now >= m_watchAt) {
        if (m_mixer.quiet()) {
            rest();
        } else if (!m_confirming) {
            // The loop itself may have been held up: a request that came meanwhile is told
            // after this time. The server is given one more look.
            m_confirming = true;
            m_watchAt = now + kConfirmMilliseconds;
            schedule();
        } else {
            qCDebug(lcSound) << "the server asked for nothing in" << now - (m_lastRequest >= 0 ? m_lastRequest : now - kStartMilliseconds) << "ms";
            lose("no request from the server", true);
        }
        return;
    }
    schedule();
}

void OutputDriver::schedule()
{
    qint64 at = -1;
    switch (m_state) {
    case State::Lost: at = m_retryAt; break;
    case State::Connecting: at = m_connectBy; break;
    case State::Playing: at = m_watchAt; break;
    case State::Starting:
    case State::Resting: break;
    }
    if (at < 0)
        m_port.stopTimer();
    else
        m_port.startTimer(at);
}

} // namespace assets
