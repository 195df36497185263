// Starting a game and choosing its word from the current word source.

#include "board/AreaContents.h"
#include "game/Game.h"

#include "words/PhotoWords.h"

namespace {

const QString kPhotoErrorWord = QStringLiteral("QuillgrovePhotoFolder Error");
const QString kPhotoErrorInfo = QStringLiteral(
    "No photo word could be taken from the folder QuillgrovePhotoFolder in your Documents folder. The folder "
    "must exist and hold at least two photos, and each photo's file name, up to its first dot, must be a word "
    "or phrase of letters (accented letters included) with single spaces between words, at most 52 characters "
    "long, for example \"Mount Everest.jpg\".");
const QString kPhotoErrorHint =
    QStringLiteral("Please check the QuillgrovePhotoFolder for validity. Trouble was found.");

const QString kCustomErrorWord = QStringLiteral("QuillgroveCustomFolder Error");
const QString kCustomErrorInfo = QStringLiteral(
    "There was a problem getting a word from the QuillgroveCustomFolder for this category. Please double-check "
    "the custom folder and its contents for validity.");
const QString kCustomErrorHint =
    QStringLiteral("Please check the QuillgroveCustomFolder for validity. Trouble was found.");

} // namespace

void Game::newgame()
{
    if (refuseNewGameWhileResolving())
        return;
    ++m_gameSerial;

    TimeToUseEnterPictureFlag = false;
    TimeToUsePhotoPictureFlag = false;
    TimeToUseCustomPictureFlag = false;

    theword.clear();
    parsewords();
    wordlength = 0;

    letters.fill(0);
    guesstogo = ps.maxguesses;
    SecondsSinceGuess = 0;
    tick1flag = 0;
    tick2flag = 0;

    if (ps.clearinfo == 1)
        drawinfotext(QString());

    for (const Area area : {Area::CatPictArea, Area::WordArea, Area::GuessArea, Area::TimerArea,
                            Area::ScoreArea, Area::LetterArea, Area::HangArea})
        m_window.repaintNow(area);

    drawhintarea(1);
    ClickToContinueFlag = false;
    getaword();
}

void Game::getaword()
{
    theword = QStringLiteral("TROUBLE");
    thenextinfotext.clear();
    thenexthinttext.clear();
    thenextpicname.clear();
    EnterPictureFlag = false;

    bool photoFailed = false;
    switch (ps.wordsource) {
    case 0:
        // The Enter Word dialog hands over the word, its information text, hint and picture;
        // closed by its close box, it leaves the fallback word.
        m_window.runDialog(GameDialog::EnterWord);
        break;
    case 1:
        getcategoryword(getrandomnumber(0, NumBuiltinCategories - 1), theword, thenextinfotext, thenexthinttext);
        break;
    case 2: {
        PhotoPictureFileItem.clear();
        // One snapshot of the folder for this draw.
        const QStringList items = words::listPhotoFolder(m_platform.folders.documentsFolder());
        if (items.size() < 2) {
            photoFailed = true;
            break;
        }
        for (int draw = 0; draw < 2; ++draw) {
            const QString item = items[getrandomphotonumber(items.size()) - 1];
            PhotoPictureFileItem = words::photoFolderPath(m_platform.folders.documentsFolder(), item);
            theword = removeextension(item);
            if (!theword.isEmpty())
                break;  // an empty word (a name beginning with ".") is drawn once more
        }
        thenextinfotext.clear();
        thenexthinttext.clear();
        photoFailed = !iswordok(theword, false);
        // The photo is shown when the game ends: it starts decoding now.
        if (!photoFailed)
            board::prefetchUserPicture(PhotoPictureFileItem);
        break;
    }
    case 3:
        getcategoryword(ps.builtincatindex, theword, thenextinfotext, thenexthinttext);
        break;
    case 4:
        if (!getcustomcategoryword(theword, thenextinfotext, thenexthinttext, thenextpicname)) {
            theword = kCustomErrorWord;
            thenextinfotext = kCustomErrorInfo;
            thenexthinttext = kCustomErrorHint;
            thenextpicname.clear();
        }
        break;
    default:
        // A word source the game does not know plays the fallback word.
        break;
    }

    if (photoFailed) {
        theword = kPhotoErrorWord;
        thenextinfotext = kPhotoErrorInfo;
        thenexthinttext = kPhotoErrorHint;
    }

    theword = toCapitals(theword);
    wordlength = theword.toUcs4().size();
    parsewords();
    m_window.repaintNow(Area::WordArea);
}
