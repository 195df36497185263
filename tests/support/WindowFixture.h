#pragma once
// A main window wired to the recording fakes, with its preferences and documents folders in a
// temporary folder of its own and a Resources folder in which every picture and sound exists
// (each picture a small square of a colour of its own, so tests can tell them apart).

#include "game/Window1.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>
#include <memory>

class WindowFixture {
public:
    WindowFixture();
    ~WindowFixture();

    EventLog log;
    FakePlatform platform{log};
    QTemporaryDir home;
    std::unique_ptr<Window1> window;

    // Where the preferences file lives.
    QString prefsPath() const;
    QString rejectedPath() const;
    // The window's Open event: the start tables.
    void open();
    // Open, then the application's Open event: defaults, load, write-back and the first game.
    void start();

    // The colour of a picture of the test Resources folder.
    static QColor pictureColour(const QString &fileName);

private:
    // The asset catalogue follows the innermost living fixture.
    FoldersPort *m_outerFolders = nullptr;
    static FoldersPort *s_folders;
};

// The image of a record that passes its check, with the statistics of a player: 41 starts, 41
// games, 30 of them won, and a winning phrase of their own.
QByteArray playersRecord();
// The record a file holds; fails the test when the file holds no whole record.
ThePrefsStruct recordIn(const QString &path);
