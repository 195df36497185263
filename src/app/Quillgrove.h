#pragma once
// The application object: it builds the menu bar and the main window, runs the last steps of the
// start-up inside the event loop, owns the preferences file and holds the last-resort handler of
// failures that nothing else caught.

#include <QApplication>
#include <exception>
#include <memory>

class FatalFailureHandler;
class QuitSignals;
class QtPlatform;
class Window1;
struct Platform;

class Quillgrove : public QApplication {
    Q_OBJECT
public:
    // platform: the services the game uses; nullptr for the Qt ones.
    Quillgrove(int &argc, char **argv, Platform *platform = nullptr);
    ~Quillgrove() override;

    // The preferences file's name.
    const QString theprefname;

    // Creates the menu bar, then the main window, which opens; the application's Open event
    // runs first thing in the event loop. SIGTERM, SIGINT and SIGHUP close the main window
    // (which saves and quits) once the record has been loaded. Returns the exit status.
    int run();

    // Defaults, load and check of the preferences, the write-back after a failed load, and the
    // record applied (the first game starts).
    void Event_Open();
    // One message box naming the failure's kind, then the program ends. Returns false.
    bool Event_UnhandledException(std::exception_ptr failure);
    bool savetheprefs();
    bool gettheprefs();

    Window1 *mainWindow() const { return m_window.get(); }
    Platform &platform() { return *m_platform; }

    // Every event passes here: a failure that escapes its handler ends in the fatal message.
    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::unique_ptr<QtPlatform> m_qtPlatform;
    Platform *m_platform = nullptr;
    std::unique_ptr<FatalFailureHandler> m_fatal;
    std::unique_ptr<Window1> m_window;
    std::unique_ptr<QuitSignals> m_signals;
};

// The running application object; nullptr when the application is not a Quillgrove.
Quillgrove *App();
