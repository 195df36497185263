#include "platform/SpeakableText.h"

#include "platform/LetterFolds.h"

#include <QChar>
#include <QList>
#include <QString>

namespace {

// Characters that neither the game's letters nor their decompositions bring to plain ASCII, as
// the voice is to be handed them. A letter without a case of its own (ß, ﬁ, ﬂ) is written small
// here and raised among capitals.
struct Plain {
    char32_t character;
    const char *plain;
};

constexpr Plain kPlainForms[] = {
    {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'ß', "ss"}, {U'ẞ', "SS"},
    {U'\uFB01', "fi"}, {U'\uFB02', "fl"}, {U'Ĳ', "IJ"}, {U'ĳ', "ij"},
    {U'Ø', "O"}, {U'ø', "o"}, {U'Đ', "D"}, {U'đ', "d"}, {U'Ð', "D"}, {U'ð', "d"}, {U'Ł', "L"}, {U'ł', "l"},
    {U'Þ', "TH"}, {U'þ', "th"}, {U'ı', "i"},
    {U'‘', "'"}, {U'’', "'"}, {U'‚', "'"}, {U'‛', "'"}, {U'′', "'"},
    {U'“', "\""}, {U'”', "\""}, {U'„', "\""}, {U'‟', "\""}, {U'″', "\""}, {U'«', "\""}, {U'»', "\""},
    {U'‐', "-"}, {U'‑', "-"}, {U'‒', ", "}, {U'–', ", "}, {U'—', ", "}, {U'―', ", "}, {U'…', "..."},
};

const char *plainFormOf(char32_t c)
{
    for (const Plain &p : kPlainForms)
        if (p.character == c)
            return p.plain;
    return nullptr;
}

bool isCapital(char32_t c) { return QChar::isUpper(c); }

// The ASCII letter c comes down to once its accents are taken off (Š to S, ő to o); 0 for none.
char withoutAccents(char32_t c)
{
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    if (decomposed.isEmpty())
        return 0;
    const QChar first = decomposed.front();
    if (first.unicode() >= 0x80 || !first.isLetter())
        return 0;
    for (qsizetype i = 1; i < decomposed.size(); ++i)
        if (!decomposed.at(i).isMark())
            return 0;  // a compatibility form of more than one letter: not one letter with accents
    return char(first.unicode());
}

} // namespace

QByteArray speakableText(QStringView text)
{
    const QList<uint> chars = text.toUcs4();
    QByteArray said;
    said.reserve(chars.size());
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c < 0x80) {
            said += char(c);
            continue;
        }
        if (const char *plain = plainFormOf(c)) {
            const char32_t before = i > 0 ? chars[i - 1] : U' ';
            const char32_t after = i + 1 < chars.size() ? chars[i + 1] : U' ';
            // A letter on its own, as spelled: its letters one by one, in capitals ("Æ., " and
            // "ß., " say A, E and S, S), not read as a word.
            const bool alone = !QChar::isLetter(before) && !QChar::isLetter(after);
            QByteArray form(plain);
            const bool caseless = QChar::toUpper(c) == c && QChar::toLower(c) == c;
            if (caseless && (alone || isCapital(before) || isCapital(after)))
                form = form.toUpper();
            else if (!caseless && isCapital(c) && QChar::isLower(after))
                form = form.left(1) + form.mid(1).toLower();  // Þór as Thor, Œuvre as Oeuvre
            for (qsizetype k = 0; k < form.size(); ++k) {
                if (k > 0 && alone && QChar::isLetter(char32_t(form[k])))
                    said += ' ';
                said += form[k];
            }
            continue;
        }
        if (const char base = baseLetterOf(c)) {
            said += QChar::isLower(c) ? char(base - 'A' + 'a') : base;
            continue;
        }
        if (const char plain = withoutAccents(c)) {
            said += plain;
            continue;
        }
        if (QChar::isMark(c) || QChar::category(c) == QChar::Other_Format)
            continue;  // an accent of the letter before, or an invisible control
        // Another kind of space, or what the voice cannot say: a blank keeps the words apart.
        said += ' ';
    }
    return said;
}
