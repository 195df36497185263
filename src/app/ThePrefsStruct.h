#pragma once
// The preferences record: settings, cumulative statistics, the two phrase lists, the word source
// and the window frame. Its 6,450-byte image is the preferences file, byte for byte, little-endian.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// The record's cumulative counters: the statistics and the program starts, which every copy of
// the game that runs at the same time adds to.
struct PrefsCounters {
    int32_t programstarts = 0;
    int32_t totalgames = 0;
    int32_t totalwins = 0;
    int32_t totallosses = 0;
    bool operator==(const PrefsCounters &) const = default;
};

struct ThePrefsStruct {
    // The format mark every record starts with, and the largest count a counter may hold.
    static constexpr int32_t kFormatMark = 300;
    static constexpr int32_t kCounterMax = 2000000000;

    static constexpr int kImageSize = 6450;
    static constexpr int kPhraseSlots = 50;
    static constexpr int kPhraseSlotBytes = 50;
    static constexpr int kRandCatFlags = 200;
    static constexpr int kReservedBytes = 505;

    int32_t prefsversion = 0;          // offset 0
    uint8_t soundon = 0;               // 4
    int32_t maxguesses = 0;            // 5
    int32_t programstarts = 0;         // 9
    int32_t totalgames = 0;            // 13
    int32_t totalwins = 0;             // 17
    int32_t totallosses = 0;           // 21
    int32_t reserved6 = 0;             // 25
    int32_t reserved7 = 0;             // 29
    int32_t reserved8 = 0;             // 33
    uint8_t spellwordwon = 0;          // 37
    uint8_t spellwordlost = 0;         // 38
    uint8_t speakwordwon = 0;          // 39
    uint8_t speakwordlost = 0;         // 40
    uint8_t speakphrasewon = 0;        // 41
    uint8_t speakphraselost = 0;       // 42
    uint8_t speakgamestate = 0;        // 43
    uint8_t speakinfo = 0;             // 44
    uint8_t worduppercase = 0;         // 45
    uint8_t letteruppercase = 0;       // 46
    int32_t hintmode = 0;              // 47
    int32_t timerchoice = 0;           // 51
    int32_t wordflashes = 0;           // 55
    uint8_t stretchphotos = 0;         // 59
    uint8_t clearinfo = 0;             // 60
    int32_t unusedsetting = 0;         // 61
    int32_t windowcolorindex = 0;      // 65
    int32_t letterareacolorindex = 0;  // 69
    int32_t wordareacolorindex = 0;    // 73
    int32_t scoreareacolorindex = 0;   // 77
    int32_t guessareacolorindex = 0;   // 81
    int32_t numwinphrases = 0;         // 85
    int32_t numlosephrases = 0;        // 89
    // winphrases: 50 slots of 50 bytes at 93; losephrases: 50 slots at 2593 (see the accessors)
    int32_t wordsource = 0;            // 5093
    int32_t numrandcats = 0;           // 5097
    // randcatflags: 200 int32 at 5101 (see the accessors)
    int32_t builtincatindex = 0;       // 5901
    int32_t customcatindex = 0;        // 5905
    int32_t windowleft = 0;            // 5909
    int32_t windowwidth = 0;           // 5913
    int32_t windowtop = 0;             // 5917
    int32_t windowheight = 0;          // 5921
    int32_t reserved1 = 0;             // 5925
    int32_t reserved2 = 0;             // 5929
    int32_t reserved3 = 0;             // 5933
    int32_t reserved4 = 0;             // 5937
    int32_t reserved5 = 0;             // 5941
    std::array<uint8_t, kReservedBytes> reservedbytes{};  // 5945

    // Phrase slots, index 0 to 49. A slot holds UTF-8 text followed by zero bytes; a text longer
    // than the slot is cut after its last whole character that fits. An index out of range
    // throws OutOfBoundsException and changes nothing.
    QString winphrases(int index) const;
    void setWinphrases(int index, const QString &text);
    QString losephrases(int index) const;
    void setLosephrases(int index, const QString &text);

    // Random-pool flags, index 0 to 199.
    int32_t randcatflags(int index) const;
    void setRandcatflags(int index, int32_t value);

    // The whole record as its 6,450-byte image, and back. An image of another size is refused
    // (false) and leaves the record as it was.
    QByteArray StringValue() const;
    bool setStringValue(const QByteArray &image);

    // The cumulative counters as the record holds them.
    PrefsCounters counters() const { return {programstarts, totalgames, totalwins, totallosses}; }
    void setCounters(const PrefsCounters &c)
    {
        programstarts = c.programstarts;
        totalgames = c.totalgames;
        totalwins = c.totalwins;
        totallosses = c.totallosses;
    }

    bool operator==(const ThePrefsStruct &) const = default;

private:
    template <class Record, class Visit>
    static void forEachField(Record &record, Visit &&visit);

    using Slots = std::array<std::array<uint8_t, kPhraseSlotBytes>, kPhraseSlots>;
    static QString readSlot(const Slots &table, int index);
    static void writeSlot(Slots &table, int index, const QString &text);

    Slots m_winphrases{};
    Slots m_losephrases{};
    std::array<int32_t, kRandCatFlags> m_randcatflags{};
};
