#include "assets/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assets {

namespace {

// How fast the mix comes back up after a loud sum: by 1/e every 50 ms.
const double kReleaseFactor = std::exp(-1.0 / (0.05 * SoundMixer::kRate));
// The gain of the effects while speech plays, and how much it moves each frame as it glides.
const double kDucked = std::pow(10.0, SoundMixer::kDuckDecibels / 20.0);
const double kDuckStep = (1.0 - kDucked) / SoundMixer::kDuckRampFrames;

} // namespace

SoundMixer::SoundMixer() = default;

SoundMixer::Limiter::Limiter() { m_needed.reserve(kLookAheadFrames + 1); }

bool SoundMixer::play(const Samples &samples, Kind kind, Heard heard)
{
    if (!samples || samples->empty())
        return false;
    Heard restarted;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        // Asked under the lock: a voice added after the output was lost, or after the closing
        // fade, would wait for a read that never comes, and never be told over.
        if (m_refusing.load() || m_lost.load())
            return false;
        const qint64 now = m_clock ? m_clock() : 0;
        auto same = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice &v) { return v.samples == samples; });
        if (same != m_voices.end()) {
            restarted = std::move(same->heard);
            *same = Voice{samples, 0, -1, kind, std::move(heard), now};
        } else {
            m_voices.push_back({samples, 0, -1, kind, std::move(heard), now});
        }
    }
    callWake();
    if (restarted)
        restarted();
    return true;
}

void SoundMixer::stop(const Samples &samples)
{
    std::lock_guard<std::mutex> locked(m_lock);
    for (Voice &voice : m_voices)
        if (voice.samples == samples && voice.fadeLeft < 0)
            voice.fadeLeft = kFadeFrames;
}

bool SoundMixer::isPlaying(const Samples &samples) const
{
    std::lock_guard<std::mutex> locked(m_lock);
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice &v) { return v.samples == samples && v.fadeLeft < 0; });
}

void SoundMixer::fadeOut() { m_refusing.store(true); }

void SoundMixer::setOutputOpen(bool open)
{
    m_lost.store(false);
    m_lookedFor.store(false);
    m_outputOpen.store(open);
    if (!open) {
        m_outputSaysHeld.store(false);
        dropAll();
    }
}

void SoundMixer::outputLost(bool mayComeBack)
{
    m_mayComeBack.store(mayComeBack);
    m_lookedFor.store(false);
    m_lost.store(true);
    m_outputOpen.store(false);
    m_outputSaysHeld.store(false);
    dropAll();
}

void SoundMixer::outputHolds(qint64 frames)
{
    m_outputSaysHeld.store(true);
    std::vector<Heard> due;
    takeDue(m_mixed - std::max<qint64>(0, frames), due);
    for (Heard &heard : due)
        heard();
}

bool SoundMixer::quiet() const
{
    std::lock_guard<std::mutex> locked(m_lock);
    return m_voices.empty() && m_pending.empty();
}

bool SoundMixer::playing() const
{
    std::lock_guard<std::mutex> locked(m_lock);
    return !m_voices.empty();
}

void SoundMixer::setWake(std::function<void()> wake)
{
    std::lock_guard<std::mutex> locked(m_wakeLock);
    m_wake = std::move(wake);
    m_hasWake.store(bool(m_wake));
}

void SoundMixer::callWake()
{
    std::lock_guard<std::mutex> locked(m_wakeLock);
    if (m_wake)
        m_wake();
}

bool SoundMixer::wanted()
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        if (m_lost.load() && m_hasWake.load()) {
            wake = true;
            // Plays wait for it from now on; whether it is back or lost again settles them.
            if (m_mayComeBack.load()) {
                m_lost.store(false);
                m_lookedFor.store(true);
            }
        }
    }
    if (wake)
        callWake();
    return m_lookedFor.load();
}

void SoundMixer::takeDue(qint64 frame, std::vector<Heard> &due)
{
    std::lock_guard<std::mutex> locked(m_lock);
    const auto later = std::stable_partition(m_pending.begin(), m_pending.end(),
                                             [frame](const auto &p) { return frame >= 0 && p.first > frame; });
    for (auto p = later; p != m_pending.end(); ++p)
        due.push_back(std::move(p->second));
    m_pending.erase(later, m_pending.end());
}

void SoundMixer::dropAll()
{
    std::vector<Heard> dropped;
    {
        std::lock_guard<std::mutex> locked(m_lock);
        for (Voice &voice : m_voices)
            if (voice.heard)
                dropped.push_back(std::move(voice.heard));
        m_voices.clear();
    }
    takeDue(-1, dropped);
    // What the limiter still holds of them would be the first thing heard when the output
    // comes back.
    m_limiter = Limiter();
    m_duck = 1.0;
    for (Heard &heard : dropped)
        heard();
}

void SoundMixer::setLatestStart(int milliseconds, Clock clock)
{
    std::lock_guard<std::mutex> locked(m_lock);
    m_latestStart = clock ? milliseconds : 0;
    m_clock = std::move(clock);
}

void SoundMixer::dropLate(std::vector<Heard> &late)
{
    if (m_latestStart <= 0)
        return;
    const qint64 tooOld = m_clock() - m_latestStart;
    const auto kept = std::stable_partition(m_voices.begin(), m_voices.end(),
                                            [&](const Voice &v) { return v.position > 0 || v.played >= tooOld; });
    for (auto v = kept; v != m_voices.end(); ++v)
        if (v->heard)
            late.push_back(std::move(v->heard));
    m_voices.erase(kept, m_voices.end());
}

