// The tables and start values the game reads for the whole run, filled once when the main
// window opens.

#include "assets/Assets.h"
#include "game/Window1.h"

namespace {

// Seventeen board colours given as 0xRRGGBB; QColor built from a QRgb is made fully opaque, so the
// missing alpha byte does not make them transparent.
const std::array<QRgb, 17> kBoardColours = {
    0xFF9999, 0xCC99CC, 0x99FFFF, 0x999933, 0x99FF99, 0xFFCC33, 0xFF9900, 0xFFFF99, 0x33CC99,
    0xCCCCCC, 0x00CC33, 0x6699CC, 0x999999, 0xFF6699, 0xCC6666, 0x66FF33, 0xFF6666,
};

// Nine window colours that follow white in the ten-entry window palette; Event_Activate picks one
// by ps.windowcolorindex and ignores an index outside 0 to 9.
const std::array<QRgb, 9> kBackColours = {
    0xCCCCCC, 0x999999, 0x666666, 0xCCCC99, 0xCC99CC, 0x99CCCC, 0xCCFFFF, 0xFFCCFF, 0xFFFFCC,
};

// Copied by index into defgoodones, with the loop bounded by defgoodones' length, so this table
// must hold at least that many phrases.
const std::array<const char *, 25> kGoodOnes = {
    "Way to go!",
    "It's a winner!",
    "Fan fan tastic.",
    "Unbelievably great!",
    "You are a genius!",
    "You are the best!",
    "Awesome dude.",
    "You're just too good.",
    "Super dooper!",
    "You are something else!",
    "Super game!",
    "Way to go ine-stine.",
    "Way cool.",
    "Way way cool.",
    "Mega fantastic.",
    "Radical dude.",
    "Go dude.",
    "You go girl.",
    "What an over achiever.",
    "Yo, Brainiac.",
    "Hey smart stuff!",
    "Think you're pretty cool, huh?",
    "You did it!",
    "I'm impressed.",
    "Whoa, totally tubular!",
};

// Copied into defbadones the same way, so it must be at least as long as defbadones.
const std::array<const char *, 25> kBadOnes = {
    "This is not the way to go!",
    "Not too good.",
    "Awww, it's a loser!",
    "You can do better than that.",
    "Darn it.",
    "You blew it.",
    "Aw shoot!",
    "Don't give up.",
    "Keep trying.",
    "Oh darn.",
    "Darn, darn, darn.",
    "Oh pish tosh.",
    "Well, I'll be a son of a gun.",
    "Too darn bad.",
    "What a bummer!",
    "Hey, have faith!",
    "Sorry, but you lost.",
    "Drat, drat, drat.",
    "Rats, foiled again.",
    "Oh, bummer.",
    "Oh well. Tomorrow's another day.",
    "A royal bummer.",
    "You blew it bigtime!",
    "Man oh man oh man.",
    "Don't get upset.",
};

} // namespace

