#pragma once
// Queued speech over a synthesizer that speaks one text at a time. QTextToSpeech::say()
// interrupts whatever is being spoken, so the queue hands the engine one text at a time and the
// next when the engine is ready again. An absent engine, an engine error or an engine that never
// reports back never stalls the queue, and a text being spoken is never cut by the next: the
// next starts when the engine is done with this one, and an engine that tells how long a text
// plays is given that long and a generous margin before the queue goes on without it.
//
// Speech starts at once, whatever effects play: nothing waits for it, and the effects play along
// (the sound stream lowers them while a text plays). While a text is spoken the engine is told
// the one behind it, so it can get that one ready.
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
    // text is probably the next to be said: an engine may get it ready meanwhile.
    virtual void prepare(const QString &text) { Q_UNUSED(text); }
    // Stops at once: what is being spoken is cut off, a text still being prepared is dropped.
    virtual void stop() = 0;
    virtual QTextToSpeech::State state() const = 0;
    // Whether the engine tells each text's length (lengthKnown) once it knows it.
    virtual bool tellsLengths() const { return false; }

signals:
    void stateChanged(QTextToSpeech::State state);
    // The text being spoken plays for this long from now.
    void lengthKnown(qint64 milliseconds);
    // The engine cannot speak at all (its voice is missing): what it is handed goes unheard.
    void unavailable();
};

// QTextToSpeech with the flite engine when there is one (it needs no speech daemon), otherwise
// the desktop's default engine.
class QtSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    // nullptr when the machine has no speech engine at all.
    static std::unique_ptr<SpeechEngine> create();

    void say(const QString &text) override { m_speech->say(text); }
    void stop() override { m_speech->stop(); }
    QTextToSpeech::State state() const override { return m_speech->state(); }

private:
    explicit QtSpeechEngine(const QString &engine);
    QTextToSpeech *m_speech;
};

class SpeechQueue : public QObject, public SpeechPort {
    Q_OBJECT
public:
    // Makes the engine at the first text, and once more when that engine finds it cannot speak
    // at all; may answer nullptr (no engine: texts are dropped).
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

    // Over the game's own flite voice (FliteSpeechEngine), or QtSpeechEngine when it is missing.
    explicit SpeechQueue(QObject *parent = nullptr);
    explicit SpeechQueue(EngineFactory makeEngine, QObject *parent = nullptr);
    ~SpeechQueue() override;

    void say(const QString &text) override;

    // The program is ending: what is being spoken stops, texts waiting are dropped, and texts
    // handed over from now on are not spoken.
    void close();

    // Texts waiting behind the one being spoken.
    qsizetype pending() const { return m_queue.size(); }
    // Nothing is being spoken and nothing waits.
    bool idle() const { return m_phase == Phase::Idle && m_queue.isEmpty(); }

    // A failure this soon after the engine began a text (or was handed it) counts as a failure
    // to start: the text is said once more.
    static constexpr int kFailedStartMilliseconds = 500;
    // The pause after a failure before the engine is handed a text again.
    static constexpr int kPauseAfterFailureMilliseconds = 120;
    // An engine must answer a text within this long: tell its length, or be done with it.
    static int answerMilliseconds(const QString &text) { return 4000 + 150 * int(text.size()); }
    // Once the engine has told how long the text plays, it is given that long and this much
    // more before the queue goes on without it: the engine is done when the text has been heard,
    // which a stalled or slow audio output holds back.
    static constexpr int kOverrunMilliseconds = 5000;
    // An engine that tells no lengths and has begun speaking a text is given this long for it:
    // far longer than any voice takes, even to spell out a word letter by letter.
    static int speakingMilliseconds(const QString &text) { return 60000 + 1000 * int(text.size()); }

private:
    enum class Phase { Idle, Speaking, Pausing };

    void ensureEngine();
    void speakNext();
    void prepareNext();
    void startCurrent();
    void engineStateChanged(QTextToSpeech::State state);
    void engineToldLength(qint64 milliseconds);
    void engineUnavailable();
    void currentFailed();
    void finishCurrent();
    void goOnAfter(int milliseconds);

    EngineFactory m_makeEngine;
    std::unique_ptr<SpeechEngine> m_engine;
    bool m_engineTried = false;
    bool m_engineReplaced = false;
    bool m_closed = false;
    Phase m_phase = Phase::Idle;
    QString m_current;
    bool m_retried = false;        // the current text has been said once more already
    bool m_retryAfterPause = false; // the pause ends in the current text again, not the next
    bool m_heardFromEngine = false;
    QElapsedTimer m_since;         // since the engine was handed the text or began speaking it
    QQueue<QString> m_queue;
    QTimer m_watchdog{this};
    QTimer m_pause{this};
};
