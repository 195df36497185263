/*
 * Each list takes a macro X and calls it once per asset, so one entry drives the accessor's
 * declaration and definition, its kept slot and its reset in setFolders. Picture entries give an
 * identifier and an exact file name, which may lack an extension ("Cactus") and is opened as
 * spelled. Sound and help-text entries give only the identifier, which is turned into a string and
 * has ".wav" or ".txt" added, so it must match the file's stem letter for letter. Every identifier
 * becomes a function in namespace assets, so a name may appear only once across the three lists.
 */
#pragma once
// The names and file names of every asset of the Resources folder, as X-macro lists, so code
// can walk every asset (the catalogue, the generator and the tests do). Nothing else here, so
// the generator does not depend on how the catalogue loads.

// QG_PICTURE(name, "file name")
#define QG_PICTURES(X) \
    X(UpperA, "UpperA.png") \
    X(UpperB, "UpperB.png") \
    X(UpperC, "UpperC.png") \
    X(UpperD, "UpperD.png") \
    X(UpperE, "UpperE.png") \
    X(UpperF, "UpperF.png") \
    X(UpperG, "UpperG.png") \
    X(UpperH, "UpperH.png") \
    X(UpperI, "UpperI.png") \
    X(UpperJ, "UpperJ.png") \
    X(UpperK, "UpperK.png") \
    X(UpperL, "UpperL.png") \
    X(UpperM, "UpperM.png") \
    X(UpperN, "UpperN.png") \
    X(UpperO, "UpperO.png") \
    X(UpperP, "UpperP.png") \
    X(UpperQ, "UpperQ.png") \
    X(UpperR, "UpperR.png") \
    X(UpperS, "UpperS.png") \
    X(UpperT, "UpperT.png") \
    X(UpperU, "UpperU.png") \
    X(UpperV, "UpperV.png") \
    X(UpperW, "UpperW.png") \
    X(UpperX, "UpperX.png") \
    X(UpperY, "UpperY.png") \
    X(UpperZ, "UpperZ.png") \
    X(LowerA, "LowerA.png") \
    X(LowerB, "LowerB.png") \
    X(LowerC, "LowerC.png") \
    X(LowerD, "LowerD.png") \
    X(LowerE, "LowerE.png") \
    X(LowerF, "LowerF.png") \
    X(LowerG, "LowerG.png") \
    X(LowerH, "LowerH.png") \
    X(LowerI, "LowerI.png") \
    X(LowerJ, "LowerJ.png") \
    X(LowerK, "LowerK.png") \
    X(LowerL, "LowerL.png") \
    X(LowerM, "LowerM.png") \
    X(LowerN, "LowerN.png") \
    X(LowerO, "LowerO.png") \
    X(LowerP, "LowerP.png") \
    X(LowerQ, "LowerQ.png") \
    X(LowerR, "LowerR.png") \
    X(LowerS, "LowerS.png") \
    X(LowerT, "LowerT.png") \
    X(LowerU, "LowerU.png") \
    X(LowerV, "LowerV.png") \
    X(LowerW, "LowerW.png") \
    X(LowerX, "LowerX.png") \
    X(LowerY, "LowerY.png") \
    X(LowerZ, "LowerZ.png") \
    X(r2149, "r2149.png") \
    X(r2137, "r2137.png") \
    X(r2147, "r2147.png") \
    X(r2188, "r2188.png") \
    X(r2134, "r2134.png") \
    X(r2144, "r2144.png") \
    X(r2156, "r2156.png") \
    X(r2157, "r2157.png") \
    X(r2177, "r2177.png") \
    X(r2175, "r2175.png") \
    X(r2176, "r2176.png") \
    X(r2139, "r2139.png") \
    X(BlackLivesMatter, "BlackLivesMatter") \
    X(Books, "Books.png") \
    X(r2160, "r2160.png") \
    X(r2152, "r2152.png") \
    X(r2142, "r2142.png") \
    X(r2191, "r2191.png") \
    X(r2171, "r2171.png") \
    X(r2141, "r2141.png") \
    X(r2182, "r2182.png") \
    X(r2170, "r2170.png") \
    X(r2133, "r2133.png") \
    X(r2138, "r2138.png") \
    X(ConfusingPairs, "ConfusingPairs.png") \
    X(r2161, "r2161.png") \
    X(r2183, "r2183.png") \
    X(r2194, "r2194.png") \
    X(r2131, "r2131.png") \
    X(r2186, "r2186.png") \
    X(r2162, "r2162.png") \
    X(r2148, "r2148.png") \
    X(r2196, "r2196.png") \
    X(r2189, "r2189.png") \
    X(r2181, "r2181.png") \
    X(r2159, "r2159.png") \
    X(r2173, "r2173.png") \
    X(HardHighSchoolWords, "HardHighSchoolWords.png") \
    X(r2166, "r2166.png") \
    X(r2158, "r2158.png") \
    X(r2168, "r2168.png") \
    X(r2163, "r2163.png") \
    X(r2187, "r2187.png") \
    X(r2185, "r2185.png") \
    X(r2190, "r2190.png") \
    X(r2167, "r2167.png") \
    X(r2195, "r2195.png") \
    X(r2153, "r2153.png") \
    X(r2135, "r2135.png") \
    X(r2143, "r2143.png") \
    X(r2145, "r2145.png") \
    X(r2140, "r2140.png") \
    X(r2179, "r2179.png") \
    X(r2132, "r2132.png") \
    X(r2154, "r2154.png") \
    X(r2128, "r2128.png") \
    X(r2169, "r2169.png") \
    X(r2192, "r2192.png") \
    X(r2174, "r2174.png") \
    X(r2197, "r2197.png") \
    X(r2178, "r2178.png") \
    X(r2129, "r2129.png") \
    X(r2130, "r2130.png") \
    X(r2150, "r2150.png") \
    X(r2136, "r2136.png") \
    X(r2151, "r2151.png") \
    X(r2184, "r2184.png") \
    X(r2164, "r2164.png") \
    X(r2193, "r2193.png") \
    X(r2172, "r2172.png") \
    X(r2155, "r2155.png") \
    X(r2165, "r2165.png") \
    X(r2180, "r2180.png") \
    X(HappyFacePict, "HappyFacePict.png") \
    X(SadFacePict, "SadFacePict.png") \
    X(NeutralFacePict, "NeutralFacePict.png") \
    X(BigArrow, "BigArrow.png") \
    X(BigArrowPressed, "BigArrowPressed.png") \
    X(LittleArrow, "LittleArrow.png") \
    X(LittleArrowPressed, "LittleArrowPressed.png") \
    X(TimerRed, "TimerRed.png") \
    X(TimerRedPressed, "TimerRedPressed.png") \
    X(TimerYellow, "TimerYellow.png") \
    X(TimerYellowPressed, "TimerYellowPressed.png") \
    X(TimerGreen, "TimerGreen.png") \
    X(TimerGreenPressed, "TimerGreenPressed.png") \
    X(EvilGuy, "EvilGuy.png") \
    X(HangBackground, "HangBackground.png") \
    X(Sun, "Sun") \
    X(Cactus, "Cactus") \
    X(Carriage, "Carriage") \
    X(LittlePeople, "LittlePeople") \
    X(HangStand, "HangStand") \
    X(Hang1, "Hang1") \
    X(HangStand2, "HangStand2") \
    X(Hang5, "Hang5") \
    X(LetterGrid, "LetterGrid") \
    X(IconShadow, "IconShadow.png") \
    X(GuessedLetterIcon, "GuessedLetterIcon.png") \
    X(EnterWordCat, "EnterWordCat.png") \
    X(RandomCat, "RandomCat.png") \
    X(PhotoCat, "PhotoCat.png") \
    X(CustomCat, "CustomCat") \
    X(TinyInfo, "TinyInfo.png") \
    X(qg82x82, "qg82x82.jpg") \
    X(orblogo82x82, "orblogo82x82.jpg") \
    X(help120, "help120.jpg") \
    X(pref120, "pref120.jpg") \
    X(QG32, "QG32.png") \
    X(GoodOnes29, "GoodOnes29.png") \
    X(BadOnes29, "BadOnes29.png")

