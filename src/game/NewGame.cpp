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
    // Whether the bar offers a hint is decided when it paints, and it may have painted while
    // the word was being fetched (behind the Enter Word dialog, before the hint was typed): it
    // paints again now that the new word's hint is known.
    m_window.repaintLater(Area::MessageArea);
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
        const QString documents = m_platform.folders.documentsFolder();
        if (const std::optional<words::PhotoListing> listing = words::photoListingNow(documents)) {
            photoFailed = !takePhotoWord(*listing);
            break;
        }
        // A large folder is read away from this thread, so the window goes on answering; the
        // board shows the new game meanwhile. Letters typed or pressed until the word is there
        // wait their turn, and commands that would start another game beep.
        theword.clear();
        m_resolving = true;
        m_readingPhotoFolder = true;
        words::photoListingLater(documents, [this, game = std::weak_ptr<char>(m_lifetime)](
                                                const words::PhotoListing &listing) {
            if (game.expired())
                return;
            m_resolving = false;
            m_readingPhotoFolder = false;
            if (quitting())
                return;
            handOverWord(!takePhotoWord(listing));
            m_window.repaintLater(Area::MessageArea);
            guessQueuedLetters();
        });
        return;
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

    handOverWord(photoFailed);
}

bool Game::takePhotoWord(const words::PhotoListing &listing)
{
    // The pick draws from the first 500 items, the ones the listing holds in order.
    static_assert(std::tuple_size_v<decltype(m_photoPick.used)> == words::kMaxDrawnPhotos);
    if (listing.count < 2 || listing.first.size() != std::min<qint64>(listing.count, words::kMaxDrawnPhotos))
        return false;
    const QString documents = m_platform.folders.documentsFolder();
    for (int draw = 0; draw < 2; ++draw) {
        const QString item = listing.first[getrandomphotonumber(listing.count) - 1];
        PhotoPictureFileItem = words::photoFolderPath(documents, item);
        theword = removeextension(item);
        if (!theword.isEmpty())
            break;  // an empty word (a name beginning with ".") is drawn once more
    }
    thenextinfotext.clear();
    thenexthinttext.clear();
    if (!iswordok(theword, false))
        return false;
    // The photo is shown when the game ends: it starts decoding now.
    board::prefetchUserPicture(PhotoPictureFileItem);
    return true;
}

void Game::handOverWord(bool photoFailed)
{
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
