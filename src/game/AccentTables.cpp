// The accented letters the game accepts and the order of the accented cells of the letter sheet
// (the base letter each folds to: platform/LetterFolds).

#include "game/Game.h"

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
