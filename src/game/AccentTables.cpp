// The accented letters the game accepts, the base letter each folds to, and the order of the
// accented cells of the letter sheet.

#include "game/Game.h"
#include "game/LetterFolds.h"

QStringList specialCharsTable()
{
    static const char16_t chars[] = {
        u'Ä', u'Å', u'á', u'à', u'â', u'ä', u'ã', u'å', u'Æ', u'æ',       // 0-9
        u'À', u'Ã', u'Â', u'Á', u'Ç', u'ç', u'é', u'è', u'ê', u'ë',       // 10-19
        u'É', u'Ê', u'Ë', u'È', u'\uFB01', u'\uFB02', u'í', u'ì', u'î', u'ï',  // 20-29
        u'Í', u'Î', u'Ï', u'Ì', u'ñ', u'Ñ', u'Ö', u'ó', u'ò', u'ô',       // 30-39
        u'ö', u'õ', u'Õ', u'Œ', u'œ', u'Ó', u'Ô', u'Ò', u'ß', u'ú',       // 40-49
        u'ù', u'û', u'ü', u'Ü', u'Ú', u'Û', u'Ù', u'ÿ', u'Ÿ',             // 50-58
    };
    QStringList table;
    for (char16_t c : chars)
        table.append(QString(QChar(c)));
    return table;
}

QStringList specialUppersTable()
{
    static const char16_t chars[] = {
        u'À', u'Á', u'Â', u'Ä', u'Ã', u'Å', u'Æ', u'Ç', u'È', u'É',       // 0-9
        u'Ê', u'Ë', u'\uFB02', u'Ì', u'Í', u'Î', u'Ï', u'Ñ', u'Ò', u'Ó',  // 10-19
        u'Ô', u'Ö', u'Õ', u'Œ', u'ß', u'Ù', u'Ú', u'Û', u'Ü', u'Ÿ',       // 20-29
    };
    QStringList table;
    for (char16_t c : chars)
        table.append(QString(QChar(c)));
    return table;
}

namespace {

// Accented and special letters and the base letter each folds to.
struct Fold {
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

char baseLetterOf(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return char(c);
    if (c >= U'a' && c <= U'z')
        return char(c - U'a' + U'A');
    for (const Fold &fold : kFolds)
        if (fold.character == c)
            return fold.base;
    return 0;
}
