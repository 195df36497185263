#pragma once
// The last resort for a failure that nothing caught: one message box naming the kind of
// failure, then the program ends with a non-zero exit status.

#include <QString>
#include <exception>

class MessagePort;
class ProcessPort;

// The name of the failure's kind: the first kind of the fatal table that the failure is (its
// own class or one derived from it). std::out_of_range counts as OutOfBoundsException and
// std::bad_alloc as OutOfMemoryException; anything else is "Unknown".
QString failureKindName(std::exception_ptr failure);

// The fatal message for a kind's name.
QString fatalFailureMessage(const QString &kindName);

class FatalFailureHandler {
public:
    static constexpr int kExitCode = 1;

    FatalFailureHandler(MessagePort &messages, ProcessPort &process);

    // Shows the message and ends the program. Only the first failure shows a message: one that
    // arrives while the message is up waits for it; one that arrives later only ends the
    // program again.
    void handle(std::exception_ptr failure);

private:
    enum class State { Running, Showing, Ended };

    MessagePort &m_messages;
    ProcessPort &m_process;
    State m_state = State::Running;
};
