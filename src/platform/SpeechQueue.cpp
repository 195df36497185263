#include "platform/SpeechQueue.h"

#include "platform/FliteSpeechEngine.h"

#include <algorithm>
#include <limits>

namespace {

// A wait as a timer takes it.
int timerMilliseconds(qint64 milliseconds)
{
    return int(std::min<qint64>(milliseconds, std::numeric_limits<int>::max()));
}

// The game's own flite voice when it loads, otherwise whatever QTextToSpeech offers.
std::unique_ptr<SpeechEngine> makeDefaultEngine()
{
    if (std::unique_ptr<SpeechEngine> engine = FliteSpeechEngine::create())
        return engine;
    return QtSpeechEngine::create();
}
} // namespace

std::unique_ptr<SpeechEngine> QtSpeechEngine::create()
{
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return nullptr;
    const QString engine = engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : engines.first();
    return std::unique_ptr<SpeechEngine>(new QtSpeechEngine(engine));
}

QtSpeechEngine::QtSpeechEngine(const QString &engine) : m_speech(new QTextToSpeech(engine, this))
{
    connect(m_speech, &QTextToSpeech::stateChanged, this, &SpeechEngine::stateChanged);
}

SpeechQueue::SpeechQueue(QObject *parent) : SpeechQueue(&makeDefaultEngine, parent) {}

SpeechQueue::SpeechQueue(EngineFactory makeEngine, QObject *parent)
    : QObject(parent), m_makeEngine(std::move(makeEngine))
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &SpeechQueue::finishCurrent);
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, [this] {
        if (m_retryAfterPause)
            startCurrent();
        else
            speakNext();
    });
}

SpeechQueue::~SpeechQueue()
{
    // The engine goes first, while everything it might still report to exists.
    if (m_engine)
        m_engine->disconnect(this);
    m_engine.reset();
}

void SpeechQueue::ensureEngine()
{
    if (m_engineTried)
        return;
    m_engineTried = true;
    if (m_makeEngine)
        m_engine = m_makeEngine();
    if (!m_engine)
        return;
    connect(m_engine.get(), &SpeechEngine::stateChanged, this, &SpeechQueue::engineStateChanged);
    connect(m_engine.get(), &SpeechEngine::lengthKnown, this, &SpeechQueue::engineToldLength);
    connect(m_engine.get(), &SpeechEngine::unavailable, this, &SpeechQueue::engineUnavailable);
}

void SpeechQueue::engineUnavailable()
{
    // The game's voice turned out to be missing once its engine had begun: the factory, asked
    // again, makes another kind, and that one says the text being said from its start. Once only:
    // a second engine that cannot speak leaves its texts unheard, and the queue goes on as usual.
    if (m_engineReplaced || m_closed)
        return;
    m_engineReplaced = true;
    m_engine->disconnect(this);
    m_engine->stop();
    m_engine.release()->deleteLater();  // it is telling this from inside itself
    m_engineTried = false;
    m_watchdog.stop();
    m_pause.stop();
    const bool unfinished = m_phase == Phase::Speaking || (m_phase == Phase::Pausing && m_retryAfterPause);
    if (unfinished)
        m_queue.prepend(m_current);
    speakNext();
}

void SpeechQueue::say(const QString &text)
{
    if (m_closed || text.trimmed().isEmpty())
        return;  // nothing to hear, and some engines never report back on an empty text
    m_queue.enqueue(text);
    if (m_phase == Phase::Idle)
        speakNext();
    else if (m_phase == Phase::Speaking && m_queue.size() == 1)
        prepareNext();
}

void SpeechQueue::close()
{
    m_closed = true;
    m_queue.clear();
    m_watchdog.stop();
    m_pause.stop();
    m_phase = Phase::Idle;
    if (m_engine)
        m_engine->stop();
}

void SpeechQueue::speakNext()
{
    m_phase = Phase::Idle;
    ensureEngine();
    if (!m_engine) {
        m_queue.clear();
        return;
    }
    if (m_queue.isEmpty())
        return;
    m_current = m_queue.dequeue();
    m_retried = false;
    startCurrent();
}

void SpeechQueue::startCurrent()
{
    m_phase = Phase::Speaking;
    m_heardFromEngine = false;
    m_since.start();
    m_watchdog.start(answerMilliseconds(m_current));
    m_engine->say(m_current);
    // An engine that cannot speak at all (no audio device) may fail at once without a word.
    if (m_phase == Phase::Speaking && !m_heardFromEngine && m_engine->state() == QTextToSpeech::Error) {
        currentFailed();
        return;
    }
    prepareNext();
}

void SpeechQueue::prepareNext()
{
    if (m_engine && !m_queue.isEmpty())
        m_engine->prepare(m_queue.head());
}

void SpeechQueue::engineStateChanged(QTextToSpeech::State state)
{
    if (m_phase != Phase::Speaking)
        return;
    switch (state) {
    case QTextToSpeech::Speaking:
        if (!m_heardFromEngine) {
            m_since.start();
            // An engine that will tell the length keeps the time to answer until it does.
            if (!m_engine->tellsLengths())
                m_watchdog.start(speakingMilliseconds(m_current));
        }
        m_heardFromEngine = true;
        break;
    case QTextToSpeech::Error:
        currentFailed();
        break;
    case QTextToSpeech::Ready:
        if (m_heardFromEngine)
            finishCurrent();
        break;
    case QTextToSpeech::Paused:
        break;
    }
}

void SpeechQueue::engineToldLength(qint64 milliseconds)
{
    if (m_phase != Phase::Speaking)
        return;
    const qint64 limit = std::max<qint64>(milliseconds, 0) + kOverrunMilliseconds;
    m_watchdog.start(timerMilliseconds(limit));
}

void SpeechQueue::currentFailed()
{
    m_watchdog.stop();
    const bool failedToStart = !m_heardFromEngine || m_since.elapsed() < kFailedStartMilliseconds;
    if (failedToStart && !m_retried) {
        m_retried = true;
        m_phase = Phase::Pausing;
        m_retryAfterPause = true;
        m_pause.start(kPauseAfterFailureMilliseconds);
        return;
    }
    goOnAfter(kPauseAfterFailureMilliseconds);
}

void SpeechQueue::finishCurrent()
{
    if (m_phase != Phase::Speaking)
        return;
    m_watchdog.stop();
    // Go on from the event loop, not from inside the engine's signal.
    goOnAfter(0);
}

void SpeechQueue::goOnAfter(int milliseconds)
{
    m_phase = Phase::Pausing;
    m_retryAfterPause = false;
    m_pause.start(milliseconds);
}
