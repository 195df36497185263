#include "platform/FliteSpeechEngine.h"

#include "assets/SoundStream.h"
#include "assets/WaveFile.h"
#include "platform/SpeakableText.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

extern "C" {
#include <flite/flite.h>
}

Q_LOGGING_CATEGORY(lcSpeech, "quillgrove.speech", QtWarningMsg)

namespace {

// The voice Qt's flite engine speaks with by default here, at the pitch and rate it gives it, so
// the game sounds as it did.
constexpr char kVoiceLibrary[] = "flite_cmu_us_awb";
constexpr int kVoiceLibraryVersion = 1;
constexpr int kFliteLibraryVersion = 1;
constexpr char kRegisterVoice[] = "register_cmu_us_awb";
constexpr float kPitchHertz = 180.0f;
constexpr float kDurationStretch = 1.0f;

// Set once loading the game's voice has failed: no engine is made for it again.
std::atomic<bool> g_voiceMissing = false;

// The synthesizer and its voice are opened at the first text, not at start-up: their tables are
// megabytes, and loading them costs start-up time, that a game played without speech never needs.
// They are opened by the synthesis thread (from some ten milliseconds to a few hundred on a busy
// machine), never by the window's.
struct GameVoice {
    std::mutex lock;  // flite speaks one text at a time with a voice
    cst_voice *voice = nullptr;
    cst_wave *(*textToWave)(const char *text, cst_voice *voice) = nullptr;
    void (*deleteWave)(cst_wave *wave) = nullptr;

    GameVoice()
    {
        QElapsedTimer loading;
        loading.start();
        load();
        if (voice) {
            qCDebug(lcSpeech) << "voice loaded in" << loading.elapsed() << "ms";
        } else {
            g_voiceMissing = true;
            qCWarning(lcSpeech) << "the game's voice cannot be loaded (flite and" << kVoiceLibrary << ")";
        }
    }

    void load()
    {
        // Both libraries stay loaded for the rest of the run: the voice lives in them.
        QLibrary flite(QStringLiteral("flite"), kFliteLibraryVersion);
        QLibrary library(QString::fromLatin1(kVoiceLibrary), kVoiceLibraryVersion);
        using Init = int (*)();
        using SetFloat = void (*)(cst_features *, const char *, float);
        using Register = cst_voice *(*)(const char *);
        const auto init = reinterpret_cast<Init>(flite.resolve("flite_init"));
        const auto setFloat = reinterpret_cast<SetFloat>(flite.resolve("feat_set_float"));
        textToWave = reinterpret_cast<decltype(textToWave)>(flite.resolve("flite_text_to_wave"));
        deleteWave = reinterpret_cast<decltype(deleteWave)>(flite.resolve("delete_wave"));
        const auto registerVoice = reinterpret_cast<Register>(library.resolve(kRegisterVoice));
        if (!init || !setFloat || !textToWave || !deleteWave || !registerVoice)
            return;
        init();
        voice = registerVoice(nullptr);
        if (!voice)
            return;
        setFloat(voice->features, "int_f0_target_mean", kPitchHertz);
        setFloat(voice->features, "duration_stretch", kDurationStretch);
    }
};

GameVoice &gameVoice()
{
    static GameVoice voice;  // made once, by whichever thread comes first
    return voice;
}

// A wave of flite's (16-bit samples) as the sound stream plays it.
assets::SoundMixer::Samples toStreamSamples(const cst_wave *wave)
{
    if (!wave || wave->num_samples <= 0 || wave->sample_rate <= 0 || wave->num_channels <= 0)
        return {};
    const int channels = wave->num_channels;
    return assets::toStreamRate(wave->num_samples, wave->sample_rate, [&](qint64 k) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += wave->samples[std::size_t(k) * std::size_t(channels) + std::size_t(c)];
        return sum / channels / 32768.0;
    });
}

// The samples without the near-silence flite puts before a text (a faint hiss that varies from
// one synthesis to the next), but for a short lead-in: the text is heard as soon as it is
// played. The voice begins with the first 10 ms whose level is above the hiss. Samples without
// any such stretch are kept as they are.
assets::SoundMixer::Samples withShortLeadIn(assets::SoundMixer::Samples samples)
{
    if (!samples)
        return samples;
    constexpr std::size_t window = assets::SoundMixer::kRate / 100;
    constexpr double threshold = double(FliteSpeechEngine::kNearSilence) * FliteSpeechEngine::kNearSilence * window;
    const std::vector<qint16> &s = *samples;
    std::size_t start = 0;
    for (; start + window <= s.size(); start += window) {
        double energy = 0;
        for (std::size_t i = start; i < start + window; ++i)
            energy += double(s[i]) * s[i];
        if (energy > threshold)
            break;
    }
    if (start + window > s.size())
        return samples;
    constexpr std::size_t kept = assets::SoundMixer::kRate * FliteSpeechEngine::kLeadInMilliseconds / 1000;
    if (start <= kept)
        return samples;
    return std::make_shared<const std::vector<qint16>>(s.begin() + std::ptrdiff_t(start - kept), s.end());
}

