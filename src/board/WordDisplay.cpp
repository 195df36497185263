// The word display: the word on one or two lines, its colour and its flashes.

#include "board/Painters.h"

#include "assets/Assets.h"
#include "game/Game.h"

namespace {

constexpr qint64 kLineLength = 26;
constexpr qint64 kPitch = 27;
constexpr qint64 kTileLeft = 17;
constexpr qint64 kTileWidth = 30;
constexpr qint64 kTileHeight = 43;
constexpr qint64 kBlankLeft = 24;
constexpr qint64 kBlankWidth = 15;
constexpr qint64 kBlankHeight = 3;

// The letter sheet: cells of 30 × 44 at x = 1 + 31k, in four rows.
constexpr int kCellWidth = 30;
constexpr int kCellHeight = 44;
constexpr int kCellPitch = 31;
constexpr int kRowCapitals = 1;
constexpr int kRowSmall = 46;
constexpr int kRowAccentedCapitals = 91;
constexpr int kRowAccentedSmall = 136;

constexpr int kColourCount = 19;

// Where character i (from 1) of the word stands: line 1 or 2 and its column there; line 0 for
// the blank at the break, which stands on neither line.
struct Place {
    int line = 0;
    qint64 column = 0;
};

Place placeOf(qint64 i, qint64 breakPosition)
{
    if (i < breakPosition)
        return {1, i - 1};
    if (i > breakPosition)
        return {2, i - breakPosition - 1};
    return {};
}

QString characterAt(const QList<uint> &chars, qint64 i)
{
    const char32_t c = char32_t(chars.at(qsizetype(i - 1)));
    return QString::fromUcs4(&c, 1);
}

} // namespace

namespace board {

qint64 wordBreakPosition(const Game &game)
{
    if (game.wordlength <= kLineLength)
        return kLineLength + 1;
    qint64 position = 0;
    Game::islongphrasedivisible(game.theword, position);
    return position;
}

void mydrawletter(QPainter &painter, const Game &game, const QString &character, qint64 x, qint64 y)
{
    const bool capitals = game.ps.worduppercase != 0;
    int column = -1;
    int row = 0;
    const QList<uint> code = character.toUcs4();
    if (code.size() == 1 && code.first() >= 'A' && code.first() <= 'Z') {
        column = int(code.first() - 'A');
        row = capitals ? kRowCapitals : kRowSmall;
    } else {
        for (int k = 0; k < 30 && k < game.SpecialUppers.size(); ++k) {
            if (game.SpecialUppers.at(k) == character) {
                column = k;
                row = capitals ? kRowAccentedCapitals : kRowAccentedSmall;
                break;
            }
        }
    }
    if (column < 0) {
        // A letter without a cell of its own (the fi ligature) shows the tile of its base letter.
        const QList<uint> code = character.toUcs4();
        const qint64 letter = code.size() == 1 ? Game::letterIndexOf(code.front()) : -1;
        if (letter < 0)
            return;
        column = int(letter);
        row = capitals ? kRowCapitals : kRowSmall;
    }
    const QRect cell(1 + kCellPitch * column, row, kCellWidth, kCellHeight);
    const QRect tile{int(x), int(y), int(kTileWidth), int(kTileHeight)};
    const QImage sheet = assets::LetterGrid();
    if (sheet.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(tile, sheet, cell);  // the 44-pixel cell is scaled to 43, not cut
    painter.restore();
}

void paintWordArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, paletteColor(game, game.shownWordAreaColorIndex()), game.blackcolor);

    const QList<uint> chars = game.theword.toUcs4();
    const qint64 count = qMin(game.wordlength, qint64(chars.size()));
    const qint64 breakPosition = wordBreakPosition(game);

    // A bar under every character that is not a blank, guessed or not.
    for (qint64 i = 1; i <= count; ++i) {
        if (chars.at(qsizetype(i - 1)) == ' ')
            continue;
        const Place place = placeOf(i, breakPosition);
        if (place.line == 0)
            continue;
        const int top = place.line == 1 ? 46 : 92;
        painter.fillRect(QRect(int(kBlankLeft + kPitch * place.column), top, int(kBlankWidth), int(kBlankHeight)),
                         game.blackcolor);
    }

    // Over each bar the character itself, accents and all, once its base letter is guessed.
    const QList<uint> capitals = toCapitals(game.theword).toUcs4();
    for (qint64 i = 1; i <= count && i <= capitals.size(); ++i) {
        if (capitals.at(qsizetype(i - 1)) == ' ')
            continue;
        const QString character = characterAt(capitals, i);
        const qint64 k = Game::letterIndexOf(capitals.at(qsizetype(i - 1)));
        if (k < 0 || game.letters[std::size_t(k)] != 1)
            continue;
        const Place place = placeOf(i, breakPosition);
        if (place.line == 0)
            continue;
        mydrawletter(painter, game, character, kTileLeft + kPitch * place.column, place.line == 1 ? 1 : 47);
    }
}

} // namespace board

bool Game::WordArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag) {
        if (!refuseNewGameWhileResolving())
            newgame();
        return true;
    }
    // The next colour after the one shown. During a flash the step lasts only until the flash's
    // next step; the player's own colour is stepped otherwise.
    qint64 next = shownWordAreaColorIndex() + 1;
    if (next >= kColourCount)
        next = 0;
    if (wordAreaFlashIndex >= 0)
        wordAreaFlashIndex = next;
    else
        ps.wordareacolorindex = qint32(next);
    m_window.repaintNow(Area::WordArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::WordBackClick());
    return false;
}

void Game::flashwordarea()
{
    // The flash colour is shown in place of the player's colour; the preferences record keeps the
    // player's colour throughout, so a save during the flash stores it.
    const qint32 saved = ps.wordareacolorindex;
    qint64 flashIndex = qint64(saved) + 1;
    if (flashIndex >= kColourCount)
        flashIndex = 0;
    // A wait ends at once when the game is closing, and nothing more flashes or clicks.
    for (qint64 n = 1; n <= ps.wordflashes && !quitting(); ++n) {
        wordAreaFlashIndex = flashIndex;
        m_window.repaintNow(Area::WordArea);
        if (ps.soundon == 1)
            m_platform.sound.play(assets::guessclick());
        delay(20);
        wordAreaFlashIndex = -1;
        ps.wordareacolorindex = saved;  // a colour click during the flash does not last
        if (quitting())
            return;
        m_window.repaintNow(Area::WordArea);
        if (ps.soundon == 1)
            m_platform.sound.play(assets::guessclick());
        if (n < ps.wordflashes)
            delay(20);
    }
}
