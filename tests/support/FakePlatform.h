#pragma once
// One recording fake for every platform service and for the main window's game-facing side.
// Every call is appended to one ordered EventLog, so tests compare what happened, in order.

#include "game/WindowPort.h"
#include "platform/Ports.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <random>
#include <source_location>

class EventLog {
public:
    void add(const QString &entry) { m_entries.append(entry); }
    void clear() { m_entries.clear(); }
    const QStringList &entries() const { return m_entries; }
    // The entries that start with one of the prefixes, in order.
    QStringList only(const QStringList &prefixes) const;
    // The entries that start with none of the prefixes, in order.
    QStringList without(const QStringList &prefixes) const;
    int count(const QString &entry) const { return int(m_entries.count(entry)); }
    // Consecutive waits are merged into one entry "wait N" (N ticks).
    void addWaitTick();

private:
    QStringList m_entries;
};

class FakePlatform : public AlertPort,
                     public SoundPort,
                     public SpeechPort,
                     public MessagePort,
                     public EventLoopPort,
                     public RandomPort,
                     public FoldersPort,
                     public WebPort,
                     public ProcessPort,
                     public ModalPort,
                     public FileChooserPort {
public:
    explicit FakePlatform(EventLog &log);
    // Fails the running test when something it queued was never used: a dialog script or chosen
    // file (the dialog it was meant for never opened, so the checks inside it never ran), an
    // answer (the question was never asked), a random value (the draw never came) or an action
    // during a wait (the wait never lasted that long). Each names the line that queued it.
    ~FakePlatform();

    Platform &ports() { return m_ports; }

    // What was queued and not used yet, oldest kind first: "<what> (<file>:<line>)" each.
    QStringList unusedQueued() const;

    // --- scripting ---
    // The next random draws return these values, in order (each must lie in the asked range);
    // after them the draws come from a seeded generator.
    void queueRandom(std::initializer_list<qint64> values,
                     std::source_location queuedAt = std::source_location::current());
    void seed(quint64 seed) { m_generator.seed(seed); }
    // When set, quit also ends the running event loop (QCoreApplication::exit), as the real
    // one does.
    bool quitEndsEventLoop = false;
    // The answers of the next Yes/No/Cancel questions; without one the answer is Cancel.
    void queueAnswer(Answer answer, std::source_location queuedAt = std::source_location::current())
    {
        m_answers.enqueue({answer, queuedAt});
    }
    // Runs action during the pass of event processing that comes `passes` passes from now
    // (1: the very next pass), as input arriving in the middle of a wait would.
    void duringWait(int passes, std::function<void()> action,
                    std::source_location queuedAt = std::source_location::current());
    void setLogRandom(bool on) { m_logRandom = on; }
    // The next modal dialogs are handed to these scripts, in order, instead of running their
    // own event loop; a script plays the player (fills fields, clicks buttons, closes). Without
    // a script the dialog is rejected (as Escape would).
    void queueModal(std::function<void(QDialog &)> script,
                    std::source_location queuedAt = std::source_location::current())
    {
        m_modalScripts.enqueue({std::move(script), queuedAt});
    }
    // The answers of the next file choosers; without one the player cancels (empty path).
    void queueFile(const QString &path, std::source_location queuedAt = std::source_location::current())
    {
        m_files.enqueue({path, queuedAt});
    }
    // Whether a browser takes the addresses handed to openUrl.
    bool webOpens = true;
    // For each message, in order, the title of the window it was shown over ("" when the
    // caller named none).
    QStringList messageOwners;

    QString preferences;
    QString documents;
    QString resources;

    // --- the ports ---
    void beep() override;
    void play(const assets::Sound *sound) override;
    void say(const QString &text) override;
    void message(const QString &text) override;
    void messageOver(QWidget *owner, const QString &text) override;
    Answer askYesNoCancel(const QString &question) override;
    qint64 ticks() override { return m_ticks; }
    // One pass: one tick passes, whatever tick the wait is due at, and the actions scheduled for
    // this pass run.
    void processEvents(qint64 dueTick) override;
    qint64 between(qint64 low, qint64 high) override;
    QString preferencesFolder() override { return preferences; }
    QString documentsFolder() override { return documents; }
    QString resourcesFolder() override { return resources; }
    bool openUrl(const QString &address) override;
    void quit(int exitCode) override;
    bool quitting() const override { return m_quitting; }
    void runModal(QDialog &dialog) override;
    QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter) override;

private:
    EventLog &m_log;
    Platform m_ports;
    qint64 m_ticks = 0;
    qint64 m_passes = 0;
    template <typename T>
    struct Queued {
        T what;
        std::source_location queuedAt;
    };
    struct Scheduled {
        qint64 pass;
        std::function<void()> action;
        std::source_location queuedAt;
    };
    QList<Scheduled> m_scheduled;
    QQueue<Queued<qint64>> m_randoms;
    QQueue<Queued<Answer>> m_answers;
    QQueue<Queued<std::function<void(QDialog &)>>> m_modalScripts;
    QQueue<Queued<QString>> m_files;
    std::mt19937_64 m_generator{20261214};
    bool m_logRandom = true;
    bool m_quitting = false;
    struct Unused {
        const char *what;
        std::source_location queuedAt;
    };
    QList<Unused> unused() const;
};

class FakeWindow : public WindowPort {
public:
    explicit FakeWindow(EventLog &log) : m_log(log) {}

    void repaintNow(Area area) override;
    void repaintLater(Area area) override;
    void showInfoText(const QString &text) override;
    void setGuessTimerEnabled(bool enabled) override;
    bool guessTimerEnabled() const override { return m_timerEnabled; }
    QSize areaSize(Area area) const override;
    void setWindowBackground(const QColor &colour) override;
    // Logs "dialog EnterWord" or "dialog Preferences", then runs onDialog (the player's part).
    void runDialog(GameDialog dialog) override;
    std::function<void(GameDialog)> onDialog;

    // The sizes areaSize reports; by default each area's size in a window of 850 × 600.
    QMap<Area, QSize> sizes;

    // Called at every repaintNow, after it is logged: lets a test look at the state an area
    // would be painted from.
    std::function<void(Area)> onRepaint;

private:
    EventLog &m_log;
    bool m_timerEnabled = false;
};
