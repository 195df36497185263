// A save that found another running copy holding the lock: a thread of its own waits for that
// copy (it may be stopped, or its disk slow) and writes the record; the window's thread takes the
// outcome in when it next handles its events (and hands a save asked for meanwhile to a thread of
// its own again), or at quit, once no window is left.

#include "app/PrefsSaving.h"

#include "app/PrefsFile.h"
#include "app/PrefsLock.h"
#include "game/Game.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace {

struct LaterSave {
    Game *game = nullptr;
    Platform *platform = nullptr;
    PrefsSaveJob job;
    quint64 serial = 0;
    bool again = false;  // asked for again while it waited
    std::thread worker;
    PrefsSaveOutcome outcome;  // the worker's, once done
    std::atomic<bool> done = false;
    QMetaObject::Connection gone;
};

// By game; touched on the window's thread only.
std::map<const Game *, std::unique_ptr<LaterSave>> &laterSaves()
{
    static std::map<const Game *, std::unique_ptr<LaterSave>> saves;
    return saves;
}

void writeWhenFree(LaterSave *save, const Game *game, quint64 serial)
{
    const PrefsSaveCalls &calls = prefsSaveCalls();
    {
        const PrefsLock lock(prefsLockPath(save->job.path), kHolderWaitMs, calls.clock, calls.pause);
        // A copy that has held the lock this long is stopped or hung: this save goes on without
        // it rather than throw the session away. Its own save, when it goes on, finds this record
        // in place of the one it read and merges it before it puts its own there.
        if (lock.state() == PrefsLock::State::Busy)
            qWarning("Quillgrove: another copy of the game has held the preferences lock for %lld minutes; "
                     "saving without it",
                     kHolderWaitMs / 60000);
        save->outcome = writePrefsRecord(save->job);
    }
    save->done.store(true, std::memory_order_release);
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application,
            [game, serial] {
                auto &saves = laterSaves();
                const auto found = saves.find(game);
                if (found == saves.end() || found->second->serial != serial ||
                    !found->second->done.load(std::memory_order_acquire))
                    return;  // already taken in
                // finishes this one, and starts the one asked for meanwhile
                LaterSave &later = *found->second;
                Game &owner = *later.game;
                later.worker.join();
                const auto save = std::move(found->second);
                saves.erase(found);
                QObject::disconnect(save->gone);
                applyPrefsSave(owner, *save->platform, save->job, save->outcome);
                if (save->again)
                    savetheprefsSoon(owner, *save->platform);
            },
            Qt::QueuedConnection);
}

} // namespace

void saveLater(Game &game, Platform &platform, PrefsSaveJob job)
{
    static quint64 serials = 0;
    auto save = std::make_unique<LaterSave>();
    save->game = &game;
    save->platform = &platform;
    save->job = std::move(job);
    save->serial = ++serials;
    // A game that goes (a test's) before its save is done lets it end, and takes nothing in.
    if (QObject *object = dynamic_cast<QObject *>(&game))
        save->gone = QObject::connect(object, &QObject::destroyed, [key = static_cast<const Game *>(&game)] {
            auto &saves = laterSaves();
            const auto found = saves.find(key);
            if (found == saves.end())
                return;
            found->second->worker.join();
            saves.erase(found);
        });
    save->worker = std::thread(writeWhenFree, save.get(), static_cast<const Game *>(&game), save->serial);
    laterSaves()[&game] = std::move(save);
}

void saveAgainLater(Game &game)
{
    const auto found = laterSaves().find(&game);
    if (found != laterSaves().end())
        found->second->again = true;
}

bool prefsSaveIsPending(const Game &game) { return laterSaves().count(&game) != 0; }

bool finishPrefsSaves(Game &game)
{
    bool written = true;
    auto &saves = laterSaves();
    for (auto found = saves.find(&game); found != saves.end(); found = saves.find(&game)) {
        const auto save = std::move(found->second);
        saves.erase(found);
        save->worker.join();
        QObject::disconnect(save->gone);
        applyPrefsSave(game, *save->platform, save->job, save->outcome);
        written = written && save->outcome.written;
        if (save->again)
            written = savetheprefs(game, *save->platform) && written;
    }
    return written;
}
