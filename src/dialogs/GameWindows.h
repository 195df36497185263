#pragma once
// The game's dialogs and help windows: at most one of each at a time. Asking for a window
// returns the open one, or builds a fresh one when none is open (its controls then load their
// values anew). Every window deletes itself when it closes, so the next request builds it again.

#include <QPointer>

class Window1;
class QWidget;
class PrefWindow;
class NewWordWindow;
class PhraseEditor;
class HelpWindow;
class MenuHelpWindow;
class AboutWindow;

class GameWindows {
public:
    explicit GameWindows(Window1 &window);
    ~GameWindows();

    PrefWindow *prefWindow();
    NewWordWindow *newWordWindow();
    PhraseEditor *goodOnesWindow();
    PhraseEditor *badOnesWindow();
    HelpWindow *helpWindow();
    MenuHelpWindow *wordsMenuHelpWindow();
    MenuHelpWindow *customWordsMenuHelpWindow();
    AboutWindow *aboutWindow();

    // The open instances, without building one (nullptr when that window is closed).
    PrefWindow *openPrefWindow() const;
    NewWordWindow *openNewWordWindow() const;
    PhraseEditor *openGoodOnesWindow() const;
    PhraseEditor *openBadOnesWindow() const;
    HelpWindow *openHelpWindow() const;
    MenuHelpWindow *openWordsMenuHelpWindow() const;
    MenuHelpWindow *openCustomWordsMenuHelpWindow() const;
    AboutWindow *openAboutWindow() const;

    // Shows a non-modal window, or brings it to the front when it is already shown.
    static void showInFront(QWidget *window);

private:
    Window1 &m_window;
    QPointer<PrefWindow> m_pref;
    QPointer<NewWordWindow> m_newWord;
    QPointer<PhraseEditor> m_goodOnes;
    QPointer<PhraseEditor> m_badOnes;
    QPointer<HelpWindow> m_help;
    QPointer<MenuHelpWindow> m_wordsHelp;
    QPointer<MenuHelpWindow> m_customWordsHelp;
    QPointer<AboutWindow> m_about;
};
