// The application object and its last resort: a failure that escapes an event handler shows one
// message naming its kind, and the program ends with a non-zero status.

#include "app/FatalFailure.h"
#include "app/Failures.h"
#include "app/Quillgrove.h"
#include "support/FakePlatform.h"

#include <QTest>
#include <QTimer>
#include <new>
#include <stdexcept>

namespace {

// This is set in main before any test runs. The fake platform writes its message boxes, beeps and
// quits here, and init empties it before each test.
EventLog *g_log = nullptr;

// An object whose handling of any posted event throws the failure it was given.
class Thrower : public QObject {
public:
    // This is called only for events of type QEvent::User. Every event, thrown or not, would
    // otherwise still reach QObject's own handler.
    std::function<void()> raise;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            raise();
        return QObject::event(e);
    }
};

// This wraps a new failure of Kind in an exception_ptr so that it can be stored as a data row.
// Each kind must be constructible from a message string.
template <class Kind>
std::exception_ptr failureOf()
{
    return std::make_exception_ptr(Kind("what went wrong"));
}

// This checks that a kind derived from a named kind is named as its base.
struct DerivedFromXmlDom : XmlDomException {
    using XmlDomException::XmlDomException;
};
// A failure of two kinds is named by the first of them in the table.
struct BothXmlAndIO : XmlException, IOException {
    // The row "two kinds" expects IOException, so the IO row must come before the Xml row in the
    // table.
    BothXmlAndIO() : XmlException("xml"), IOException("io") {}
};

// A message box during which another failure arrives.
class ReentrantMessages : public MessagePort {
public:
    EventLog &log;
    std::function<void()> whileShown;
    explicit ReentrantMessages(EventLog &l) : log(l) {}
    // This logs "message <text>", runs whileShown while the box is still up, and only then logs
    // "closed". Anything that whileShown logs therefore lands between the two entries.
    void message(const QString &text) override
    {
        log.add(QStringLiteral("message ") + text);
        if (whileShown)
            whileShown();
        log.add(QStringLiteral("closed"));
    }
    Answer askYesNoCancel(const QString &) override { return Answer::Cancel; }
};

class RecordingProcess : public ProcessPort {
public:
    EventLog &log;
    explicit RecordingProcess(EventLog &l) : log(l) {}
    // This only records the request. The test process does not end, and quitting reports true from
    // then on.
    void quit(int code) override
    {
        log.add(QStringLiteral("quit %1").arg(code));
        quitAsked = true;
    }
    bool quitting() const override { return quitAsked; }
    bool quitAsked = false;
};

} // namespace

// This lets std::exception_ptr serve as a QTest data column type.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestFatal : public QObject {
    Q_OBJECT

