// The defaults of the preferences record and the check of a loaded record.

#include "game/Game.h"

namespace {

// Counters such as totalgames are capped at the struct's kCounterMax, 2,000,000,000.
constexpr int32_t kCounterMax = ThePrefsStruct::kCounterMax;
constexpr int32_t kFrameMax = 32000;

// A field named by member pointer with inclusive bounds, so checktheprefs tests every int32 field
// in one loop over kRanges.
struct Int32Range {
    int32_t ThePrefsStruct::*field;
    int32_t low;
    int32_t high;
};

// One-byte switches: each must hold exactly 0 or 1, and any other byte fails the check.
constexpr uint8_t ThePrefsStruct::*kBooleans[] = {
    &ThePrefsStruct::soundon,        &ThePrefsStruct::spellwordwon,   &ThePrefsStruct::spellwordlost,
    &ThePrefsStruct::speakwordwon,   &ThePrefsStruct::speakwordlost,  &ThePrefsStruct::speakphrasewon,
    &ThePrefsStruct::speakphraselost, &ThePrefsStruct::speakgamestate, &ThePrefsStruct::speakinfo,
    &ThePrefsStruct::worduppercase,  &ThePrefsStruct::letteruppercase, &ThePrefsStruct::stretchphotos,
    &ThePrefsStruct::clearinfo,
};

// Inclusive bounds per field. prefsversion has equal low and high, so only kFormatMark passes. The
// width and height minimums of 850 and 600 equal the defaults inittheprefs writes.
constexpr Int32Range kRanges[] = {
    {&ThePrefsStruct::prefsversion, ThePrefsStruct::kFormatMark, ThePrefsStruct::kFormatMark},
    {&ThePrefsStruct::programstarts, 0, kCounterMax},
    {&ThePrefsStruct::totalgames, 0, kCounterMax},
    {&ThePrefsStruct::totalwins, 0, kCounterMax},
    {&ThePrefsStruct::totallosses, 0, kCounterMax},
    {&ThePrefsStruct::reserved6, 0, kCounterMax},
    {&ThePrefsStruct::reserved7, 0, kCounterMax},
    {&ThePrefsStruct::reserved8, 0, kCounterMax},
    {&ThePrefsStruct::hintmode, 0, 2},
    {&ThePrefsStruct::timerchoice, 0, 3},
    {&ThePrefsStruct::wordflashes, 1, 5},
    {&ThePrefsStruct::unusedsetting, 0, 7},
    {&ThePrefsStruct::windowcolorindex, 0, 9},
    {&ThePrefsStruct::letterareacolorindex, 0, 18},
    {&ThePrefsStruct::wordareacolorindex, 0, 18},
    {&ThePrefsStruct::scoreareacolorindex, 0, 18},
    {&ThePrefsStruct::guessareacolorindex, 0, 18},
    {&ThePrefsStruct::numwinphrases, 1, 50},
    {&ThePrefsStruct::numlosephrases, 1, 50},
    {&ThePrefsStruct::wordsource, 0, 4},
    {&ThePrefsStruct::numrandcats, 0, 200},
    {&ThePrefsStruct::customcatindex, 0, 99},
    {&ThePrefsStruct::windowleft, 0, kFrameMax},
    {&ThePrefsStruct::windowwidth, 850, kFrameMax},
    {&ThePrefsStruct::windowtop, 0, kFrameMax},
    {&ThePrefsStruct::windowheight, 600, kFrameMax},
};

// maxguesses accepts only these five even counts. For example, 5 or 14 fails the check.
bool isMaxGuesses(int32_t n) { return n == 4 || n == 6 || n == 8 || n == 10 || n == 12; }

} // namespace

// Writes a value into every field that checktheprefs tests. checktheprefs also calls it to replace
// a record that fails.
void Game::inittheprefs()
{
    ps.prefsversion = ThePrefsStruct::kFormatMark;
    ps.soundon = 1;
    ps.maxguesses = 6;
    ps.programstarts = 0;
    ps.totalgames = 0;
    ps.totalwins = 0;
    ps.totallosses = 0;
    ps.reserved6 = 0;
    ps.reserved7 = 0;
    ps.reserved8 = 0;
    ps.spellwordwon = 0;
    ps.spellwordlost = 0;
    ps.speakwordwon = 1;
    ps.speakwordlost = 1;
    ps.speakphrasewon = 1;
    ps.speakphraselost = 1;
    ps.speakgamestate = 0;
    ps.speakinfo = 0;
    ps.worduppercase = 1;
    ps.letteruppercase = 1;
    ps.hintmode = 0;
    ps.timerchoice = 0;
    ps.wordflashes = 3;
    ps.stretchphotos = 1;
    ps.clearinfo = 0;
    ps.unusedsetting = 5;
    ps.windowcolorindex = 6;
    ps.letterareacolorindex = 5;
    ps.wordareacolorindex = 18;
    ps.scoreareacolorindex = 7;
    ps.guessareacolorindex = 0;
    ps.numwinphrases = 25;
    ps.numlosephrases = 25;

    // Only the first 25 slots of each list are filled, matching numwinphrases and numlosephrases
    // of 25. defgoodones and defbadones must each hold at least 25 entries.
    for (int i = 0; i < 25; ++i)
        ps.setWinphrases(i, defgoodones[i]);
    for (int i = 0; i < 25; ++i)
        ps.setLosephrases(i, defbadones[i]);

    ps.wordsource = 3;
    ps.builtincatindex = 5;
    ps.numrandcats = int32_t(NumBuiltinCategories);
    // Flags for the built-in categories are set to 1 and the rest, up to 200, to 0. With 12
    // built-in categories, indices 0 to 11 would get 1 and indices 12 to 199 would get 0.
    for (int i = 0; i < ThePrefsStruct::kRandCatFlags; ++i)
        ps.setRandcatflags(i, i < NumBuiltinCategories ? 1 : 0);

    ps.customcatindex = 0;
    ps.windowtop = 50;
    ps.windowleft = 5;
    ps.windowwidth = 850;
    ps.windowheight = 600;
}

// Each test is folded into ok with &= instead of returning early, so every test runs. A single
// failure resets the whole record, not just the bad field.
bool Game::checktheprefs()
{
    bool ok = true;
    for (const auto field : kBooleans)
        ok &= ps.*field <= 1;
    for (const Int32Range &range : kRanges)
        ok &= ps.*range.field >= range.low && ps.*range.field <= range.high;
    ok &= isMaxGuesses(ps.maxguesses);
    for (int i = 0; i < ThePrefsStruct::kRandCatFlags; ++i)
        ok &= ps.randcatflags(i) == 0 || ps.randcatflags(i) == 1;
    // Tested apart from kRanges because its upper bound, NumBuiltinCategories, is exclusive.
    ok &= ps.builtincatindex >= 0 && ps.builtincatindex < NumBuiltinCategories;

    if (ok)
        return true;
    // The defaults replace the bad record before the single beep, so the caller gets false with a
    // usable record in memory.
    inittheprefs();
    m_platform.alert.beep();
    return false;
}
