#pragma once
// The services the game asks of the platform. Each is a small interface; QtPlatform implements
// them with Qt, and the tests replace them with one recording fake.

#include <QString>
#include <QtGlobal>

class QDialog;
class QWidget;
namespace assets { class Sound; }

// The system alert sound.
class AlertPort {
public:
    virtual ~AlertPort() = default;
    virtual void beep() = 0;
};

// Plays a sound of the Resources folder. An absent sound (nullptr) plays nothing.
class SoundPort {
public:
    virtual ~SoundPort() = default;
    // Starts the sound and returns at once: nothing in the game waits for a sound to end.
    virtual void play(const assets::Sound *sound) = 0;
};

// Speech synthesis. Texts queue: a text is spoken after everything handed over before it.
class SpeechPort {
public:
    virtual ~SpeechPort() = default;
    virtual void say(const QString &text) = 0;
};

// Message boxes. Texts are always shown as plain text.
class MessagePort {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~MessagePort() = default;
    // One button; returns when the player has closed the box. The box stands over the window it
    // belongs to: the modal dialog on top, else the active window.
    virtual void message(const QString &text) = 0;
    // The same, over owner's window (nullptr: as message does).
    virtual void messageOver(QWidget *owner, const QString &text)
    {
        Q_UNUSED(owner);
        message(text);
    }
    // Yes, No and Cancel with the question icon and an empty title; Yes is the default button.
    virtual Answer askYesNoCancel(const QString &question) = 0;
};

// The tick counter (1/60 second) and one pass of event processing, for the game's waits.
class EventLoopPort {
public:
    virtual ~EventLoopPort() = default;
    virtual qint64 ticks() = 0;
    // Handles the events that are pending; with none pending, sleeps until one comes or the tick
    // counter reaches dueTick, whichever is first, and handles what came.
    virtual void processEvents(qint64 dueTick) = 0;
};

// A source of random whole numbers.
class RandomPort {
public:
    virtual ~RandomPort() = default;
    // A number from low to high, both ends included (low <= high).
    virtual qint64 between(qint64 low, qint64 high) = 0;
};

// The folders the game reads and writes. An empty path means the folder cannot be found.
class FoldersPort {
public:
    virtual ~FoldersPort() = default;
    virtual QString preferencesFolder() = 0;
    virtual QString documentsFolder() = 0;
    // The folder "Resources" in the parent of the folder that holds the executable.
    virtual QString resourcesFolder() = 0;
};

// Opens a web address in the default browser.
class WebPort {
public:
    virtual ~WebPort() = default;
    // False when no browser could be asked to open it.
    virtual bool openUrl(const QString &address) = 0;
};

// Ends the program.
class ProcessPort {
public:
    virtual ~ProcessPort() = default;
    virtual void quit(int exitCode) = 0;
    // True once quit has been asked for: the program is on its way out, so waits end at once
    // and nothing new is started.
    virtual bool quitting() const = 0;
};

// Shows a dialog modally: returns once the dialog has closed. The dialog may have been deleted
// by then (windows that delete themselves on close), so the caller never touches it afterwards.
class ModalPort {
public:
    virtual ~ModalPort() = default;
    virtual void runModal(QDialog &dialog) = 0;
};

// The open-file chooser. filter is a name filter as Qt writes it ("JPEG pictures (*.jpg *.jpeg)"),
// its patterns matched in any case; answers the chosen file's path, or an empty text when the
// player cancelled.
class FileChooserPort {
public:
    virtual ~FileChooserPort() = default;
    virtual QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter) = 0;
};

// All platform services, handed to the game together.
struct Platform {
    AlertPort &alert;
    SoundPort &sound;
    SpeechPort &speech;
    MessagePort &messages;
    EventLoopPort &events;
    RandomPort &random;
    FoldersPort &folders;
    WebPort &web;
    ProcessPort &process;
    ModalPort &modal;
    FileChooserPort &files;
};
