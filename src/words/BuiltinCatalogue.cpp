/*
 * Builds the game's built-in word categories and draws words from them. Each row of the category
 * table pairs a caption and a picture asset with a pointer to a Game member that holds that
 * category's entries. fillBuiltInCatalogue must run first: it fills those members from the text
 * lists, matched by the same index, and publishes the captions and pictures. Each call to
 * getcategoryword then selects a list, has getrandomcatword pick a position not yet used, and
 * splits that line into fields. BuiltWords and m_categoryPick carry the selected list and the used
 * positions from one draw to the next.
 */
#include "words/BuiltinCatalogue.h"

#include "assets/Assets.h"
#include "game/Game.h"

// One newline-separated text of entries per category, in the same order as the rows of
// kBuiltinCategories.
extern const char *const kCatalogueLists[73];

namespace words {

// The row order is the category index used by builtinEntries, fillBuiltInCatalogue and
// getcategoryword, so it must stay in step with kCatalogueLists.
const BuiltinCategory kBuiltinCategories[kBuiltinCategoryCount] = {
    {"Anatomy", &assets::r2149, &GameState::CatAnatomy},
    {"Animals", &assets::r2137, &GameState::CatAnimals},
    {"Artists", &assets::r2147, &GameState::CatArtists},
    {"Astronauts", &assets::r2188, &GameState::CatAstronauts},
    {"Astronomy", &assets::r2134, &GameState::CatAstronomy},
    {"Authors", &assets::r2144, &GameState::CatAuthors},
    {"Baseball Teams", &assets::r2156, &GameState::CatBaseballTeams},
    {"Basketball Teams", &assets::r2157, &GameState::CatBasketballTeams},
    {"Best Actors", &assets::r2177, &GameState::CatBestActors},
    {"Best Actresses", &assets::r2175, &GameState::CatBestActresses},
    {"Best Pictures", &assets::r2176, &GameState::CatBestPictures},
    {"Birds", &assets::r2139, &GameState::CatBirds},
    {"Black Lives Matter", &assets::BlackLivesMatter, &GameState::CatBlackLivesMatter},
    {"Books", &assets::Books, &GameState::CatBooks},
    {"Canada", &assets::r2160, &GameState::CatCanada},
    {"Cars", &assets::r2152, &GameState::CatCars},
    {"Cartoons and Comics", &assets::r2142, &GameState::CatCartoonsAndComics},
    {"Chess", &assets::r2191, &GameState::CatChess},
    {"Christmas", &assets::r2171, &GameState::CatChristmas},
    {"Cities", &assets::r2141, &GameState::CatCities},
    {"Clothing", &assets::r2182, &GameState::CatClothing},
    {"Colors", &assets::r2170, &GameState::CatColorNames},
    {"Composers", &assets::r2133, &GameState::CatComposers},
    {"Computer Buzzwords", &assets::r2138, &GameState::CatComputerBuzzwords},
    {"Confusing Pairs", &assets::ConfusingPairs, &GameState::CatConfusingPairs},
    {"Constellations", &assets::r2161, &GameState::CatConstellations},
    {"Cosmetics Aisle", &assets::r2183, &GameState::CatCosmeticsAisle},
    {"Cosmology", &assets::r2194, &GameState::CatCosmology},
    {"Countries", &assets::r2131, &GameState::CatCountries},
    {"Country Music", &assets::r2186, &GameState::CatCountryMusic},
    {"Desserts", &assets::r2162, &GameState::CatDesserts},
    {"Dinosaurs", &assets::r2148, &GameState::CatDinosaurs},
    {"Dogs", &assets::r2196, &GameState::CatDogs},
    {"Elements", &assets::r2189, &GameState::CatElements},
    {"First Ladies", &assets::r2181, &GameState::CatFirstLadies},
    {"Football Teams", &assets::r2159, &GameState::CatFootballTeams},
    {"Fruits", &assets::r2173, &GameState::CatFruits},
    {"Hard High School Words", &assets::HardHighSchoolWords, &GameState::CatHardHighSchoolWords},
    {"Hard Words", &assets::r2166, &GameState::CatHardWords},
    {"Hockey Teams", &assets::r2158, &GameState::CatHockeyTeams},
    {"Insects", &assets::r2168, &GameState::CatInsects},
    {"Islands", &assets::r2163, &GameState::CatIslands},
    {"Jazz", &assets::r2187, &GameState::CatJazz},
    {"Jewelry", &assets::r2185, &GameState::CatJewelry},
    {"Jobs", &assets::r2190, &GameState::CatJobs},
    {"Magazines", &assets::r2167, &GameState::CatMagazines},
    {"Mars", &assets::r2195, &GameState::CatMars},
    {"Monsters", &assets::r2153, &GameState::CatMonsters},
    {"Musical Instruments", &assets::r2135, &GameState::CatMusicalInstruments},
    {"Mythology", &assets::r2143, &GameState::CatMythology},
    {"Olympic Events", &assets::r2145, &GameState::CatOlympicEvents},
    {"Operas", &assets::r2140, &GameState::CatOperas},
    {"Planets", &assets::r2179, &GameState::CatPlanets},
    {"Presidents", &assets::r2132, &GameState::CatPresidents},
    {"Religion", &assets::r2154, &GameState::CatReligion},
    {"Rock and Roll", &assets::r2128, &GameState::CatRockAndRoll},
    {"Rocks and Minerals", &assets::r2169, &GameState::CatRocksAndMinerals},
    {"Scientists", &assets::r2192, &GameState::CatScientists},
    {"Shakespeare", &assets::r2174, &GameState::CatShakespeare},
    {"Shakespearean Phrases", &assets::r2197, &GameState::CatShakespeareanPhrases},
    {"Star Trek", &assets::r2178, &GameState::CatStarTrek},
    {"States", &assets::r2129, &GameState::CatStates},
    {"State Capitals", &assets::r2130, &GameState::CatStateCapitals},
    {"Street Signs", &assets::r2150, &GameState::CatStreetSigns},
    {"Television Shows", &assets::r2136, &GameState::CatTelevisionShows},
    {"Tools", &assets::r2151, &GameState::CatTools},
    {"Toys and Games", &assets::r2184, &GameState::CatToysAndGames},
    {"Trees", &assets::r2164, &GameState::CatTrees},
    {"Universities", &assets::r2193, &GameState::CatUniversities},
    {"Vegetables", &assets::r2172, &GameState::CatVegetables},
    {"Vice Presidents", &assets::r2155, &GameState::CatVicePresidents},
    {"Weather", &assets::r2165, &GameState::CatWeather},
    {"Women in History", &assets::r2180, &GameState::CatWomenInHistory},
};

QStringList builtinEntries(int index)
{
    // SkipEmptyParts drops blank lines, such as a trailing newline, so no empty entry can be
    // drawn.
    return QString::fromUtf8(kCatalogueLists[index]).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

WordEntry splitWordEntry(const QString &entry)
{
    // A line is split on '|'. The first four fields fill the entry's four members in order, and
    // any later fields are ignored.
    const QStringList fields = entry.split(QLatin1Char('|'));
    // Fields missing from a short line come back empty. For example, "owl|a bird" fills the first
    // two members and leaves the last two empty.
    const auto field = [&fields](qsizetype i) { return i < fields.size() ? fields[i] : QString(); };
    return {field(0), field(1), field(2), field(3)};
}

} // namespace words

void Game::fillBuiltInCatalogue()
{
    using namespace words;
    QStringList captions;
    for (const BuiltinCategory &c : kBuiltinCategories)
        captions.append(QString::fromUtf8(c.caption));
    // Captions are listed in table order, so a caption's position is its category index.
    BuiltInCategories = captions;

    // Read now, decoded when first drawn.
    QList<assets::LazyPicture> pictures;
    for (const BuiltinCategory &c : kBuiltinCategories)
        pictures.append(assets::LazyPicture::read(c.picture));
    BuiltInPictures = pictures;

    // This count comes from the captions just built, so it always matches the table.
    NumBuiltinCategories = BuiltInCategories.size();

    // Each list member of Game is reached through its pointer-to-member and is filled from the
    // text with the same index.
    for (int i = 0; i < kBuiltinCategoryCount; ++i)
        this->*kBuiltinCategories[i].list = builtinEntries(i);
}

void Game::getcategoryword(qint64 category, QString &word, QString &information, QString &hint)
{
    if (category >= 0 && category < words::kBuiltinCategoryCount)
        BuiltWords = &(this->*words::kBuiltinCategories[category].list);
    // An index outside the catalogue keeps the previous list; before any list there is none,
    // and the first category's list stands in, so a word is always drawn from a real list.
    if (!BuiltWords || BuiltWords->isEmpty())
        BuiltWords = &(this->*words::kBuiltinCategories[0].list);
    // This case is reached only when category 0's list is empty as well. Clearing all three
    // outputs keeps a stale word from being returned.
    if (BuiltWords->isEmpty()) {
        word.clear();
        information.clear();
        hint.clear();
        return;
    }
    // The list size is passed so that a change in size resets the record of used words.
    const qint64 position = getrandomcatword(category, BuiltWords->size());
    const words::WordEntry entry = words::splitWordEntry(BuiltWords->at(position));
    word = entry.word;
    information = entry.information;
    hint = entry.hint;
}

// Picks an index into a list of count entries, avoiding indexes already handed out for the same
// category and count until every one has been used.
qint64 Game::getrandomcatword(qint64 category, qint64 count)
{
    auto &m = m_categoryPick;
    // The used-word record has a fixed size, so only its first capped slots can be tracked.
    const qint64 capped = qMin<qint64>(count, qint64(m.usedwords.size()));
    // Switching to another category or a list of another size starts the record afresh.
    if (count != m.thelastwordmax || category != m.thelastcategory) {
        m.thelastwordmax = capped;
        m.thelastcategory = category;
        m.usedwords.fill(0);
    }
    const auto isFree = [&m](qint64 i) { return m.usedwords[std::size_t(i)] == 0; };
    bool anyFree = false;
    for (qint64 i = 0; i < m.thelastwordmax && !anyFree; ++i)
        anyFree = isFree(i);
    // Once every slot in range has been used, all of them become free again and a new round
    // begins.
    if (!anyFree)
        m.usedwords.fill(0);

    // Random tries come first. With 5 entries and slots 0, 2 and 3 already used, a try hits slot 1
    // or slot 4 two times in five.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const qint64 r = getrandomnumber(0, m.thelastwordmax - 1);
        if (isFree(r)) {
            m.usedwords[std::size_t(r)] = 1;
            return r;
        }
    }
    // If all 100 random tries miss, the lowest free slot is taken instead. In the example above
    // that is slot 1, so a pick is still made.
    for (qint64 i = 0; i < m.thelastwordmax; ++i) {
        if (isFree(i)) {
            m.usedwords[std::size_t(i)] = 1;
            return i;
        }
    }
    return 0;
}