void Window1::initializestuff()
{
    // Palettes: the board's 19 colours, then the window's 10.
    std::array<QColor, 19> colours;
    // The board palette starts with white at index 0 and yellow at index 1, so table entry i lands
    // at index i + 2: 0xFF9999 becomes colour 2, and the last entry, 0xFF6666, becomes colour 18.
    colours[0] = whitecolor;
    colours[1] = yellowcolor;
    for (std::size_t i = 0; i < kBoardColours.size(); ++i)
        colours[i + 2] = QColor(kBoardColours[i]);
    // The palette is assigned whole only after it has been filled, so thecolors is never left
    // partly set.
    thecolors = colours;
    std::array<QColor, 10> backColours;
    backColours[0] = whitecolor;
    for (std::size_t i = 0; i < kBackColours.size(); ++i)
        backColours[i + 1] = QColor(kBackColours[i]);
    // Index 0 is white, and table entry i goes to index i + 1.
    thebackcolors = backColours;

    // The letter tiles, capitals then small letters.
    LetterIconsUpper = {
        assets::UpperA(), assets::UpperB(), assets::UpperC(), assets::UpperD(), assets::UpperE(), assets::UpperF(),
        assets::UpperG(), assets::UpperH(), assets::UpperI(), assets::UpperJ(), assets::UpperK(), assets::UpperL(),
        assets::UpperM(), assets::UpperN(), assets::UpperO(), assets::UpperP(), assets::UpperQ(), assets::UpperR(),
        assets::UpperS(), assets::UpperT(), assets::UpperU(), assets::UpperV(), assets::UpperW(), assets::UpperX(),
        assets::UpperY(), assets::UpperZ(),
    };
    // Twenty-six tiles each, in alphabet order, so a letter's tile sits at its offset from A.
    LetterIconsLower = {
        assets::LowerA(), assets::LowerB(), assets::LowerC(), assets::LowerD(), assets::LowerE(), assets::LowerF(),
        assets::LowerG(), assets::LowerH(), assets::LowerI(), assets::LowerJ(), assets::LowerK(), assets::LowerL(),
        assets::LowerM(), assets::LowerN(), assets::LowerO(), assets::LowerP(), assets::LowerQ(), assets::LowerR(),
        assets::LowerS(), assets::LowerT(), assets::LowerU(), assets::LowerV(), assets::LowerW(), assets::LowerX(),
        assets::LowerY(), assets::LowerZ(),
    };

    // The four sound tables.
    WinGameSounds = {assets::wingame(), assets::wingame2()};
    // The tables hold 2 win, 7 lose, 8 got-letter and 11 miss-letter sounds.
    LoseGameSounds = {assets::losegame(),  assets::losegame2(), assets::losegame3(), assets::losegame4(),
                      assets::losegame5(), assets::losegame6(), assets::losegame7()};
    GotLetterSounds = {assets::gotletter(),  assets::gotletter2(), assets::gotletter3(), assets::gotletter4(),
                       assets::gotletter5(), assets::gotletter6(), assets::gotletter7(), assets::gotletter8()};
    MissLetterSounds = {assets::missletter(),  assets::missletter2(),  assets::missletter3(), assets::missletter4(),
                        assets::missletter5(), assets::missletter6(),  assets::missletter7(), assets::missletter8(),
                        assets::missletter9(), assets::missletter10(), assets::missletter11()};

    // The default winning and losing phrases.
    for (std::size_t i = 0; i < defgoodones.size(); ++i)
        defgoodones[i] = QString::fromUtf8(kGoodOnes[i]);
    for (std::size_t i = 0; i < defbadones.size(); ++i)
        defbadones[i] = QString::fromUtf8(kBadOnes[i]);

    // The start texts, shown until the first game takes its word.
    theword = QStringLiteral("QUILLGROVE");
    // size() counts UTF-16 units, while handOverWord counts code points with toUcs4; for the
    // all-ASCII "QUILLGROVE" both give 10.
    wordlength = theword.size();
    // parsewords runs only after theword and wordlength are both set.
    parsewords();
    infotext = QStringLiteral("Thanks for playing Quillgrove.");
    showInfoText(infotext);
    // These wait as the next game's texts, but getaword clears them before a word source fills
    // them.
    thenextinfotext = QStringLiteral("Thanks very much for playing Quillgrove.");
    thenexthinttext = QStringLiteral("Sorry, there is no hint available at this time.");

    // The one random source; the built-in catalogue already draws from it.
    theglobrand = &m_platform.random;
    // Must stay below the theglobrand assignment.
    initializebuiltinwords();
    initializecustomwords();

    // The accent tables.
    SpecialChars = specialCharsTable();
    // The accent tables are filled after the word catalogues.
    SpecialUppers = specialUppersTable();

    // The start pictures of the two case arrows and the timer button.
    gLetterUpDownPict = assets::LittleArrow();
    // The start pictures are the small arrow for the letter row, the big arrow for the word and
    // the red timer picture.
    gWordUpDownPict = assets::BigArrow();
    gTimerPict = assets::TimerRed();
}
