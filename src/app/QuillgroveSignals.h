#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) close the game the way
// closing its main window does: the record is saved and the program ends with status 0.
// The signal handler only writes a byte into a pipe; the event loop reads it and closes the
// window, so nothing unsafe runs inside the handler.

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;
class QWidget;

class QuitSignals : public QObject {
    Q_OBJECT
public:
    // The signals handled.
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // Installs the handlers (one QuitSignals at a time). A signal closes `window` once the event
    // loop has read it, and only while enabled: one that arrives earlier waits until then.
    explicit QuitSignals(QWidget &window, QObject *parent = nullptr);
    // Puts back the handlers that were there before.
    ~QuitSignals() override;

    void setEnabled(bool enabled);

private:
    void readSignals();

    QWidget &m_window;
    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous{};
};
