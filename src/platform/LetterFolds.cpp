// The base letter each letter of the game folds to.

#include "platform/LetterFolds.h"

namespace {

// Accented and special letters and the base letter each folds to.
struct Fold {
    // Compared directly with a char32_t, so only single UTF-16 characters can be listed.
    char16_t character;
    char base;
};

constexpr Fold kFolds[] = {
    {u'Ä', 'A'}, {u'Å', 'A'}, {u'á', 'A'}, {u'à', 'A'}, {u'â', 'A'}, {u'ä', 'A'}, {u'ã', 'A'},
    {u'å', 'A'}, {u'Æ', 'A'}, {u'æ', 'A'}, {u'À', 'A'}, {u'Ã', 'A'}, {u'Â', 'A'}, {u'Á', 'A'},
    {u'Ç', 'C'}, {u'ç', 'C'},
    {u'é', 'E'}, {u'è', 'E'}, {u'ê', 'E'}, {u'ë', 'E'}, {u'É', 'E'}, {u'Ê', 'E'}, {u'Ë', 'E'}, {u'È', 'E'},
    {u'\uFB01', 'F'}, {u'\uFB02', 'F'},
    {u'í', 'I'}, {u'ì', 'I'}, {u'î', 'I'}, {u'ï', 'I'}, {u'Í', 'I'}, {u'Î', 'I'}, {u'Ï', 'I'}, {u'Ì', 'I'},
    {u'ñ', 'N'}, {u'Ñ', 'N'},
    {u'Ö', 'O'}, {u'ó', 'O'}, {u'ò', 'O'}, {u'ô', 'O'}, {u'ö', 'O'}, {u'õ', 'O'}, {u'Õ', 'O'},
    {u'Œ', 'O'}, {u'œ', 'O'}, {u'Ó', 'O'}, {u'Ô', 'O'}, {u'Ò', 'O'},
    {u'ß', 'S'},
    {u'ú', 'U'}, {u'ù', 'U'}, {u'û', 'U'}, {u'ü', 'U'}, {u'Ü', 'U'}, {u'Ú', 'U'}, {u'Û', 'U'}, {u'Ù', 'U'},
    {u'ÿ', 'Y'}, {u'Ÿ', 'Y'},
};

} // namespace

// Plain letters skip the table, for example 'q' becomes 'q' - 'a' + 'A', which is 'Q'.
char baseLetterOf(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return char(c);
    if (c >= U'a' && c <= U'z')
        return char(c - U'a' + U'A');
    // A linear scan in table order, where the first matching entry gives the base.
    for (const Fold &fold : kFolds)
        if (fold.character == c)
            return fold.base;
    // Digits, blanks, punctuation and any letter missing from kFolds all end here.
    return 0;
}
