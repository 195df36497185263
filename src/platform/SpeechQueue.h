#pragma once
// Queued speech over QTextToSpeech. QTextToSpeech::say() interrupts whatever is being spoken, so
// the queue hands the engine one text at a time and the next when the engine is ready again.
// An absent engine, an engine error or an engine that never reports back never stalls the queue.

#include "platform/Ports.h"

#include <QObject>
#include <QQueue>
#include <QTimer>

class QTextToSpeech;

class SpeechQueue : public QObject, public SpeechPort {
    Q_OBJECT
public:
    explicit SpeechQueue(QObject *parent = nullptr);
    ~SpeechQueue() override;

    void say(const QString &text) override;

    // Texts waiting behind the one being spoken.
    qsizetype pending() const { return m_queue.size(); }
    // Nothing is being spoken and nothing waits.
    bool idle() const { return !m_speaking && m_queue.isEmpty(); }

private:
    void ensureEngine();
    void speakNext();
    void finishCurrent();

    QTextToSpeech *m_engine = nullptr;
    bool m_engineTried = false;
    bool m_speaking = false;
    bool m_heardFromEngine = false;
    QQueue<QString> m_queue;
    QTimer m_watchdog;
};