void SoundMixer::mixVoices(std::vector<double> &mix)
{
    m_effects.assign(mix.size(), 0.0);
    std::size_t speaking = 0;  // frames of this read that speech plays in
    std::lock_guard<std::mutex> locked(m_lock);
    dropLate(m_ended);
    for (Voice &voice : m_voices) {
        std::vector<double> &into = voice.kind == Kind::Speech ? mix : m_effects;
        const std::vector<qint16> &s = *voice.samples;
        std::size_t n = std::min(mix.size(), s.size() - voice.position);
        if (voice.fadeLeft < 0) {
            for (std::size_t i = 0; i < n; ++i)
                into[i] += s[voice.position + i];
        } else {
            n = std::min<std::size_t>(n, std::size_t(voice.fadeLeft));
            for (std::size_t i = 0; i < n; ++i)
                into[i] += s[voice.position + i] * double(voice.fadeLeft - int(i)) / kFadeFrames;
            voice.fadeLeft -= int(n);
        }
        voice.position += n;
        if (voice.kind == Kind::Speech)
            speaking = std::max(speaking, n);
        if ((voice.position >= s.size() || voice.fadeLeft == 0) && voice.heard)
            m_pending.emplace_back(m_mixed + qint64(n) + kDelayFrames, std::move(voice.heard));
    }
    const auto over = std::stable_partition(m_voices.begin(), m_voices.end(), [](const Voice &v) {
        return v.position < v.samples->size() && v.fadeLeft != 0;
    });
    m_voices.erase(over, m_voices.end());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        m_duck = i < speaking ? std::max(kDucked, m_duck - kDuckStep) : std::min(1.0, m_duck + kDuckStep);
        mix[i] += m_effects[i] * m_duck;
    }
}

// A look-ahead limiter. Each sample needs a gain that brings it down to the ceiling (1 when it is
// below). The gain applied to a sample is the mean, over kLookAheadFrames frames, of the
// smallest gain needed within the frames before each of them; every one of those frames has
// the sample in its window, so the mean never exceeds what the sample needs, and the gain
// glides down over the frames ahead of a loud sum instead of jumping. After it, the gain comes
// back up slowly, so a loud passage is not turned down and up at every wave.
double SoundMixer::Limiter::limit(double sample)
{
    constexpr double ceiling = kCeiling * 32768.0;
    const double magnitude = std::abs(sample);
    const double needed = magnitude > ceiling ? ceiling / magnitude : 1.0;
    while (!m_needed.empty() && m_needed.back().second >= needed)
        m_needed.pop_back();
    m_needed.emplace_back(m_frame, needed);
    if (m_needed.front().first + kLookAheadFrames <= m_frame)
        m_needed.erase(m_needed.begin());
    m_released = std::min(m_needed.front().second, 1.0 - (1.0 - m_released) * kReleaseFactor);

    const std::size_t slot = std::size_t(m_frame % kLookAheadFrames);
    const double old = m_gains[slot];
    m_gains[slot] = m_released;
    if (slot == 0)  // summed afresh now and then, so rounding never builds up
        m_gainSum = std::accumulate(m_gains.begin(), m_gains.end(), 0.0);
    else
        m_gainSum += m_released - old;
    m_delayed[slot] = sample;
    ++m_frame;
    return m_delayed[m_frame % kLookAheadFrames] * (m_gainSum / kLookAheadFrames);
}

void SoundMixer::mix(qint16 *frames, qint64 count)
{
    // Kept from piece to piece: no allocation on the stream's thread once it has run a while.
    m_mix.assign(std::size_t(count), 0.0);
    m_ended.clear();
    if (!m_refusing.load() || m_fadeDone < kFadeFrames)
        mixVoices(m_mix);
    for (qint64 i = 0; i < count; ++i) {
        double out = m_limiter.limit(m_mix[std::size_t(i)]);
        if (m_refusing.load()) {
            // Closing: down to silence in a straight line, then silence for good.
            if (m_fadeDone < kFadeFrames) {
                out *= double(kFadeFrames - m_fadeDone) / kFadeFrames;
                if (++m_fadeDone == kFadeFrames) {
                    std::lock_guard<std::mutex> locked(m_lock);
                    for (Voice &voice : m_voices)
                        if (voice.heard)
                            m_pending.emplace_back(m_mixed + i + 1, std::move(voice.heard));
                    m_voices.clear();
                }
            } else {
                out = 0;
                m_silentSinceFade.fetch_add(1);
            }
        }
        frames[i] = qint16(std::clamp<long>(std::lround(out), -32767, 32767));
    }
    m_mixed += count;
    // A reader that never says what it still holds hears what it mixes at once.
    if (!m_outputSaysHeld.load())
        takeDue(m_mixed, m_ended);
    for (Heard &heard : m_ended)
        heard();
    m_ended.clear();
}

qint64 playingMilliseconds(const SoundMixer::Samples &samples)
{
    if (!samples)
        return 0;
    return (qint64(samples->size()) * 1000 + SoundMixer::kRate - 1) / SoundMixer::kRate;
}

} // namespace assets
