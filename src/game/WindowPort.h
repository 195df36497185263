#pragma once
// What game code asks of the main window: it never paints, it asks an area to repaint at once
// or when convenient, and it switches the guess timer. The main window implements this; the
// tests use a recording fake.

#include <QColor>
#include <QSize>
#include <QString>

enum class Area {
    LetterArea,
    WordArea,
    WordUpDownArea,
    LetterUpDownArea,
    FaceArea,
    ScoreArea,
    TimerArea,
    GuessArea,
    HangArea,
    CatPictArea,
    InfoTextArea,
    MessageArea,
};

const char *areaName(Area area);

// The modal dialogs that game code opens: the Enter Word dialog (a new game with the
// entered-word source) and the Preferences dialog (the timer button).
enum class GameDialog { EnterWord, Preferences };

class WindowPort {
public:
    virtual ~WindowPort() = default;
    // Paints the area before returning.
    virtual void repaintNow(Area area) = 0;
    // Marks the area for repainting at the next paint.
    virtual void repaintLater(Area area) = 0;
    // Puts plain text into the information text area (InfoTextArea).
    virtual void showInfoText(const QString &text) = 0;
    // Enables or disables the guess timer MyTimer.
    virtual void setGuessTimerEnabled(bool enabled) = 0;
    virtual bool guessTimerEnabled() const = 0;
    // The current size of an area, for the input handlers that test where the pointer is.
    virtual QSize areaSize(Area area) const = 0;
    // Sets the window's background colour at once.
    virtual void setWindowBackground(const QColor &colour) = 0;
    // Shows the dialog modally; returns once it has closed.
    virtual void runDialog(GameDialog dialog) = 0;
};
