#include "platform/FliteSpeechEngine.h"

#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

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

// The synthesizer and its voice are opened at the first text, not at start-up: their tables are
// megabytes, and loading them costs start-up time, that a game played without speech never needs.
struct GameVoice {
    std::mutex lock;  // flite speaks one text at a time with a voice
    cst_voice *voice = nullptr;
    cst_wave *(*textToWave)(const char *text, cst_voice *voice) = nullptr;
    void (*deleteWave)(cst_wave *wave) = nullptr;

    GameVoice()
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

// A wave of flite's at the effects stream's rate, mono; linear interpolation between samples.
assets::EffectsOutput::Samples toStreamSamples(const cst_wave *wave)
{
    if (!wave || wave->num_samples <= 0 || wave->sample_rate <= 0 || wave->num_channels <= 0)
        return {};
    const int channels = wave->num_channels;
    const std::size_t frames = std::size_t(wave->num_samples);
    const auto frame = [&](std::size_t k) {
        k = std::min(k, frames - 1);
        double sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += wave->samples[k * std::size_t(channels) + std::size_t(c)];
        return sum / channels;
    };
    const double step = double(wave->sample_rate) / assets::EffectsOutput::kRate;
    const auto outFrames = std::size_t(double(frames) / step);
    auto out = std::make_shared<std::vector<qint16>>(outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double x = double(i) * step;
        const auto k = std::size_t(x);
        const double a = frame(k);
        const double v = a + (frame(k + 1) - a) * (x - double(k));
        (*out)[i] = qint16(std::clamp(std::lround(v), -32768L, 32767L));
    }
    return out;
}

} // namespace

struct FliteSpeechEngine::Worker {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<quint64, QString>> texts;  // utterance and text, waiting
    FliteSpeechEngine *engine = nullptr;            // nullptr once the engine has gone

    void run()
    {
        std::unique_lock<std::mutex> locked(lock);
        for (;;) {
            wake.wait(locked, [this] { return !engine || !texts.empty(); });
            if (!engine)
                return;
            const quint64 utterance = texts.front().first;
            const QString text = texts.front().second;
            texts.pop_front();
            locked.unlock();
            const assets::EffectsOutput::Samples samples = synthesize(text);
            locked.lock();
            if (!engine)
                return;
            // Posted to the engine: an engine that goes before it is delivered takes it along.
            FliteSpeechEngine *to = engine;
            QMetaObject::invokeMethod(to, [to, utterance, samples] { to->play(utterance, samples); },
                                      Qt::QueuedConnection);
        }
    }
};

std::unique_ptr<SpeechEngine> FliteSpeechEngine::create()
{
    if (!gameVoice().voice)
        return nullptr;
    return std::unique_ptr<SpeechEngine>(new FliteSpeechEngine);
}

FliteSpeechEngine::FliteSpeechEngine()
{
    m_finished.setSingleShot(true);
    m_finished.setTimerType(Qt::PreciseTimer);
    connect(&m_finished, &QTimer::timeout, this, &FliteSpeechEngine::finish);
}

FliteSpeechEngine::~FliteSpeechEngine()
{
    if (m_worker) {
        std::lock_guard<std::mutex> locked(m_worker->lock);
        m_worker->engine = nullptr;
        m_worker->texts.clear();
        m_worker->wake.notify_one();
    }
    cutOff();
}

assets::EffectsOutput::Samples FliteSpeechEngine::synthesize(const QString &text)
{
    GameVoice &game = gameVoice();
    if (!game.voice || text.trimmed().isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    std::lock_guard<std::mutex> locked(game.lock);
    cst_wave *wave = game.textToWave(utf8.constData(), game.voice);
    assets::EffectsOutput::Samples samples = toStreamSamples(wave);
    game.deleteWave(wave);
    return samples;
}

int FliteSpeechEngine::milliseconds(const assets::EffectsOutput::Samples &samples)
{
    return int(assets::playingMilliseconds(samples));
}

void FliteSpeechEngine::say(const QString &text)
{
    const quint64 utterance = ++m_utterance;
    qCDebug(lcSpeech) << "say" << utterance << text << (m_state == QTextToSpeech::Speaking ? "(cuts one off)" : "");
    cutOff();
    if (text.trimmed().isEmpty()) {
        setState(QTextToSpeech::Ready);
        return;
    }
    setState(QTextToSpeech::Speaking);
    if (!m_worker) {
        auto worker = std::make_shared<Worker>();
        worker->engine = this;
        try {
            std::thread([worker] { worker->run(); }).detach();
            m_worker = std::move(worker);
        } catch (const std::system_error &) {
            // No thread to be had: the text is done without a word, and the queue goes on.
            QMetaObject::invokeMethod(this, [this, utterance] { play(utterance, {}); }, Qt::QueuedConnection);
            return;
        }
    }
    std::lock_guard<std::mutex> locked(m_worker->lock);
    m_worker->texts.clear();  // texts cut off before their turn are not synthesized at all
    m_worker->texts.emplace_back(utterance, text);
    m_worker->wake.notify_one();
}

void FliteSpeechEngine::stop()
{
    ++m_utterance;  // a text still being synthesized is dropped when it arrives
    if (m_worker) {
        std::lock_guard<std::mutex> locked(m_worker->lock);
        m_worker->texts.clear();
    }
    cutOff();
    setState(QTextToSpeech::Ready);
}

void FliteSpeechEngine::play(quint64 utterance, const assets::EffectsOutput::Samples &samples)
{
    if (utterance != m_utterance)
        return;  // cut off while it was being synthesized
    m_playing = samples;
    assets::EffectsOutput *output = nullptr;
    if (m_playing && !m_playing->empty())
        if ((output = assets::EffectsOutput::instance()))
            output->play(m_playing);
    const int length = milliseconds(m_playing);
    qCDebug(lcSpeech) << "play" << utterance << length << "ms" << (output ? "" : "(no audio output)");
    m_finished.start(length);
    emit lengthKnown(length);
}

void FliteSpeechEngine::cutOff()
{
    m_finished.stop();
    if (!m_playing)
        return;
    if (assets::EffectsOutput *output = assets::EffectsOutput::instance())
        output->stop(m_playing);
    m_playing.reset();
}

void FliteSpeechEngine::finish()
{
    qCDebug(lcSpeech) << "done" << m_utterance;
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
