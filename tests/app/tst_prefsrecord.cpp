// The preferences record: its defaults, its 6,450-byte image, its check and its phrase slots.

#include "app/Failures.h"
#include "support/GameFixture.h"

#include <QTest>

// Tests the preferences record and the game's defaulting and checking of it. Each slot builds its
// own fixture or record, so no state carries between cases; GameFixture's log records side effects
// such as a beep.
class TestPrefsRecord : public QObject {
    Q_OBJECT

private:
    // A fixture whose main window has opened: default phrases and 73 categories.
    static void openWindow(Game &game)
    {
        // Winning slot 0 and losing slot 24 are set apart from the loops, which start at 1 and
        // stop at 23 so they never overwrite them; defaultImage reads these two exact texts back
        // from the image.
        game.defgoodones[0] = QStringLiteral("Way to go!");
        game.defbadones[24] = QStringLiteral("Don't get upset.");
        for (int i = 1; i < 25; ++i)
            game.defgoodones[i] = QStringLiteral("good %1").arg(i);
        for (int i = 0; i < 24; ++i)
            game.defbadones[i] = QStringLiteral("bad %1").arg(i);
        // With 73 built-in categories, the defaults give numrandcats 73 (0x49) with flags 0 to 72
        // set, and checkBoundaries accepts builtincatindex 72 but not 73.
        game.NumBuiltinCategories = 73;
    }

private slots:
    void defaultImage()
    {
        GameFixture f;
        openWindow(f.game);
        f.game.inittheprefs();
        const QByteArray image = f.game.ps.StringValue();
        QCOMPARE(image.size(), 6450);
        // The first nine bytes are prefsversion 300 as int32 (0x012C gives 2C 01 00 00), the
        // soundon byte 01 at offset 4, and maxguesses 6 at offset 5.
        QCOMPARE(image.left(9), QByteArray::fromHex("2C0100000106000000"));
        // A few fields at their offsets, little-endian.
        QCOMPARE(image.mid(55, 4), QByteArray::fromHex("03000000"));      // wordflashes
        QCOMPARE(image.mid(65, 4), QByteArray::fromHex("06000000"));      // windowcolorindex
        QCOMPARE(image.mid(73, 4), QByteArray::fromHex("12000000"));      // wordareacolorindex 18
        // Winning slots start at 93 and are 50 bytes each; the text is UTF-8 followed by zero
        // padding, so the eleventh byte is the first zero.
        QCOMPARE(image.mid(93, 11), QByteArray("Way to go!\0", 11));      // winning slot 0
        // Losing slots follow the 50 winning ones at 93 + 50 × 50 = 2593, so slot 24 starts at
        // 3793.
        QCOMPARE(image.mid(2593 + 50 * 24, 17), QByteArray("Don't get upset.\0", 17));
        QCOMPARE(image.mid(5093, 4), QByteArray::fromHex("03000000"));    // wordsource
        QCOMPARE(image.mid(5097, 4), QByteArray::fromHex("49000000"));    // numrandcats 73
        // Category flags are int32s from 5101; flag 72 at 5389 is 1 and flag 73 after it is 0. The
        // 200 flags end at 5101 + 800 = 5901, where builtincatindex starts.
        QCOMPARE(image.mid(5101 + 4 * 72, 8), QByteArray::fromHex("0100000000000000"));
        QCOMPARE(image.mid(5901, 4), QByteArray::fromHex("05000000"));    // builtincatindex
        // windowleft 5, windowwidth 0x352 = 850, windowtop 50 and windowheight 0x258 = 600; 850
        // and 600 are also the smallest widths and heights that checkBoundaries accepts.
        QCOMPARE(image.mid(5909, 16), QByteArray::fromHex("0500000052030000" "3200000058020000"));
        // Setting the defaults must not beep or log anything.
        QCOMPARE(f.log.entries(), QStringList());
    }

