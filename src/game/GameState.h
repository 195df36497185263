#pragma once
// The whole state of the game, held by the main window. Every part of the program reads and
// writes these properties by name; there is no second store of game state.

#include "app/ThePrefsStruct.h"
#include "assets/Assets.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace assets { class Sound; }
class RandomPort;

using SoundRef = const assets::Sound *;  // nullptr: no sound

struct GameState {
    static constexpr int kLetters = 26;

    // Fixed colours.
    QColor blackcolor = QColor(QRgb(0x000000));
    QColor whitecolor = QColor(QRgb(0xFFFFFF));
    QColor yellowcolor = QColor(QRgb(0xFFFF00));

    ThePrefsStruct ps;  // the preferences record
    // The record's counters as this copy of the game last read or wrote the preferences file
    // (app/PrefsFile.cpp): what another copy adds to the file meanwhile is kept at the next
    // save. None until the file has been loaded or saved.
    std::optional<PrefsCounters> psCountersOnDisk;

    std::array<QColor, 19> thecolors{};   // board palette (black until the start tables)
    qint64 facestate = 0;                 // 0 neutral, 1 happy, -1 sad
    qint64 guesstogo = 6;                 // wrong guesses the game still allows
    qint64 theguesscolorindex = 1;        // colour of the remaining-guess marks
    bool WordArrowFlag = false;
    bool LetterArrowFlag = false;
    QString infotext;                     // the text of the information area
    bool TimerLogoFlag = false;
    QColor graycolor = QColor(QRgb(0xCCCCCC));
    qint64 tempwins = 0;
    qint64 templosses = 0;
    qint64 tempstreakcount = 0;           // n > 0: n wins in a row; n < 0: -n losses in a row
    QString theword;                      // the word or phrase, in capitals
    QString thenextinfotext = QStringLiteral("Info about the word just guessed normally goes here...");
    QString thenexthinttext = QStringLiteral("A Hint Normally Goes Here");
    qint64 wordlength = 0;
    std::array<QImage, kLetters> LetterIconsUpper{};
    std::array<QImage, kLetters> LetterIconsLower{};
    std::array<qint64, kLetters> letters{};   // 1: guessed in this game
    std::array<QString, 25> defgoodones{};
    std::array<QString, 25> defbadones{};
    std::array<qint64, kLetters> lettericonxpos{};
    bool LetterIconFlag = false;
    qint64 whichlettericon = 0;
    std::array<SoundRef, 2> WinGameSounds{};
    std::array<SoundRef, 7> LoseGameSounds{};
    std::array<SoundRef, 8> GotLetterSounds{};
    std::array<SoundRef, 11> MissLetterSounds{};
    const QString HintTextTitleString = QStringLiteral("Quillgrove");
    const QString HintTextTitleClickString = QStringLiteral("Click here for a hint...");
    const QString HintTextNotAvailableString = QStringLiteral("Sorry, there is no hint available at this time.");
    qint64 numberofwords = 0;
    std::array<qint64, 52> numberofletters{};
    bool ClickToContinueFlag = false;
    const QString HintTextClickToContinueString = QStringLiteral("Click or type any key to continue...");
    const QString GameResetOKString =
        QStringLiteral("A game is in progress and will be reset if you continue. OK?");
    qint64 NumBuiltinCategories = 0;
    bool EnterPictureFlag = false;
    QString EnterPictureFileItem;         // path of the entered word's picture; empty: none
    bool TimeToUseEnterPictureFlag = false;
    std::array<QColor, 10> thebackcolors{};
    QString PhotoPictureFileItem;         // path of the current photo; empty: none
    bool TimeToUsePhotoPictureFlag = false;
    QStringList BuiltInCategories;
    QList<assets::LazyPicture> BuiltInPictures;

    // The 73 built-in word lists; each entry is "word|information|hint" with missing fields empty.
    QStringList CatAnatomy, CatAnimals, CatArtists, CatAstronauts, CatAstronomy, CatAuthors,
        CatBaseballTeams, CatBasketballTeams, CatBestActors, CatBestActresses, CatBestPictures, CatBirds,
        CatBlackLivesMatter, CatCanada, CatCars, CatCartoonsAndComics, CatChess, CatChristmas, CatCities,
        CatClothing, CatColorNames, CatComposers, CatComputerBuzzwords, CatConfusingPairs,
        CatConstellations, CatCosmeticsAisle, CatCosmology, CatCountries, CatCountryMusic, CatDesserts,
        CatDinosaurs, CatDogs, CatElements, CatFirstLadies, CatFootballTeams, CatFruits,
        CatHardHighSchoolWords, CatHardWords, CatHockeyTeams, CatInsects, CatIslands, CatJazz, CatJewelry,
        CatJobs, CatMagazines, CatMars, CatMonsters, CatMusicalInstruments, CatMythology, CatOlympicEvents,
        CatOperas, CatPlanets, CatPresidents, CatReligion, CatRockAndRoll, CatRocksAndMinerals,
        CatShakespeare, CatShakespeareanPhrases, CatStarTrek, CatStates, CatStateCapitals, CatStreetSigns,
        CatVicePresidents, CatWeather, CatWomenInHistory, CatScientists, CatTelevisionShows, CatTools,
        CatToysAndGames, CatTrees, CatUniversities, CatVegetables;

    RandomPort *theglobrand = nullptr;    // the one random source; none until the start tables
    const QStringList *BuiltWords = nullptr;  // the list of the last built-in word (not a copy)
    qint64 thetimelimit = 0;              // seconds: 0, 5, 10 or 20
    qint64 SecondsSinceGuess = 0;
    qint64 tick1flag = 0;
    qint64 tick2flag = 0;
    std::array<QString, 101> CustomWordFileNames{};
    qint64 NumCustomCategories = 0;
    std::array<QString, 101> CustomCategories{};
    QString thenextpicname;
    std::array<QString, 101> CustomLines{};
    bool TimeToUseCustomPictureFlag = false;
    QStringList SpecialChars = QStringList(60);    // 59 entries after the start tables
    QStringList SpecialUppers = QStringList(31);   // 30 entries after the start tables
    qint64 gHINTTYPE = 0;                 // message bar: 0 nothing, 1 title, 2 hint, 3 continue
    QImage gLetterUpDownPict;
    QImage gWordUpDownPict;
    QImage gTimerPict;
    QStringList CatBooks;

    // While the word display or the remaining-guess column flashes, the colour index shown in
    // place of the player's own (-1: none). The flash never touches the preferences record, so
    // a save in the middle of a flash stores the player's colours.
    qint64 wordAreaFlashIndex = -1;
    qint64 guessAreaFlashIndex = -1;
    qint64 shownWordAreaColorIndex() const { return wordAreaFlashIndex >= 0 ? wordAreaFlashIndex : ps.wordareacolorindex; }
    qint64 shownGuessAreaColorIndex() const { return guessAreaFlashIndex >= 0 ? guessAreaFlashIndex : ps.guessareacolorindex; }
};