// What the game's voice says for the text it is handed; nothing when it cannot be loaded.
std::optional<assets::SoundMixer::Samples> sayInGameVoice(const QByteArray &said)
{
    GameVoice &game = gameVoice();
    if (!game.voice)
        return std::nullopt;
    if (said.trimmed().isEmpty())
        return assets::SoundMixer::Samples();
    assets::SoundMixer::Samples samples;
    {
        std::lock_guard<std::mutex> locked(game.lock);
        cst_wave *wave = game.textToWave(said.constData(), game.voice);
        samples = toStreamSamples(wave);
        game.deleteWave(wave);
    }
    return withShortLeadIn(std::move(samples));
}

} // namespace

struct FliteSpeechEngine::Inbox {
    std::mutex lock;
    FliteSpeechEngine *engine = nullptr;  // nullptr once the engine has gone

    // Runs news on the engine's thread, from its event loop; nothing once the engine has gone
    // (an engine that goes before it is delivered takes it along).
    void post(std::function<void(FliteSpeechEngine &)> news)
    {
        std::lock_guard<std::mutex> locked(lock);
        if (!engine)
            return;
        FliteSpeechEngine *to = engine;
        QMetaObject::invokeMethod(to, [to, news = std::move(news)] { news(*to); }, Qt::QueuedConnection);
    }
};

struct FliteSpeechEngine::Worker {
    struct Job {
        quint64 id;
        std::u16string text;  // the thread's own copy: it shares no buffer with the window's thread
    };
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Job> jobs;  // waiting, in turn
    bool closed = false;   // the engine has gone
    std::shared_ptr<Inbox> inbox;
    Voice voice;

    void run()
    {
        std::unique_lock<std::mutex> locked(lock);
        for (;;) {
            wake.wait(locked, [this] { return closed || !jobs.empty(); });
            if (closed)
                return;
            const Job job = std::move(jobs.front());
            jobs.pop_front();
            locked.unlock();
            const std::optional<Samples> samples = voice(speakableText(job.text));
            if (samples)
                inbox->post([id = job.id, samples = *samples](FliteSpeechEngine &engine) { engine.synthesized(id, samples); });
            else
                inbox->post([id = job.id](FliteSpeechEngine &engine) { engine.voiceMissing(id); });
            locked.lock();
        }
    }
};

std::unique_ptr<SpeechEngine> FliteSpeechEngine::create()
{
    if (g_voiceMissing)
        return nullptr;
    return create(&sayInGameVoice);
}

std::unique_ptr<SpeechEngine> FliteSpeechEngine::create(Voice voice)
{
    return std::unique_ptr<SpeechEngine>(new FliteSpeechEngine(std::move(voice)));
}

FliteSpeechEngine::FliteSpeechEngine(Voice voice) : m_voice(std::move(voice)), m_inbox(std::make_shared<Inbox>())
{
    m_inbox->engine = this;
    m_finished.setSingleShot(true);
    connect(&m_finished, &QTimer::timeout, this, &FliteSpeechEngine::finish);
}

FliteSpeechEngine::~FliteSpeechEngine()
{
    {
        std::lock_guard<std::mutex> locked(m_inbox->lock);
        m_inbox->engine = nullptr;
    }
    if (m_worker) {
        std::lock_guard<std::mutex> locked(m_worker->lock);
        m_worker->closed = true;
        m_worker->jobs.clear();
        m_worker->wake.notify_one();
    }
    cutOff();
}

assets::SoundMixer::Samples FliteSpeechEngine::synthesize(const QString &text)
{
    return sayInGameVoice(speakableText(text)).value_or(Samples());
}

quint64 FliteSpeechEngine::synthesizeLater(const QString &text, bool first)
{
    const quint64 job = ++m_jobs;
    if (!m_worker) {
        auto worker = std::make_shared<Worker>();
        worker->inbox = m_inbox;
        worker->voice = m_voice;
        try {
            std::thread([worker] { worker->run(); }).detach();
            m_worker = std::move(worker);
        } catch (const std::system_error &) {
            // No thread to be had: the text is done without a word, and the queue goes on.
            m_inbox->post([job](FliteSpeechEngine &engine) { engine.synthesized(job, {}); });
            return job;
        }
    }
    std::lock_guard<std::mutex> locked(m_worker->lock);
    // Texts cut off before their turn are not synthesized at all; the text being said and the
    // one prepared stay.
    std::erase_if(m_worker->jobs,
                  [this](const Worker::Job &j) { return j.id != m_waitingFor && j.id != m_prepared.job; });
    Worker::Job copy{job, text.toStdU16String()};
    if (first)
        m_worker->jobs.push_front(std::move(copy));
    else
        m_worker->jobs.push_back(std::move(copy));
    m_worker->wake.notify_one();
    return job;
}