private slots:
    void init() { g_log->clear(); }

    void theApplicationObject()
    {
        QVERIFY(App());
        QCOMPARE(App()->theprefname, QStringLiteral("Quillgrove3Prefs"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("4.0.5"));
        QVERIFY(!App()->mainWindow());
    }

    void kindsAreNamedByTheFirstMatchingRow_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("name");
        // The expected names are the table's own spellings, which differ from the class names for
        // some kinds, such as KeyChainException and XMLDOMException.
        QTest::newRow("NilObject") << failureOf<NilObjectException>() << "NilObjectException";
        QTest::newRow("FunctionNotFound") << failureOf<FunctionNotFoundException>() << "FunctionNotFoundException";
        QTest::newRow("IllegalCast") << failureOf<IllegalCastException>() << "IllegalCastException";
        QTest::newRow("InvalidParent") << failureOf<InvalidParentException>() << "InvalidParentException";
        QTest::newRow("IO") << failureOf<IOException>() << "IOException";
        QTest::newRow("Keychain") << failureOf<KeychainException>() << "KeyChainException";
        QTest::newRow("KeyNotFound") << failureOf<KeyNotFoundException>() << "KeyNotFoundException";
        QTest::newRow("OLE") << failureOf<OLEException>() << "OLEException";
        QTest::newRow("OutOfBounds") << failureOf<OutOfBoundsException>() << "OutOfBoundsException";
        QTest::newRow("OutOfMemory") << failureOf<OutOfMemoryException>() << "OutOfMemoryException";
        QTest::newRow("RegEx") << failureOf<RegExException>() << "RegExException";
        QTest::newRow("RegistryAccessError") << failureOf<RegistryAccessErrorException>()
                                             << "RegistryAccessErrorException";
        QTest::newRow("ShellNotRunning") << failureOf<ShellNotRunningException>() << "ShellNotRunningException";
        QTest::newRow("SOAP") << failureOf<SOAPException>() << "SOAPException";
        QTest::newRow("Spotlight") << failureOf<SpotlightException>() << "SpotlightException";
        QTest::newRow("StackOverflow") << failureOf<StackOverflowException>() << "StackOverflowException";
        QTest::newRow("ThreadAlreadyRunning") << failureOf<ThreadAlreadyRunningException>()
                                              << "ThreadAlreadyRunningException";
        QTest::newRow("TypeMismatch") << failureOf<TypeMismatchException>() << "TypeMismatchException";
        QTest::newRow("UnsupportedFormat") << failureOf<UnsupportedFormatException>()
                                           << "UnsupportedFormatException";
        QTest::newRow("XmlDom") << failureOf<XmlDomException>() << "XMLDOMException";
        QTest::newRow("Xml") << failureOf<XmlException>() << "XMLException";
        QTest::newRow("XmlReader") << failureOf<XmlReaderException>() << "XMLReaderException";
        QTest::newRow("derived kind") << std::make_exception_ptr(DerivedFromXmlDom("x")) << "XMLDOMException";
        QTest::newRow("two kinds") << std::make_exception_ptr(BothXmlAndIO()) << "IOException";
        // These two standard failures map to the nearest named kind. Any other standard failure,
        // or a thrown value that is not an exception at all, is named Unknown.
        QTest::newRow("std::out_of_range") << std::make_exception_ptr(std::out_of_range("at"))
                                           << "OutOfBoundsException";
        QTest::newRow("std::bad_alloc") << std::make_exception_ptr(std::bad_alloc()) << "OutOfMemoryException";
        QTest::newRow("other standard failure") << std::make_exception_ptr(std::runtime_error("x")) << "Unknown";
        QTest::newRow("not a standard failure") << std::make_exception_ptr(42) << "Unknown";
    }
    void kindsAreNamedByTheFirstMatchingRow()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, name);
        QCOMPARE(failureKindName(failure), name);
    }

    void aFailureThatEscapesAHandlerEndsInOneMessage()
    {
        Thrower thrower;
        thrower.raise = [] { throw OutOfBoundsException("index 50"); };
        // Two posted events each throw OutOfBoundsException, and a zero timer throws
        // std::bad_alloc. qWait runs all three.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTimer::singleShot(0, [] { throw std::bad_alloc(); });
        QTest::qWait(20);
        // Three failures arrive, but only one message is shown, and it names the kind of the first
        // failure.
        QCOMPARE(g_log->only({QStringLiteral("message")}),
                 QStringList{QStringLiteral(
                     "message Error: Unhandled Exception. Type: OutOfBoundsException. This error should not have "
                     "occurred. If you continue to get the same error, please shut down the computer, re-start "
                     "it, and then try the program again. Typically, this fixes the problem. If not, please "
                     "email the developer with as many details as possible. Thank You!")});
        // Every failure ends the program, with a status that is not success.
        QCOMPARE(g_log->entries().size(), 4);
        // Each of the three failures asks for quit with status 1, giving four entries: one message
        // and three quits.
        QCOMPARE(g_log->only({QStringLiteral("quit")}), QStringList(3, QStringLiteral("quit 1")));
        // A direct call returns false and asks for quit once more, so the count of "quit 1"
        // becomes four.
        QVERIFY(!App()->Event_UnhandledException(std::make_exception_ptr(IOException("again"))));
        QCOMPARE(g_log->count(QStringLiteral("quit 1")), 4);
    }

    // This handler is built over its own log and ports, apart from the application's handler.
    void aFailureWhileTheMessageIsUpWaitsForIt()
    {
        EventLog log;
        ReentrantMessages messages(log);
        RecordingProcess process(log);
        FatalFailureHandler handler(messages, process);
        // A second failure is handled while the first message box is still open.
        messages.whileShown = [&] { handler.handle(std::make_exception_ptr(NilObjectException("again"))); };
        handler.handle(std::make_exception_ptr(TypeMismatchException("first")));
        // The nested failure adds no message and no quit of its own. Only the first failure's
        // message, its closing and a single quit appear.
        QCOMPARE(log.entries(), (QStringList{QStringLiteral("message ") + fatalFailureMessage("TypeMismatchException"),
                                             QStringLiteral("closed"), QStringLiteral("quit 1")}));
    }
};

int main(int argc, char *argv[])
{
    EventLog log;
    g_log = &log;
    FakePlatform platform(log);
    // The application is built before qExec, so App() exists in every test and the fake ports log
    // to g_log.
    Quillgrove app(argc, argv, &platform.ports());
    TestFatal test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fatal.moc"
