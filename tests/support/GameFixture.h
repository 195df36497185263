#pragma once
// A game wired to the recording fakes, with the tables a game needs in place.

#include "assets/Sound.h"
#include "game/Game.h"
#include "support/FakePlatform.h"

#include <memory>
#include <vector>

class GameFixture {
public:
    GameFixture();
    ~GameFixture();

    // The tests' Resources folder (testresources::catalogueFolder()): every sound, silent, and
    // every picture, a small square; sounds played by name show up in the log under their names.
    static QString stubResources();

    EventLog log;
    FakePlatform platform{log};
    FakeWindow window{log};
    Game game{platform.ports(), window};

    // Fills the sound tables with named sounds ("missletter", "missletter2", ...).
    void fillSoundTables();

    // The preference defaults with the default phrase texts "win 0".."win 24", "lose 0"..., a
    // filled catalogue and sound tables, and a game in progress on `word` with no letter
    // guessed; the log is cleared.
    void startGame(const QString &word, int maxGuesses = 6);

private:
    std::vector<std::unique_ptr<assets::Sound>> m_sounds;
};
