#pragma once
// Queued speech over a synthesizer that speaks one text at a time. QTextToSpeech::say()
// interrupts whatever is being spoken, so the queue hands the engine one text at a time and the
// next when the engine is ready again. An absent engine, an engine error or an engine that never
// reports back never stalls the queue.
//
// The flite engine of Qt 6.4 sometimes fails a moment after it has begun ("Audio streaming
// error"), before anything was heard: such a text is said once more; when that fails too, the
// queue goes on with the next. After a failure the engine is given a short pause before it is
// handed a text again (flite crashes when it is handed one while it is still stopping).

#include "platform/Ports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QTextToSpeech>
#include <QTimer>

#include <functional>
#include <memory>

// The synthesizer behind the queue. Production: QTextToSpeech (QtSpeechEngine).
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts speaking text, cutting off whatever was being spoken.
    virtual void say(const QString &text) = 0;
    virtual QTextToSpeech::State state() const = 0;

signals:
    void stateChanged(QTextToSpeech::State state);
};

// QTextToSpeech with the flite engine when there is one (it needs no speech daemon), otherwise
// the desktop's default engine.
class QtSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    // nullptr when the machine has no speech engine at all.
    static std::unique_ptr<SpeechEngine> create();

    void say(const QString &text) override { m_speech->say(text); }
    QTextToSpeech::State state() const override { return m_speech->state(); }

private:
    explicit QtSpeechEngine(const QString &engine);
    QTextToSpeech *m_speech;
};

class SpeechQueue : public QObject, public SpeechPort {
    Q_OBJECT
public:
    // Makes the engine at the first text; may answer nullptr (no engine: texts are dropped).
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // Over the game's own flite voice (FliteSpeechEngine), or QtSpeechEngine when it is missing.
    explicit SpeechQueue(QObject *parent = nullptr);
    explicit SpeechQueue(EngineFactory makeEngine, QObject *parent = nullptr);
    ~SpeechQueue() override;

    void say(const QString &text) override;

    // Texts waiting behind the one being spoken.
    qsizetype pending() const { return m_queue.size(); }
    // Nothing is being spoken and nothing waits.
    bool idle() const { return m_phase == Phase::Idle && m_queue.isEmpty(); }

    // A failure this soon after the engine began a text (or was handed it) counts as a failure
    // to start: the text is said once more.
    static constexpr int kFailedStartMilliseconds = 500;
    // The pause after a failure before the engine is handed a text again.
    static constexpr int kPauseAfterFailureMilliseconds = 120;

private:
    enum class Phase { Idle, Speaking, Pausing };

    void ensureEngine();
    void speakNext();
    void startCurrent();
    void engineStateChanged(QTextToSpeech::State state);
    void currentFailed();
    void finishCurrent();
    void goOnAfter(int milliseconds);

    EngineFactory m_makeEngine;
    std::unique_ptr<SpeechEngine> m_engine;
    bool m_engineTried = false;
    Phase m_phase = Phase::Idle;
    QString m_current;
    bool m_retried = false;        // the current text has been said once more already
    bool m_retryAfterPause = false; // the pause ends in the current text again, not the next
    bool m_heardFromEngine = false;
    QElapsedTimer m_since;         // since the engine was handed the text or began speaking it
    QQueue<QString> m_queue;
    QTimer m_watchdog;
    QTimer m_pause;
};