    void imageRoundTripIsByteExact()
    {
        // Each byte gets (i × 7 + 3) mod 256, so neighbouring bytes differ and a field read from
        // the wrong offset or width would change the round trip.
        QByteArray image(6450, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char((i * 7 + 3) & 0xFF);
        ThePrefsStruct record;
        QVERIFY(record.setStringValue(image));
        QCOMPARE(record.StringValue(), image);
        QCOMPARE(record.prefsversion, int32_t(0x18110A03));  // bytes 03 0A 11 18, little-endian
        ThePrefsStruct copy;
        QVERIFY(copy.setStringValue(record.StringValue()));
        // A record rebuilt from another record's image must compare equal to it field by field,
        // not just byte by byte.
        QVERIFY(copy == record);
    }

    void imageOfTheWrongSizeIsRefused_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("one short") << 6449;
        QTest::newRow("one long") << 6451;
    }
    void imageOfTheWrongSizeIsRefused()
    {
        QFETCH(int, size);
        ThePrefsStruct record;
        record.maxguesses = 8;
        // Any length other than 6450, including an empty array, is refused with false before a
        // field is written; maxguesses keeps the 8 set above.
        QVERIFY(!record.setStringValue(QByteArray(size, '\x01')));
        QCOMPARE(record.maxguesses, 8);
    }

    void negativeNumbersAreTwosComplement()
    {
        ThePrefsStruct record;
        record.windowleft = -1;
        record.totalgames = -2;
        const QByteArray image = record.StringValue();
        // windowleft sits at 5909 and totalgames at 13; negative values are written in two's
        // complement, so -1 becomes FF FF FF FF and -2 becomes FE FF FF FF.
        QCOMPARE(image.mid(5909, 4), QByteArray::fromHex("FFFFFFFF"));
        QCOMPARE(image.mid(13, 4), QByteArray::fromHex("FEFFFFFF"));
    }

    // Each field's boundary pair: the last valid value passes, the first invalid one fails.
    void checkBoundaries_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");  // 1: Boolean byte, 4: int32
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("passes");

