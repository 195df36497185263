/*
 * Sets up a Game against the recording fakes. The constructor points the asset folders at the stub
 * resources and makes the fake platform the game's source of random draws. The destructor unhooks
 * those folders again. startGame puts the game into a fresh round and clears the log last.
 */
#include "support/GameFixture.h"

#include "support/TestResources.h"

#include "assets/Assets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
QString familyName(const char *family, std::size_t k)
{
    // The first sound of a family has the bare name and later ones are numbered from 2. For
    // example, k = 0 gives "wingame" and k = 1 gives "wingame2".
    return k == 0 ? QString::fromLatin1(family) : QStringLiteral("%1%2").arg(QLatin1String(family)).arg(k + 1);
}
} // namespace

QString GameFixture::stubResources() { return testresources::catalogueFolder(); }

GameFixture::GameFixture()
{
    platform.resources = stubResources();
    assets::setFolders(&platform);
    game.theglobrand = &platform;
    game.SpecialChars = specialCharsTable();
    game.SpecialUppers = specialUppersTable();
}

// The folders were set to this fixture's platform, which goes with the fixture, so they are
// cleared here.
GameFixture::~GameFixture() { assets::setFolders(nullptr); }

void GameFixture::fillSoundTables()
{
    const auto fill = [this](auto &table, const char *family) {
        for (std::size_t k = 0; k < table.size(); ++k) {
            // m_sounds owns every sound, and the tables hold only raw pointers to them, which stay
            // valid for the fixture's life.
            m_sounds.push_back(std::make_unique<assets::Sound>(familyName(family, k), QString()));
            table[k] = m_sounds.back().get();
        }
    };
    fill(game.WinGameSounds, "wingame");
    fill(game.LoseGameSounds, "losegame");
    fill(game.GotLetterSounds, "gotletter");
    fill(game.MissLetterSounds, "missletter");
}

void GameFixture::startGame(const QString &word, int maxGuesses)
{
    for (int i = 0; i < 25; ++i) {
        game.defgoodones[std::size_t(i)] = QStringLiteral("win %1").arg(i);
        game.defbadones[std::size_t(i)] = QStringLiteral("lose %1").arg(i);
    }
    if (game.NumBuiltinCategories == 0)
        game.fillBuiltInCatalogue();
    // fillSoundTables fills all four tables at once, so an empty first miss-letter slot means none
    // of them has been filled yet. This keeps a second startGame from refilling them.
    if (!game.MissLetterSounds[0])
        fillSoundTables();
    game.inittheprefs();
    game.ps.maxguesses = maxGuesses;
    game.theword = toCapitals(word);
    game.wordlength = game.theword.size();
    game.parsewords();
    game.letters.fill(0);
    game.guesstogo = maxGuesses;
    game.ClickToContinueFlag = false;
    // Cleared last, so the calls made while setting up do not show up among the events a test
    // checks.
    log.clear();
}
