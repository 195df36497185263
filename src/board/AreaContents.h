#pragma once
// What the message bar, the case arrows, the face, the statistics box, the timer button, the
// remaining-guess column and the category picture show, worked out from the game state. Their
// painters draw exactly this; the tests use the same pieces (fonts, texts, layout) to check the
// painted pixels.

#include <QFont>
#include <QImage>
#include <functional>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

class Game;
struct GameState;

namespace board {

// --- Message bar ---

// The message the bar shows for its current message kind ("" for none); while the new game's
// word waits for a large photo folder to be listed, that it is being read.
QString messageBarText(const Game &game);
extern const QString kReadingPhotoFolderMessage;
// The bar's font: the system's ordinary font, set in pixels.
QFont messageBarFont();
// The baseline of the message, from the bar's top edge.
constexpr int kMessageBaseline = 15;

// --- Statistics box ---

// "Games: 000000   Wins: ..." (this run) and "Total: 000000  Total: ..." (all time), the
// numbers of both lines standing in the same four columns.
QString statisticsLine1(const GameState &state);
QString statisticsLine2(const GameState &state);
// A fixed-pitch font of 20 pixels, so that the columns of the two lines stand one above the other.
QFont statisticsFont();
constexpr int kStatisticsLeft = 5;
constexpr int kStatisticsBaseline1 = 27;
constexpr int kStatisticsBaseline2 = 54;

// --- Timer button ---

// The picture for the timer's real state: red without a time limit, green while the guess
// timer runs, yellow when a limit is set and the timer stands; pressed or not.
QImage timerButtonPicture(Game &game, bool pressed);

// --- Remaining-guess column ---

struct GuessColumnLayout {
    int barHeight = 0;  // L
    int margin = 0;     // D: the space above and below the stack of all bars
    // The top edge of bar i (1 = the lowest) in a column of the given height.
    int barTop(int height, int i) const { return height - margin - barHeight - (i - 1) * (barHeight + 6); }
};
// The stack of maxGuesses bars with 6-pixel gaps, centred in a column of the given height.
GuessColumnLayout guessColumnLayout(int height, int maxGuesses);
// The palette index of bar i (1 = the lowest): the lowest bar's index, one more per bar, 18
// followed by 1.
int guessBarColorIndex(qint64 lowestIndex, int i);

// --- Category picture ---

// A picture opened from one of the player's files: decoded (possibly reduced when very large)
// and the size its file declares, which the fitting works with.
struct UserPicture {
    UserPicture() = default;
    UserPicture(const QImage &picture) : image(picture), naturalSize(picture.size()) {}
    bool isNull() const { return image.isNull() || naturalSize.isEmpty(); }
    QImage image;
    QSize naturalSize;
};

// Opens one of the player's picture files: only a regular file (or a link to one) on an ordinary
// file system, decoded within a size limit and a limit of work. A decoded picture is kept while
// its file stays unchanged (the same file, with the same size, modification and change times);
// then it is the answer at once. Otherwise the file is decoded away from the user-interface thread: the answer
// is a null picture with pending set, and whenReady runs on the user-interface thread once the
// picture (or its failure) is kept. A file that cannot be opened or decoded gives a null picture;
// so does a file that is not to be opened (not a regular file, or a kernel file such as one of
// /proc or /sys), at once and without pending.
UserPicture openUserPictureInBackground(const QString &path, std::function<void()> whenReady, bool &pending);
// Starts decoding a picture that will be wanted soon.
void prefetchUserPicture(const QString &path);
// Whether a picture asked for is still being decoded.
bool userPicturesDecoding();
// Forgets the kept pictures and gives up any decode under way.
void forgetUserPictures();

// The path of a file of the custom word folder ("QuillgroveCustomFolder" in the Documents
// folder), or "" when fileName is not a plain file name (separators, "." or "..") or the
// Documents folder is unknown.
QString customFolderFile(const QString &documentsFolder, const QString &fileName);

// Draws an entered picture or a photo into a canvas of width × height: stretched over the inside
// of the outline, or fitted inside a one-pixel margin with its proportions kept. Without a
// picture: beeps, draws nothing and answers false.
bool mydrawpicture(Game &game, const UserPicture &picture, QPainter &g, bool stretch, qint64 width, qint64 height);
// Where mydrawpicture puts a picture of the given size when it fits it (no stretch).
QRect fittedPictureRect(QSize picture, qint64 width, qint64 height);

} // namespace board