        // prefsversion must be exactly 300; both neighbours fail.
        QTest::newRow("prefsversion 300") << 0 << 4 << qint64(300) << true;
        QTest::newRow("prefsversion 299") << 0 << 4 << qint64(299) << false;
        QTest::newRow("prefsversion 301") << 0 << 4 << qint64(301) << false;
        QTest::newRow("soundon 1") << 4 << 1 << qint64(1) << true;
        QTest::newRow("soundon 2") << 4 << 1 << qint64(2) << false;
        // For maxguesses, 4 and 12 pass while 2, 5 and 14 fail, so the check is not just a range
        // test.
        QTest::newRow("maxguesses 4") << 5 << 4 << qint64(4) << true;
        QTest::newRow("maxguesses 12") << 5 << 4 << qint64(12) << true;
        QTest::newRow("maxguesses 5") << 5 << 4 << qint64(5) << false;
        QTest::newRow("maxguesses 14") << 5 << 4 << qint64(14) << false;
        QTest::newRow("maxguesses 2") << 5 << 4 << qint64(2) << false;
        // The seven counters are int32s at 4-byte steps from 9 to 33; for each one, 2,000,000,000
        // is the largest value that passes, and -1 fails.
        const struct { const char *name; int offset; } counters[] = {
            {"programstarts", 9}, {"totalgames", 13}, {"totalwins", 17}, {"totallosses", 21},
            {"reserved6", 25},    {"reserved7", 29},  {"reserved8", 33},
        };
        for (const auto &c : counters) {
            QTest::addRow("%s 2000000000", c.name) << c.offset << 4 << qint64(2000000000) << true;
            QTest::addRow("%s 2000000001", c.name) << c.offset << 4 << qint64(2000000001) << false;
            QTest::addRow("%s -1", c.name) << c.offset << 4 << qint64(-1) << false;
        }
        // Ten Boolean bytes at 37 to 46 take 1 but not 2.
        for (int offset = 37; offset <= 46; ++offset) {
            QTest::addRow("boolean at %d: 1", offset) << offset << 1 << qint64(1) << true;
            QTest::addRow("boolean at %d: 2", offset) << offset << 1 << qint64(2) << false;
        }
        QTest::newRow("stretchphotos 255") << 59 << 1 << qint64(255) << false;
        QTest::newRow("clearinfo 2") << 60 << 1 << qint64(2) << false;
        QTest::newRow("hintmode 2") << 47 << 4 << qint64(2) << true;
        QTest::newRow("hintmode 3") << 47 << 4 << qint64(3) << false;
        QTest::newRow("timerchoice 3") << 51 << 4 << qint64(3) << true;
        QTest::newRow("timerchoice 4") << 51 << 4 << qint64(4) << false;
        QTest::newRow("timerchoice -1") << 51 << 4 << qint64(-1) << false;
        QTest::newRow("wordflashes 0") << 55 << 4 << qint64(0) << false;
        QTest::newRow("wordflashes 1") << 55 << 4 << qint64(1) << true;
        QTest::newRow("wordflashes 5") << 55 << 4 << qint64(5) << true;
        QTest::newRow("wordflashes 6") << 55 << 4 << qint64(6) << false;
        QTest::newRow("unusedsetting 7") << 61 << 4 << qint64(7) << true;
        QTest::newRow("unusedsetting 8") << 61 << 4 << qint64(8) << false;
        QTest::newRow("windowcolorindex 9") << 65 << 4 << qint64(9) << true;
        QTest::newRow("windowcolorindex 10") << 65 << 4 << qint64(10) << false;
        // The four colour indexes at 69, 73, 77 and 81 accept 18 but not 19 or -1.
        for (int offset : {69, 73, 77, 81}) {
            QTest::addRow("colour index at %d: 18", offset) << offset << 4 << qint64(18) << true;
            QTest::addRow("colour index at %d: 19", offset) << offset << 4 << qint64(19) << false;
            QTest::addRow("colour index at %d: -1", offset) << offset << 4 << qint64(-1) << false;
        }
        // The two phrase counts at 85 and 89 accept 1 to 50, which matches the 50 slots; 0 fails.
        for (int offset : {85, 89}) {
            QTest::addRow("phrase count at %d: 0", offset) << offset << 4 << qint64(0) << false;
            QTest::addRow("phrase count at %d: 1", offset) << offset << 4 << qint64(1) << true;
            QTest::addRow("phrase count at %d: 50", offset) << offset << 4 << qint64(50) << true;
            QTest::addRow("phrase count at %d: 51", offset) << offset << 4 << qint64(51) << false;
        }
        QTest::newRow("wordsource 4") << 5093 << 4 << qint64(4) << true;
        QTest::newRow("wordsource 5") << 5093 << 4 << qint64(5) << false;
        QTest::newRow("numrandcats 200") << 5097 << 4 << qint64(200) << true;
        QTest::newRow("numrandcats 201") << 5097 << 4 << qint64(201) << false;
        QTest::newRow("first flag 2") << 5101 << 4 << qint64(2) << false;
        // The last flag sits at 5101 + 4 × 199 = 5897; it takes 1, while -1 and 2 fail.
        QTest::newRow("last flag 1") << 5101 + 4 * 199 << 4 << qint64(1) << true;
        QTest::newRow("last flag -1") << 5101 + 4 * 199 << 4 << qint64(-1) << false;
        QTest::newRow("builtincatindex 72") << 5901 << 4 << qint64(72) << true;
        QTest::newRow("builtincatindex 73") << 5901 << 4 << qint64(73) << false;
        QTest::newRow("builtincatindex -1") << 5901 << 4 << qint64(-1) << false;
        QTest::newRow("customcatindex 99") << 5905 << 4 << qint64(99) << true;
        QTest::newRow("customcatindex 100") << 5905 << 4 << qint64(100) << false;
        QTest::newRow("windowleft 0") << 5909 << 4 << qint64(0) << true;
        QTest::newRow("windowleft -1") << 5909 << 4 << qint64(-1) << false;
        QTest::newRow("windowleft 32000") << 5909 << 4 << qint64(32000) << true;
        QTest::newRow("windowleft 32001") << 5909 << 4 << qint64(32001) << false;
        QTest::newRow("windowwidth 849") << 5913 << 4 << qint64(849) << false;
        QTest::newRow("windowwidth 850") << 5913 << 4 << qint64(850) << true;
        QTest::newRow("windowtop -1") << 5917 << 4 << qint64(-1) << false;
        QTest::newRow("windowheight 599") << 5921 << 4 << qint64(599) << false;
        QTest::newRow("windowheight 600") << 5921 << 4 << qint64(600) << true;
        QTest::newRow("windowheight 32001") << 5921 << 4 << qint64(32001) << false;
        // Not examined: phrase texts, reserved1 to reserved5, the reserved bytes.
        QTest::newRow("phrase slot bytes") << 93 << 4 << qint64(-1) << true;
        QTest::newRow("reserved1") << 5925 << 4 << qint64(-5) << true;
        QTest::newRow("reserved5") << 5941 << 4 << qint64(-5) << true;
        // Offset 6449 is the last byte of the 6450-byte image.
        QTest::newRow("reserved bytes") << 6449 << 1 << qint64(0xAB) << true;
    }
    void checkBoundaries()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(qint64, value);
        QFETCH(bool, passes);

        GameFixture f;
        openWindow(f.game);
        f.game.inittheprefs();
        // A value the defaults do not hold, so a failing check, which resets the record, shows up
        // as totalwins 0.
        f.game.ps.totalwins = 17;  // a statistic the defaults would lose
        QByteArray image = f.game.ps.StringValue();
        for (int i = 0; i < width; ++i)
            image[offset + i] = char((quint64(value) >> (8 * i)) & 0xFF);
        // The length is unchanged, so setStringValue must accept the patched image.
        QVERIFY(f.game.ps.setStringValue(image));

        QCOMPARE(f.game.checktheprefs(), passes);
        if (passes) {
            // A passing check must rewrite nothing, not even the non-default totalwins.
            QCOMPARE(f.game.ps.StringValue(), image);  // untouched, byte for byte
            QCOMPARE(f.log.entries(), QStringList());
        } else {
            QCOMPARE(f.game.ps.totalwins, 0);
            // Exactly one beep for a failed check.
            QCOMPARE(f.log.entries(), QStringList{"beep"});
        }
    }

    void manyFailingFieldsBeepOnceAndKeepTheUncheckedParts()
    {
        GameFixture f;
        openWindow(f.game);
        f.game.inittheprefs();
        ThePrefsStruct &ps = f.game.ps;
        ps.prefsversion = 299;
        ps.maxguesses = 5;
        ps.soundon = 2;
        ps.wordflashes = 0;
        ps.hintmode = 9;
        ps.windowcolorindex = 10;
        ps.numwinphrases = 0;
        ps.customcatindex = 100;
        ps.windowwidth = 849;
        // 2 is not a valid flag value, so this is one more failing field.
        ps.setRandcatflags(3, 2);
        ps.reserved6 = 5;  // valid, but defaulted on failure
        ps.reserved1 = -7;
        ps.reserved5 = 12345;
        ps.reservedbytes[0] = 0x5A;
        ps.reservedbytes[504] = 0xA5;
        ps.setWinphrases(30, QStringLiteral("kept winning"));
        ps.setLosephrases(49, QStringLiteral("kept losing"));
        ps.setWinphrases(0, QStringLiteral("changed"));

        // Many fields fail at once, yet the check still gives a single false and a single beep.
        // The failing fields, the valid reserved6 and winning slot 0 go back to their defaults,
        // while reserved1, reserved5, the reserved bytes and the other phrase slots are kept.
        QVERIFY(!f.game.checktheprefs());
        QCOMPARE(f.log.entries(), QStringList{"beep"});
        QCOMPARE(ps.prefsversion, 300);
        QCOMPARE(ps.maxguesses, 6);
        QCOMPARE(ps.reserved6, 0);
        QCOMPARE(ps.randcatflags(3), 1);
        QCOMPARE(ps.winphrases(0), QStringLiteral("Way to go!"));
        QCOMPARE(ps.reserved1, -7);
        QCOMPARE(ps.reserved5, 12345);
        QCOMPARE(ps.reservedbytes[0], uint8_t(0x5A));
        QCOMPARE(ps.reservedbytes[504], uint8_t(0xA5));
        QCOMPARE(ps.winphrases(30), QStringLiteral("kept winning"));
        QCOMPARE(ps.losephrases(49), QStringLiteral("kept losing"));
    }

    void defaultsLeaveUnsetFieldsAlone()
    {
        GameFixture f;
        openWindow(f.game);
        f.game.ps.reserved2 = 99;
        f.game.ps.setLosephrases(25, QStringLiteral("slot 25"));
        // inittheprefs leaves reserved2 and losing slot 25 alone. It takes numrandcats from
        // NumBuiltinCategories and sets flags 0 to 72, leaving flag 73 at 0.
        f.game.inittheprefs();
        QCOMPARE(f.game.ps.reserved2, 99);
        QCOMPARE(f.game.ps.losephrases(25), QStringLiteral("slot 25"));
        QCOMPARE(f.game.ps.numrandcats, 73);
        QCOMPARE(f.game.ps.randcatflags(72), 1);
        QCOMPARE(f.game.ps.randcatflags(73), 0);
    }

    void phraseSlots_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<int>("bytes");
        // Fifty one-byte characters fill a slot exactly.
        const QString fifty(50, u'x');
        QTest::newRow("empty") << QString() << QString() << 0;
        QTest::newRow("ten bytes") << QStringLiteral("Keep going") << QStringLiteral("Keep going") << 10;
        QTest::newRow("exactly 50 bytes") << fifty << fifty << 50;
        QTest::newRow("51 bytes cut at 50") << fifty + u'y' << fifty << 50;
        // 26 × "é" is 52 bytes: cut after 25 whole characters, never inside one.
        QTest::newRow("26 e-acute") << QString(26, u'é') << QString(25, u'é') << 50;
        // "€" is 3 bytes in UTF-8, so 17 of them need 51 bytes; 16 whole ones (48 bytes) are kept,
        // and the last 2 bytes are zero.
        QTest::newRow("euro signs") << QString(17, u'€') << QString(16, u'€') << 48;
    }
    void phraseSlots()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QFETCH(int, bytes);
        ThePrefsStruct record;
        record.setWinphrases(7, QString(50, u'L'));  // a long text first: nothing of it may remain
        record.setWinphrases(7, text);
        QCOMPARE(record.winphrases(7), readBack);
        // Slot 7 starts at 93 + 50 × 7 = 443.
        const QByteArray slot = record.StringValue().mid(93 + 50 * 7, 50);
        QCOMPARE(slot.left(bytes), readBack.toUtf8());
        // After the text, the slot is zero-filled to 50 bytes, so no trace of the earlier 50 L's
        // remains.
        QCOMPARE(slot.mid(bytes), QByteArray(50 - bytes, '\0'));
        QCOMPARE(record.StringValue().mid(93 + 50 * 8, 50), QByteArray(50, '\0'));  // neighbour untouched
    }

    void slotIndexOutOfRangeFailsAndChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        QTest::newRow("50") << 50;
    }
    void slotIndexOutOfRangeFailsAndChangesNothing()
    {
        QFETCH(int, index);
        ThePrefsStruct record;
        const QByteArray before = record.StringValue();
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, record.setLosephrases(index, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, record.winphrases(index));
        // Flags accept indexes 0 to 199, so 200 is used here instead of 50, which would be a valid
        // flag index.
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, record.setRandcatflags(index < 0 ? -1 : 200, 1));
        // A failed setter leaves every byte of the record as it was.
        QCOMPARE(record.StringValue(), before);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestPrefsRecord)
#include "tst_prefsrecord.moc"
