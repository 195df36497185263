/*
 * Turns a failure that nothing caught into one message box and an exit. failureKindName rethrows
 * the stored exception and names it by the first catch clause it matches, and fatalFailureMessage
 * wraps that name in a fixed text. FatalFailureHandler shows that text once through the message
 * port, then asks the process port to quit with kExitCode. Its state stops a failure that arrives
 * while the box is up from opening a second box.
 */
#include "app/FatalFailure.h"

#include "app/Failures.h"
#include "platform/Ports.h"

#include <new>
#include <stdexcept>

QString failureKindName(std::exception_ptr failure)
{
    if (!failure)
        return QStringLiteral("Unknown");
    // Rethrowing is how the exception's dynamic type is tested. Each kind derives from Failure on
    // its own, so the clauses do not overlap. A bare Failure, or any other type, reaches catch
    // (...) and is named "Unknown".
    try {
        std::rethrow_exception(failure);
    } catch (const NilObjectException &) {
        return QStringLiteral("NilObjectException");
    } catch (const FunctionNotFoundException &) {
        return QStringLiteral("FunctionNotFoundException");
    } catch (const IllegalCastException &) {
        return QStringLiteral("IllegalCastException");
    } catch (const InvalidParentException &) {
        return QStringLiteral("InvalidParentException");
    } catch (const IOException &) {
        return QStringLiteral("IOException");
    } catch (const KeychainException &) {
        return QStringLiteral("KeyChainException");
    } catch (const KeyNotFoundException &) {
        return QStringLiteral("KeyNotFoundException");
    } catch (const OLEException &) {
        return QStringLiteral("OLEException");
    } catch (const OutOfBoundsException &) {
        return QStringLiteral("OutOfBoundsException");
    } catch (const std::out_of_range &) {
        return QStringLiteral("OutOfBoundsException");
    } catch (const OutOfMemoryException &) {
        return QStringLiteral("OutOfMemoryException");
    } catch (const std::bad_alloc &) {
        return QStringLiteral("OutOfMemoryException");
    } catch (const RegExException &) {
        return QStringLiteral("RegExException");
    } catch (const RegistryAccessErrorException &) {
        return QStringLiteral("RegistryAccessErrorException");
    } catch (const ShellNotRunningException &) {
        return QStringLiteral("ShellNotRunningException");
    } catch (const SOAPException &) {
        return QStringLiteral("SOAPException");
    } catch (const SpotlightException &) {
        return QStringLiteral("SpotlightException");
    } catch (const StackOverflowException &) {
        return QStringLiteral("StackOverflowException");
    } catch (const ThreadAlreadyRunningException &) {
        return QStringLiteral("ThreadAlreadyRunningException");
    } catch (const TypeMismatchException &) {
        return QStringLiteral("TypeMismatchException");
    } catch (const UnsupportedFormatException &) {
        return QStringLiteral("UnsupportedFormatException");
    } catch (const XmlDomException &) {
        // The returned names are these strings, not the class names: XmlDomException is shown as
        // "XMLDOMException".
        return QStringLiteral("XMLDOMException");
    } catch (const XmlException &) {
        return QStringLiteral("XMLException");
    } catch (const XmlReaderException &) {
        return QStringLiteral("XMLReaderException");
    } catch (...) {
        return QStringLiteral("Unknown");
    }
}

QString fatalFailureMessage(const QString &kindName)
{
    return QStringLiteral("Error: Unhandled Exception. Type: ") + kindName +
           QStringLiteral(". This error should not have occurred. If you continue to get the same error, please "
                          "shut down the computer, re-start it, and then try the program again. Typically, this "
                          "fixes the problem. If not, please email the developer with as many details as "
                          "possible. Thank You!");
}

FatalFailureHandler::FatalFailureHandler(MessagePort &messages, ProcessPort &process)
    : m_messages(messages), m_process(process)
{
}

void FatalFailureHandler::handle(std::exception_ptr failure)
{
    switch (m_state) {
    // Showing is set before message() runs, so this is reached only by a call made while the box
    // is still up, from inside message(). That call returns without quitting and leaves the ending
    // to the first call.
    case State::Showing:
        // The message of the first failure is up; it ends the program when it is closed.
        return;
    case State::Ended:
        m_process.quit(kExitCode);
        return;
    case State::Running:
        break;
    }
    m_state = State::Showing;
    // If showing the message throws, the state still moves to Ended and quit still runs, so a
    // failure in the box cannot stop the exit.
    try {
        m_messages.message(fatalFailureMessage(failureKindName(failure)));
    } catch (...) {
        // The program ends all the same.
    }
    // Ended is set before quit, so a failure raised during or after quitting only quits again and
    // never shows a second box.
    m_state = State::Ended;
    m_process.quit(kExitCode);
}
