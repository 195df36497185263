#pragma once
// The platform services implemented with Qt.

#include "platform/Ports.h"
#include "platform/SpeechQueue.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

class QtAlert : public AlertPort {
public:
    void beep() override;
};

class QtSound : public SoundPort {
public:
    void play(const assets::Sound *sound) override;
};

class QtMessages : public MessagePort {
public:
    void message(const QString &text) override;
    void messageOver(QWidget *owner, const QString &text) override;
    Answer askYesNoCancel(const QString &question) override;

private:
    // The window a box stands over: owner's window, else the modal dialog on top (right after a
    // chooser has closed the active window may not be known yet), else the active window.
    static QWidget *boxOwner(QWidget *owner);
};

class QtEventLoop : public EventLoopPort {
public:
    QtEventLoop();
    qint64 ticks() override;
    void processEvents(qint64 dueTick) override;

private:
    QElapsedTimer m_clock;
};

class QtRandom : public RandomPort {
public:
    QtRandom();
    qint64 between(qint64 low, qint64 high) override;

private:
    QRandomGenerator m_generator;
};

class QtFolders : public FoldersPort {
public:
    QString preferencesFolder() override;
    QString documentsFolder() override;
    QString resourcesFolder() override;
};

class QtWeb : public WebPort {
public:
    bool openUrl(const QString &address) override;
};

// Quitting ends the event loop and silences the speech: texts still waiting are dropped.
class QtProcess : public ProcessPort {
public:
    explicit QtProcess(SpeechQueue &speech) : m_speech(speech) {}
    void quit(int exitCode) override;
    bool quitting() const override { return m_quitting; }

private:
    SpeechQueue &m_speech;
    bool m_quitting = false;
};

class QtModal : public ModalPort {
public:
    void runModal(QDialog &dialog) override;
};

class QFileDialog;

class QtFileChooser : public FileChooserPort {
public:
    QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &filter) override;
    // The folder the chooser opens in: the player's Pictures folder, else Documents, else home.
    static QString startFolder();
    // Sets the chooser up: Qt's own dialog, whose name filter matches in any case (a pattern
    // "*.jpg" takes "IMG.JPG" too), for one existing file.
    static void setUp(QFileDialog &chooser);

    // Qt's file dialog keeps its own state (folder history, sidebar, view) in a settings file of
    // Qt's, read when a dialog is made and written when it goes. The game keeps no settings but
    // its preferences file: while one of these lives, a chooser made and gone in its lifetime
    // finds no such file and writes none.
    class NoQtSettings {
    public:
        NoQtSettings();
        ~NoQtSettings();
        NoQtSettings(const NoQtSettings &) = delete;
        NoQtSettings &operator=(const NoQtSettings &) = delete;
    };
};

// Owns one of each and hands them out as the game's Platform.
class QtPlatform {
public:
    QtPlatform();
    Platform &ports() { return m_ports; }

private:
    QtAlert m_alert;
    QtSound m_sound;
    SpeechQueue m_speech;
    QtMessages m_messages;
    QtEventLoop m_events;
    QtRandom m_random;
    QtFolders m_folders;
    QtWeb m_web;
    QtProcess m_process;
    QtModal m_modal;
    QtFileChooser m_files;
    Platform m_ports;
};
