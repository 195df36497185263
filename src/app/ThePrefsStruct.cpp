/*
 * Converts the preferences record to and from its fixed 6,450-byte little-endian image, and
 * bounds-checks access to the phrase slots and random-category flags. forEachField lists every
 * field with its byte offset. StringValue and setStringValue pass it lambdas that write or read by
 * field type, so both directions share one layout. Phrase slots are fixed-width UTF-8 byte arrays:
 * writing cuts the text at a character boundary and zero-fills the slot, and reading stops at the
 * first zero byte.
 */
#include "app/ThePrefsStruct.h"

#include "app/Failures.h"

#include <cstring>
#include <type_traits>

namespace {

// Offsets of the record's fields in its image.
constexpr int kWinPhrasesOffset = 93;
// 93 + 50 slots × 50 bytes gives 2593, where the win phrase block ends.
constexpr int kLosePhrasesOffset = 2593;
// 2593 + 2500 gives 5093. wordsource and numrandcats take the next 8 bytes, so the flags start at
// 5101.
constexpr int kRandCatFlagsOffset = 5101;
// After the five reserved ints at 5925 to 5944, the 505 reserved bytes run from 5945 up to 6450,
// the image size.
constexpr int kReservedBytesOffset = 5945;

// Throws instead of clamping, so a bad index never reads or writes a neighbouring slot.
void checkIndex(int index, int count, const char *what)
{
    if (index < 0 || index >= count)
        throw OutOfBoundsException(what);
}

// The length of the longest prefix of utf8 that fits in limit bytes without cutting a character.
int wholeCharacterPrefix(const QByteArray &utf8, int limit)
{
    if (utf8.size() <= limit)
        return int(utf8.size());
    // utf8[limit] is the first byte left out, and it exists because size exceeds limit. If it is a
    // continuation byte, the character straddling the limit is dropped whole. With a limit of 50
    // and a two-byte character at bytes 49 and 50, end steps back to 49.
    int end = limit;
    // Step back over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

} // namespace

QString ThePrefsStruct::readSlot(const Slots &table, int index)
{
    checkIndex(index, kPhraseSlots, "phrase slot index out of range");
    const auto &slot = table[index];
    // A slot filled to all 50 bytes has no terminating zero, so the scan also stops at the slot's
    // width.
    int length = 0;
    while (length < kPhraseSlotBytes && slot[length] != 0)
        ++length;
    return QString::fromUtf8(reinterpret_cast<const char *>(slot.data()), length);
}

void ThePrefsStruct::writeSlot(Slots &table, int index, const QString &text)
{
    checkIndex(index, kPhraseSlots, "phrase slot index out of range");
    const QByteArray utf8 = text.toUtf8();
    const int length = wholeCharacterPrefix(utf8, kPhraseSlotBytes);
    auto &slot = table[index];
    // Zeroing first means a shorter text leaves no bytes of an earlier longer one behind, and ends
    // in a zero.
    slot.fill(0);
    std::memcpy(slot.data(), utf8.constData(), length);
}

QString ThePrefsStruct::winphrases(int index) const { return readSlot(m_winphrases, index); }
void ThePrefsStruct::setWinphrases(int index, const QString &text) { writeSlot(m_winphrases, index, text); }
QString ThePrefsStruct::losephrases(int index) const { return readSlot(m_losephrases, index); }
void ThePrefsStruct::setLosephrases(int index, const QString &text) { writeSlot(m_losephrases, index, text); }

int32_t ThePrefsStruct::randcatflags(int index) const
{
    checkIndex(index, kRandCatFlags, "random category flag index out of range");
    // Returns whatever the record holds; only checktheprefs limits flags to 0 or 1.
    return m_randcatflags[index];
}

void ThePrefsStruct::setRandcatflags(int index, int32_t value)
{
    checkIndex(index, kRandCatFlags, "random category flag index out of range");
    m_randcatflags[index] = value;
}

// Every field of the record with its offset in the image, for writing and for reading.
template <class Record, class Visit>
void ThePrefsStruct::forEachField(Record &r, Visit &&visit)
{
    // Record is const for StringValue and mutable for setStringValue, so visit receives const or
    // writable references. Fields are packed with no padding, at the offsets the header lists.
    visit(0, r.prefsversion);
    visit(4, r.soundon);
    visit(5, r.maxguesses);
    visit(9, r.programstarts);
    visit(13, r.totalgames);
    visit(17, r.totalwins);
    visit(21, r.totallosses);
    visit(25, r.reserved6);
    visit(29, r.reserved7);
    visit(33, r.reserved8);
    visit(37, r.spellwordwon);
    visit(38, r.spellwordlost);
    visit(39, r.speakwordwon);
    visit(40, r.speakwordlost);
    visit(41, r.speakphrasewon);
    visit(42, r.speakphraselost);
    visit(43, r.speakgamestate);
    visit(44, r.speakinfo);
    visit(45, r.worduppercase);
    visit(46, r.letteruppercase);
    visit(47, r.hintmode);
    visit(51, r.timerchoice);
    visit(55, r.wordflashes);
    visit(59, r.stretchphotos);
    visit(60, r.clearinfo);
    visit(61, r.unusedsetting);
    visit(65, r.windowcolorindex);
    visit(69, r.letterareacolorindex);
    visit(73, r.wordareacolorindex);
    visit(77, r.scoreareacolorindex);
    visit(81, r.guessareacolorindex);
    visit(85, r.numwinphrases);
    visit(89, r.numlosephrases);
    // Slot i lies at 93 + 50i in the win list and at 2593 + 50i in the lose list. Lose slot 49
    // starts at 5043 and ends at 5093, where wordsource begins.
    for (int i = 0; i < kPhraseSlots; ++i) {
        visit(kWinPhrasesOffset + kPhraseSlotBytes * i, r.m_winphrases[i]);
        visit(kLosePhrasesOffset + kPhraseSlotBytes * i, r.m_losephrases[i]);
    }
    visit(5093, r.wordsource);
    visit(5097, r.numrandcats);
    for (int i = 0; i < kRandCatFlags; ++i)
        visit(kRandCatFlagsOffset + 4 * i, r.m_randcatflags[i]);
    visit(5901, r.builtincatindex);
    visit(5905, r.customcatindex);
    visit(5909, r.windowleft);
    visit(5913, r.windowwidth);
    visit(5917, r.windowtop);
    visit(5921, r.windowheight);
    visit(5925, r.reserved1);
    visit(5929, r.reserved2);
    visit(5933, r.reserved3);
    visit(5937, r.reserved4);
    visit(5941, r.reserved5);
    visit(kReservedBytesOffset, r.reservedbytes);
}

QByteArray ThePrefsStruct::StringValue() const
{
    QByteArray image(kImageSize, '\0');
    auto *out = reinterpret_cast<uint8_t *>(image.data());
    forEachField(*this, [out](int offset, const auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            // The cast to unsigned makes the shifts defined for negative values. Bytes go lowest
            // first: 300 is written as 2C 01 00 00.
            const auto u = static_cast<uint32_t>(field);
            for (int i = 0; i < 4; ++i)
                out[offset + i] = static_cast<uint8_t>(u >> (8 * i));
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            out[offset] = field;
        } else {
            // The remaining fields are byte arrays (phrase slots and reservedbytes), copied whole.
            std::memcpy(out + offset, field.data(), field.size());
        }
    });
    return image;
}

bool ThePrefsStruct::setStringValue(const QByteArray &image)
{
    // The size is checked before any field is written, so a refused image leaves the record
    // untouched. Values are not range-checked here.
    if (image.size() != kImageSize)
        return false;
    const auto *in = reinterpret_cast<const uint8_t *>(image.constData());
    forEachField(*this, [in](int offset, auto &field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            uint32_t u = 0;
            for (int i = 0; i < 4; ++i)
                u |= static_cast<uint32_t>(in[offset + i]) << (8 * i);
            // A value with the top bit set comes back negative: bytes FF FF FF FF read as -1.
            field = static_cast<int32_t>(u);
        } else if constexpr (std::is_same_v<T, uint8_t>) {
            field = in[offset];
        } else {
            // Raw file bytes go into the slot, so readSlot's stop at the first zero or at 50 bytes
            // bounds what is later decoded.
            std::memcpy(field.data(), in + offset, field.size());
        }
    });
    return true;
}
