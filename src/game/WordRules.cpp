// The rules a word or phrase must meet, the break of a long phrase into two lines, the count of
// its words and letters, and the folding of accented letters to A to Z.

#include "game/Game.h"
#include "platform/LetterFolds.h"

#include <QList>

namespace {

// One board line holds 26 characters, so a longer phrase must break at a blank into two lines; 52
// is the longest that two full lines could hold.
constexpr int kLineLength = 26;
constexpr int kMaxWordLength = 52;

// Only U+0020 counts as a blank; a tab or any other space fails the letter check in iswordok.
bool isBlank(char32_t c) { return c == U' '; }

// One character in, one out (QString::fromUcs4 would take a lone U+FEFF for a byte-order mark
// and drop it, so a word would be checked and played without it).
QString fromCodePoint(char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(c)));
}

// The blanks of a phrase, as positions counted from 1.
QList<qsizetype> blankPositions(const QList<uint> &chars)
{
    // Example: "AB CD E" gives [3, 6].
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (isBlank(chars[i]))
            blanks.append(i + 1);
    return blanks;
}

} // namespace

// Each code point is upper-cased on its own by QChar's one-to-one mapping, so the count of code
// points never changes; a character with no capital stays as it is.
QString toCapitals(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const uint c : text.toUcs4())
        result += fromCodePoint(QChar::toUpper(c));
    return result;
}

// The checks run in this order on the capitalised text, so lower-case letters pass too; the first
// failure is reported (only when showErrors) and returns false.
bool Game::iswordok(const QString &word, bool showErrors)
{
    const auto fail = [&](const char *message) {
        if (showErrors)
            m_platform.messages.message(QString::fromUtf8(message));
        return false;
    };

    const QString capitals = toCapitals(word);
    const QList<uint> chars = capitals.toUcs4();
    const qsizetype n = chars.size();

    // Counted in code points after capitalising, so a letter outside the Basic Multilingual Plane
    // counts once.
    if (n < 1 || n > kMaxWordLength)
        return fail("Word Length Error. Please correct...");
    for (const uint c : chars) {
        if (!isBlank(c) && !isallowableletter(fromCodePoint(c)))
            return fail("Character Entry Error. Use alphabetic characters A through Z only and a space "
                        "between words as required. Please correct...");
    }
    // chars is not empty here, since n is at least 1.
    if (isBlank(chars.first()))
        return fail("First Character Error. A space character cannot be the first character in a word "
                    "or phrase. Please correct...");
    if (isBlank(chars.last()))
        return fail("Last Character Error. A space character cannot be the last character in a word or "
                    "phrase. Please correct...");
    for (qsizetype i = 1; i < n; ++i) {
        if (isBlank(chars[i - 1]) && isBlank(chars[i]))
            return fail("Space Character Error. There cannot be two or more space characters in a row in "
                        "a word or phrase. Please correct...");
    }
    if (n <= kLineLength)
        return true;
    // The break position is only needed for the test here; the callers that lay out the phrase ask
    // for it themselves.
    qint64 breakPosition = 0;
    if (!islongphrasedivisible(capitals, breakPosition))
        return fail("Multi-Line Error. The phrase entered cannot correctly fit into two lines of 26 "
                    "characters or less per line. Please correct...");
    return true;
}

// Tries the blanks from last to first, so it picks the latest blank where the text before it (p -
// 1 characters) and the text after it (n - p) each fit in 26; the blank itself belongs to neither
// line. Example: 30 characters with blanks at 5 and 20: p = 20 gives 19 and 10, so breakPosition
// is 20. With no such blank it sets 0 and returns false.
bool Game::islongphrasedivisible(const QString &phrase, qint64 &breakPosition)
{
    const QList<uint> chars = phrase.toUcs4();
    const qsizetype n = chars.size();
    const QList<qsizetype> blanks = blankPositions(chars);
    for (auto it = blanks.crbegin(); it != blanks.crend(); ++it) {
        const qsizetype p = *it;
        if (p - 1 <= kLineLength && n - p <= kLineLength) {
            breakPosition = p;
            return true;
        }
    }
    breakPosition = 0;
    return false;
}

void Game::parsewords()
{
    const QList<uint> chars = theword.toUcs4();
    qint64 blanks = 0;
    for (const uint c : chars)
        if (isBlank(c))
            ++blanks;
    // A trailing blank ends no new word; otherwise there is one word more than blanks, so an empty
    // theword counts as one word.
    numberofwords = (!chars.isEmpty() && isBlank(chars.last())) ? blanks : blanks + 1;

    // k is the index of the current word: each blank starts the next slot at 0. Example: "AB CDE"
    // gives [2, 3]. Slots past the last word keep their earlier values.
    qsizetype k = 0;
    numberofletters[0] = 0;
    for (const uint c : chars) {
        if (isBlank(c)) {
            ++k;
            numberofletters.at(k) = 0;
        } else {
            numberofletters.at(k) += 1;
        }
    }
}

// Folds a single code point to its base letter from baseLetterOf; when that gives 0, or the text
// is not exactly one code point, the text comes back unchanged.
QString Game::getbasechar(const QString &character)
{
    const QList<uint> chars = character.toUcs4();
    if (chars.size() != 1)
        return character;
    const char base = baseLetterOf(chars.first());
    return base ? QString(QChar(base)) : character;
}

qint64 Game::letterIndexOf(char32_t character)
{
    const QString base = getbasechar(QString::fromUcs4(&character, 1));
    if (base.size() != 1)
        return -1;
    // Taken from the UTF-16 unit, so any base outside A to Z, lower case included, falls outside 0
    // to 25 and gives -1. Example: "C" gives 2.
    const qint64 index = base.front().unicode() - u'A';
    return index >= 0 && index < 26 ? index : -1;
}

// True for an ASCII letter of either case, or for text equal to one of the first 59 SpecialChars
// entries; entries past 59 are never looked at.
bool Game::isallowableletter(const QString &character) const
{
    if (character.isEmpty())
        return false;
    if (character.size() == 1) {
        const QChar c = character.front();
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            return true;
    }
    for (qsizetype i = 0; i < SpecialChars.size() && i < 59; ++i)
        if (SpecialChars[i] == character)
            return true;
    return false;
}
