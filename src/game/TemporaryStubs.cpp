// TEMPORARY: stand-ins for game operations that are being written elsewhere, so the main
// window, the start-up and their tests build and run on this branch. This file goes away when
// the real operations arrive.

#include "game/Game.h"

#include <algorithm>

namespace {

// There are 73 captions, so categories run from 0 to 72, with 0 as "Anatomy".
const char *const kCaptions[] = {
    "Anatomy", "Animals", "Artists", "Astronauts", "Astronomy", "Authors", "Baseball Teams",
    "Basketball Teams", "Best Actors", "Best Actresses", "Best Pictures", "Birds", "Black Lives Matter",
    "Books", "Canada", "Cars", "Cartoons and Comics", "Chess", "Christmas", "Cities", "Clothing", "Colors",
    "Composers", "Computer Buzzwords", "Confusing Pairs", "Constellations", "Cosmetics Aisle", "Cosmology",
    "Countries", "Country Music", "Desserts", "Dinosaurs", "Dogs", "Elements", "First Ladies",
    "Football Teams", "Fruits", "Hard High School Words", "Hard Words", "Hockey Teams", "Insects", "Islands",
    "Jazz", "Jewelry", "Jobs", "Magazines", "Mars", "Monsters", "Musical Instruments", "Mythology",
    "Olympic Events", "Operas", "Planets", "Presidents", "Religion", "Rock and Roll", "Rocks and Minerals",
    "Scientists", "Shakespeare", "Shakespearean Phrases", "Star Trek", "States", "State Capitals",
    "Street Signs", "Television Shows", "Tools", "Toys and Games", "Trees", "Universities", "Vegetables",
    "Vice Presidents", "Weather", "Women in History",
};

// Zero-based caption indexes whose word comes with information text; the largest, 72, is the last
// caption.
const int kWithInformation[] = {3,  4,  5,  8,  9,  10, 12, 13, 19, 22, 27, 28, 33, 34,
                                38, 41, 46, 49, 51, 52, 53, 57, 59, 61, 62, 70, 72};

} // namespace

void Game::fillBuiltInCatalogue()
{
    // Both lists are cleared first, so a second call rebuilds them rather than appending a second
    // copy.
    BuiltInCategories.clear();
    BuiltInPictures.clear();
    for (const char *caption : kCaptions) {
        BuiltInCategories.append(QString::fromLatin1(caption));
        // An empty picture for each caption keeps BuiltInPictures aligned index for index with
        // BuiltInCategories.
        BuiltInPictures.append(QImage());
    }
    // This gives 73, so getaword's random draw spans 0 to 72.
    NumBuiltinCategories = BuiltInCategories.size();
    CatAuthors = {QStringLiteral("MARK TWAIN|Samuel Clemens wrote as Mark Twain")};
}

void Game::getcategoryword(qint64 category, QString &word, QString &information, QString &hint)
{
    // Every category gives the same word; only the information text depends on the category, as
    // with 3, which has information, and 0, which has none.
    word = QStringLiteral("MARK TWAIN");
    const bool informed = std::find(std::begin(kWithInformation), std::end(kWithInformation), category) !=
                          std::end(kWithInformation);
    information = informed ? QStringLiteral("Some information") : QString();
    hint.clear();
}

bool Game::isgameinprogress() const
{
    // A game counts as in progress once any letter mark equals 1; straight after newgame's
    // fill(0), this is false.
    return std::any_of(letters.begin(), letters.end(), [](qint64 mark) { return mark == 1; });
}

bool Game::refuseNewGameWhileResolving()
{
    if (!m_resolving)
        return false;
    // It beeps and returns true, so the caller abandons the new game.
    m_platform.alert.beep();
    return true;
}

void Game::StopTheTimer()
{
    // The timer stops and its area repaints at once to show that.
    m_window.setGuessTimerEnabled(false);
    m_window.repaintNow(Area::TimerArea);
}

void Game::speakthegamestate()
{
    // Nothing is spoken while sound is off.
    if (ps.soundon != 1)
        return;
    m_platform.speech.say(QStringLiteral("Maximum Guesses is set to %1guesses.").arg(ps.maxguesses));
    m_platform.speech.say(QStringLiteral("%1 guesses remaining.").arg(guesstogo));
    m_platform.speech.say(isgameinprogress() ? QStringLiteral("The game is in progress.")
                                             : QStringLiteral("No letters have been guessed yet."));
}

void Game::newgame()
{
    // Each call raises the serial even though no word source is consulted.
    ++m_gameSerial;
    letters.fill(0);
    guesstogo = ps.maxguesses;
    ClickToContinueFlag = false;
    theword = QStringLiteral("MARK TWAIN");
    // This gives 10, counting the space.
    wordlength = theword.size();
}

// Timer ticks do nothing here.
void Game::MyTimer_Action() {}
