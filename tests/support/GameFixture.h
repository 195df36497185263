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

    EventLog log;
    FakePlatform platform{log};
    FakeWindow window{log};
    Game game{platform.ports(), window};

    // Fills the sound tables with named sounds ("missletter", "missletter2", ...).
    void fillSoundTables();

private:
    std::vector<std::unique_ptr<assets::Sound>> m_sounds;
};