// QG_SOUND(name), file name + ".wav": the four families of random sounds, the spoken numbers
// and the fixed effects.
#define QG_SOUNDS(X) QG_FAMILY_SOUNDS(X) QG_SPOKEN_NUMBER_SOUNDS(X) QG_FIXED_EFFECT_SOUNDS(X)

// Each entry is reached through its accessor. Its file is read in the background only as part of
// the whole of QG_SOUNDS, which readSoundsInBackground queues the first time a sound other than a
// spoken number plays; before that, a family sound is read at its own first play. isSpokenNumber
// checks only the next list, so an entry here never counts as a spoken number, and playing one
// queues every sound.
#define QG_FAMILY_SOUNDS(X) \
    X(missletter) \
    X(missletter2) \
    X(missletter3) \
    X(missletter4) \
    X(missletter5) \
    X(missletter6) \
    X(missletter7) \
    X(missletter8) \
    X(missletter9) \
    X(missletter10) \
    X(missletter11) \
    X(gotletter) \
    X(gotletter2) \
    X(gotletter3) \
    X(gotletter4) \
    X(gotletter5) \
    X(gotletter6) \
    X(gotletter7) \
    X(gotletter8) \
    X(wingame) \
    X(wingame2) \
    X(losegame) \
    X(losegame2) \
    X(losegame3) \
    X(losegame4) \
    X(losegame5) \
    X(losegame6) \
    X(losegame7)

// Played when the maximum of wrong guesses changes, also with sound effects off.
#define QG_SPOKEN_NUMBER_SOUNDS(X) \
    X(four) \
    X(six) \
    X(eight) \
    X(ten) \
    X(twelve)

// Like the families, these are plain identifiers whose spelling, case included, is the file's
// stem: ScoreClick is looked for as ScoreClick.wav in the Resources folder. When that file is
// absent, the accessor returns nullptr for the rest of the run under the current folders. These
// entries come last in QG_SOUNDS, so they are queued last when the whole list goes to the sound
// reader, which reads in the order it is handed. A fixed effect played early is therefore more
// likely read at its own play than in the background.
#define QG_FIXED_EFFECT_SOUNDS(X) \
    X(tick) \
    X(timesup) \
    X(gasp) \
    X(doordrop) \
    X(showletter) \
    X(guessclick) \
    X(Scratch) \
    X(UpperSound) \
    X(LowerSound) \
    X(LetterBackClick) \
    X(BackgroundClick) \
    X(WordBackClick) \
    X(ScoreClick)

// QG_HELP_TEXT(name), file name + ".txt"; in the order of the help window's topics
#define QG_HELP_TEXTS(X) \
    X(qgh_programinfo) \
    X(qgh_file) \
    X(qgh_preferences) \
    X(qgh_words) \
    X(qgh_customwords) \
    X(qgh_maxguesses) \
    X(qgh_speech) \
    X(qgh_colorinfo) \
    X(qgh_languagesupport) \
    X(qgh_thanks)