void FliteSpeechEngine::say(const QString &text)
{
    const quint64 utterance = ++m_utterance;
    qCDebug(lcSpeech) << "say" << utterance << text << (m_state == QTextToSpeech::Speaking ? "(cuts one off)" : "")
                      << (m_prepared.job && m_prepared.text == text ? (m_prepared.made ? "(ready)" : "(under way)") : "");
    cutOff();
    m_waitingFor = 0;
    if (text.trimmed().isEmpty()) {
        setState(QTextToSpeech::Ready);
        return;
    }
    setState(QTextToSpeech::Speaking);
    if (m_prepared.job && m_prepared.text == text) {
        const Prepared prepared = std::exchange(m_prepared, {});
        if (prepared.made) {
            // Played from the event loop, as samples made by the worker are.
            m_inbox->post([utterance, samples = prepared.samples](FliteSpeechEngine &engine) {
                if (utterance == engine.m_utterance)
                    engine.play(samples);
            });
        } else {
            m_waitingFor = prepared.job;
        }
        return;
    }
    m_waitingFor = synthesizeLater(text, true);
}

void FliteSpeechEngine::prepare(const QString &text)
{
    if (text.trimmed().isEmpty() || (m_prepared.job && m_prepared.text == text))
        return;
    m_prepared = {};
    m_prepared.text = text;
    m_prepared.job = synthesizeLater(text, false);
}

void FliteSpeechEngine::stop()
{
    ++m_utterance;  // a text still being synthesized is dropped when it arrives
    m_waitingFor = 0;
    m_prepared = {};
    if (m_worker) {
        std::lock_guard<std::mutex> locked(m_worker->lock);
        m_worker->jobs.clear();
    }
    cutOff();
    setState(QTextToSpeech::Ready);
}

void FliteSpeechEngine::synthesized(quint64 job, const assets::SoundMixer::Samples &samples)
{
    if (job != 0 && job == m_waitingFor) {
        m_waitingFor = 0;
        play(samples);
    } else if (job != 0 && job == m_prepared.job) {
        m_prepared.made = true;
        m_prepared.samples = samples;
    }
    // Any other: a text cut off while it was being synthesized.
}

void FliteSpeechEngine::voiceMissing(quint64 job)
{
    if (!m_missing) {
        m_missing = true;
        emit unavailable();
    }
    // Nothing is heard: the text takes no time.
    synthesized(job, {});
}

void FliteSpeechEngine::play(const assets::SoundMixer::Samples &samples)
{
    m_playing = samples;
    const int length = int(assets::playingMilliseconds(m_playing));
    bool playing = false;
    if (m_playing && !m_playing->empty()) {
        if (assets::SoundMixer *output = assets::SoundStream::mixer()) {
            // The end comes when the stream has played the last sample, however long it takes.
            const quint64 utterance = m_utterance;
            playing = output->play(m_playing, assets::SoundMixer::Kind::Speech,
                                   [inbox = m_inbox, utterance] {
                                       inbox->post([utterance](FliteSpeechEngine &engine) { engine.heard(utterance); });
                                   });
        }
    }
    qCDebug(lcSpeech) << "play" << m_utterance << length << "ms" << (playing ? "" : "(no audio output)");
    if (!playing)
        m_finished.start(length);  // nothing to be heard: the same time, so nothing stalls
    emit lengthKnown(length);
}

void FliteSpeechEngine::heard(quint64 utterance)
{
    if (utterance != m_utterance || m_state != QTextToSpeech::Speaking)
        return;  // a text cut off, told late
    qCDebug(lcSpeech) << "heard" << utterance;
    finish();
}

void FliteSpeechEngine::cutOff()
{
    m_finished.stop();
    if (!m_playing)
        return;
    if (assets::SoundMixer *output = assets::SoundStream::mixer())
        output->stop(m_playing);
    m_playing.reset();
}

void FliteSpeechEngine::finish()
{
    qCDebug(lcSpeech) << "done" << m_utterance;
    m_finished.stop();
    m_playing.reset();
    setState(QTextToSpeech::Ready);
}

void FliteSpeechEngine::setState(QTextToSpeech::State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}
