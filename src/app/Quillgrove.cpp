#include "app/Quillgrove.h"

#include "app/FatalFailure.h"
#include "app/PrefsFile.h"
#include "app/QuillgroveSignals.h"
#include "app/StartUp.h"
#include "assets/Assets.h"
#include "game/Window1.h"
#include "menus/MenuBar1.h"
#include "platform/QtPlatform.h"

#include <QTimer>

Quillgrove::Quillgrove(int &argc, char **argv, Platform *platform)
    : QApplication(argc, argv), theprefname(kThePrefName)
{
    setApplicationName(QStringLiteral("Quillgrove"));
    setApplicationVersion(QStringLiteral("4.0.5"));
    if (!platform) {
        m_qtPlatform = std::make_unique<QtPlatform>();
        platform = &m_qtPlatform->ports();
    }
    m_platform = platform;
    m_fatal = std::make_unique<FatalFailureHandler>(m_platform->messages, m_platform->process);
    assets::setFolders(&m_platform->folders);
}

Quillgrove::~Quillgrove() = default;

int Quillgrove::run()
{
    std::exception_ptr failure;
    try {
        auto *menuBar = new MenuBar1;  // the window takes it over
        m_window = std::make_unique<Window1>(*m_platform, menuBar);
        m_window->Event_Open();
        m_signals = std::make_unique<QuitSignals>(*m_window);
        // The application's Open event runs first thing in the event loop, before the window's
        // first activation shows the stored window colour.
        QTimer::singleShot(0, this, [this] { Event_Open(); });
        m_window->show();
        m_window->activateWindow();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Event_UnhandledException(failure);
        return FatalFailureHandler::kExitCode;
    }
    const int status = exec();
    // A save of the record that waits for another copy's lock is finished before the process
    // ends; no window is left by now.
    if (m_window)
        finishPrefsSaves(*m_window);
    return status;
}

void Quillgrove::Event_Open()
{
    loadPrefsAtStart(*m_window, *m_platform);
    // From here on the record in memory is the player's, so a signal may close and save it.
    if (m_signals)
        m_signals->setEnabled(true);
    m_window->postprefs();
}

bool Quillgrove::Event_UnhandledException(std::exception_ptr failure)
{
    m_fatal->handle(failure);
    return false;
}

bool Quillgrove::savetheprefs() { return ::savetheprefs(*m_window, *m_platform); }

bool Quillgrove::gettheprefs() { return ::gettheprefs(*m_window, *m_platform); }

bool Quillgrove::notify(QObject *receiver, QEvent *event)
{
    std::exception_ptr failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        failure = std::current_exception();
    }
    Event_UnhandledException(failure);
    return false;
}

Quillgrove *App() { return qobject_cast<Quillgrove *>(QCoreApplication::instance()); }
