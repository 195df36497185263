/*
 * Builds the tests' own catalogue of picture, sound and help-text names, each list once on first
 * use and then kept for the run. makePictures appends in a fixed order whose positions tests can
 * rely on: letter tiles first, then category pictures, board pictures and dialog pictures.
 * makeSounds expands numbered families into their members. The accessors return references to
 * function-local statics, so every caller shares one list.
 */
#include "support/AssetTable.h"

namespace assettable {

namespace {

QList<Picture> makePictures()
{
    QList<Picture> list;
    // The three helpers differ only in the file name: png and jpg append their extension to the
    // name, while bare uses the name itself as the file, so HangStand's file is HangStand.
    const auto png = [&list](const char *name) {
        list.append({QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(".png")});
    };
    const auto jpg = [&list](const char *name) {
        list.append({QString::fromLatin1(name), QString::fromLatin1(name) + QStringLiteral(".jpg")});
    };
    const auto bare = [&list](const char *name) {
        list.append({QString::fromLatin1(name), QString::fromLatin1(name)});
    };

    // Letter tiles.
    for (char c = 'A'; c <= 'Z'; ++c)
        list.append({QStringLiteral("Upper%1").arg(QChar(c)), QStringLiteral("Upper%1.png").arg(QChar(c))});
    // Upper tiles take list positions 0 to 25 and lower tiles 26 to 51, so category picture k sits
    // at list position 52 + k; for example, category 12 is at position 64.
    for (char c = 'A'; c <= 'Z'; ++c)
        list.append({QStringLiteral("Lower%1").arg(QChar(c)), QStringLiteral("Lower%1.png").arg(QChar(c))});

    // Category pictures, index 0 to 72.
    for (const char *name :
         {"r2149", "r2137", "r2147", "r2188", "r2134", "r2144", "r2156", "r2157", "r2177", "r2175", "r2176", "r2139"})
        png(name);
    bare("BlackLivesMatter");  // 12
    for (const char *name : {"Books", "r2160", "r2152", "r2142", "r2191", "r2171", "r2141", "r2182", "r2170",
                             "r2133", "r2138", "ConfusingPairs", "r2161", "r2183", "r2194", "r2131", "r2186",
                             "r2162", "r2148", "r2196", "r2189", "r2181", "r2159", "r2173", "HardHighSchoolWords",
                             "r2166", "r2158", "r2168", "r2163", "r2187", "r2185", "r2190", "r2167", "r2195",
                             "r2153", "r2135", "r2143", "r2145", "r2140", "r2179", "r2132", "r2154", "r2128",
                             "r2169", "r2192", "r2174", "r2197", "r2178", "r2129", "r2130", "r2150", "r2136",
                             "r2151", "r2184", "r2164", "r2193", "r2172", "r2155", "r2165", "r2180"})
        png(name);

    // The game board and the information icon.
    for (const char *name : {"HappyFacePict", "SadFacePict", "NeutralFacePict", "BigArrow", "BigArrowPressed",
                             "LittleArrow", "LittleArrowPressed", "TimerRed", "TimerRedPressed", "TimerYellow",
                             "TimerYellowPressed", "TimerGreen", "TimerGreenPressed", "EvilGuy", "HangBackground"})
        png(name);
    for (const char *name : {"Sun", "Cactus", "Carriage", "LittlePeople", "HangStand", "Hang1", "HangStand2",
                             "Hang5", "LetterGrid"})
        bare(name);
    for (const char *name : {"IconShadow", "GuessedLetterIcon", "EnterWordCat", "RandomCat", "PhotoCat"})
        png(name);
    bare("CustomCat");
    png("TinyInfo");

    // The dialogs.
    for (const char *name : {"qg82x82", "orblogo82x82", "help120", "pref120"})
        jpg(name);
    for (const char *name : {"QG32", "GoodOnes29", "BadOnes29"})
        png(name);
    return list;
}

QStringList makeSounds()
{
    QStringList list;
    // A family is the name alone, followed by the name with each number from 2 up to count
    // appended. family("wingame", 2) gives wingame and wingame2, and a count of 1 gives the name
    // alone.
    const auto family = [&list](const char *name, int count) {
        list << QString::fromLatin1(name);
        for (int k = 2; k <= count; ++k)
            list << QStringLiteral("%1%2").arg(QLatin1String(name)).arg(k);
    };
    family("missletter", 11);
    family("gotletter", 8);
    family("wingame", 2);
    family("losegame", 7);
    // The four families give 11 + 8 + 2 + 7 = 28 names; these five and the thirteen below bring
    // the total to 46.
    list << "four" << "six" << "eight" << "ten" << "twelve";
    list << "tick" << "timesup" << "gasp" << "doordrop" << "showletter" << "guessclick" << "Scratch"
         << "UpperSound" << "LowerSound" << "LetterBackClick" << "BackgroundClick" << "WordBackClick"
         << "ScoreClick";
    return list;
}

} // namespace

const QList<Picture> &pictures()
{
    // Built on the first call only; C++ makes this first initialisation happen once even if two
    // threads call at the same time.
    static const QList<Picture> list = makePictures();
    return list;
}

const QStringList &sounds()
{
    static const QStringList list = makeSounds();
    return list;
}

const QStringList &helpTexts()
{
    static const QStringList list{"qgh_programinfo", "qgh_file",   "qgh_preferences",   "qgh_words",
                                  "qgh_customwords", "qgh_maxguesses", "qgh_speech", "qgh_colorinfo",
                                  "qgh_languagesupport", "qgh_thanks"};
    return list;
}

} // namespace assettable
