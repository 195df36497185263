#include "platform/SpeechQueue.h"

#include <QTextToSpeech>

namespace {
// How long a text may take before the queue stops waiting for the engine to report back.
int watchdogMilliseconds(const QString &text) { return 4000 + 150 * int(text.size()); }
} // namespace

SpeechQueue::SpeechQueue(QObject *parent) : QObject(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &SpeechQueue::finishCurrent);
}

SpeechQueue::~SpeechQueue() = default;

void SpeechQueue::ensureEngine()
{
    if (m_engineTried)
        return;
    m_engineTried = true;
    // flite needs no speech daemon; the desktop's default engine is the next choice.
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty())
        return;
    const QString engine = engines.contains(QStringLiteral("flite")) ? QStringLiteral("flite") : engines.first();
    m_engine = new QTextToSpeech(engine, this);
    connect(m_engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (!m_speaking)
            return;
        if (state == QTextToSpeech::Speaking) {
            m_heardFromEngine = true;
        } else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && m_heardFromEngine)) {
            finishCurrent();
        }
    });
}

void SpeechQueue::say(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;  // nothing to hear, and some engines never report back on an empty text
    m_queue.enqueue(text);
    if (!m_speaking)
        speakNext();
}

void SpeechQueue::speakNext()
{
    ensureEngine();
    if (!m_engine) {
        m_queue.clear();
        return;
    }
    while (!m_queue.isEmpty()) {
        const QString text = m_queue.dequeue();
        m_speaking = true;
        m_heardFromEngine = false;
        m_watchdog.start(watchdogMilliseconds(text));
        m_engine->say(text);
        if (m_speaking && m_engine->state() != QTextToSpeech::Error)
            return;  // the engine has it; its state change (or the watchdog) brings the next
        m_watchdog.stop();
        m_speaking = false;
    }
}

void SpeechQueue::finishCurrent()
{
    if (!m_speaking)
        return;
    m_speaking = false;
    m_watchdog.stop();
    // Go on from the event loop, not from inside the engine's signal.
    QTimer::singleShot(0, this, [this] {
        if (!m_speaking)
            speakNext();
    });
}
