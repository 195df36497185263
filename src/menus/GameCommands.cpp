/*
 * Carries out the game's menu commands on the main window it holds by reference, changing
 * Window1's game state (its ps preferences record and the current counters) and then asking it to
 * repaint or to start a new game. A command that would end the current game goes through
 * mayAbandonGame, which stops during a guess's resolution and asks the game-reset question only
 * while a game is in progress. The two web addresses are built from the QG_AUTHOR_SITE build
 * setting, and a browser that cannot be opened is reported in a message over the window.
 */
#include "menus/GameCommands.h"

#include "game/Window1.h"

#include <QUrl>

#ifndef QG_AUTHOR_SITE
#error "QG_AUTHOR_SITE, the author's web site, is set by the build (CMake cache variable of the same name)"
#endif

namespace menus {

QString authorsSite()
{
    // The root page: the address without a trailing "/", so both pages are built the same way.
    QString site = QStringLiteral(QG_AUTHOR_SITE).trimmed();
    // However many trailing slashes the build setting carries, "/amazon" is then joined with
    // exactly one.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString amazonPage() { return authorsSite() + QStringLiteral("/amazon"); }

QString pageNotOpenedMessage(const QString &address)
{
    return QStringLiteral("Sorry, no web browser could be opened for this page. Its address is %1").arg(address);
}

} // namespace menus

bool GameCommands::mayAbandonGame()
{
    Window1 &w = m_window;
    if (w.refuseNewGameWhileResolving())
        return false;
    // The question is asked only while a game is in progress; with none, the command goes on
    // without asking.
    return !w.isgameinprogress() || w.yesnocancel(w.GameResetOKString);
}

void GameCommands::newGame()
{
    // The timer is stopped before the question and stays stopped when the player declines.
    m_window.StopTheTimer();
    if (!mayAbandonGame())
        return;
    m_window.newgame();
}

void GameCommands::useWordSource(int32_t source)
{
    Window1 &w = m_window;
    w.StopTheTimer();
    if (!mayAbandonGame())
        return;
    // The word source changes only after consent; the check marks and the category picture follow
    // it before the new game starts.
    w.ps.wordsource = source;
    w.checkthewordmenu();
    w.repaintNow(Area::CatPictArea);
    w.newgame();
}

void GameCommands::resetCurrentStatistics()
{
    Window1 &w = m_window;
    w.StopTheTimer();
    if (!w.yesnocancel(QStringLiteral("Reset Current Statistics. Are you sure?")))
        return;
    // Only the session counters are cleared; the cumulative ones live in ps and are untouched.
    w.tempwins = 0;
    w.templosses = 0;
    w.tempstreakcount = 0;
    w.repaintNow(Area::ScoreArea);
}

void GameCommands::resetCumulativeStatistics()
{
    Window1 &w = m_window;
    w.StopTheTimer();
    if (!w.yesnocancel(QStringLiteral("Reset Cumulative Statistics. Are you sure?")))
        return;
    w.ps.totalgames = 0;
    w.ps.totalwins = 0;
    w.ps.totallosses = 0;
    // The count of program starts is cleared with the cumulative totals.
    w.ps.programstarts = 0;
    w.repaintNow(Area::ScoreArea);
}

void GameCommands::openWebPage(const QString &address)
{
    m_window.StopTheTimer();
    Platform &platform = m_window.platform();
    if (!platform.web.openUrl(address))
        platform.messages.messageOver(&m_window, menus::pageNotOpenedMessage(address));
}

void GameCommands::visitAuthorsSite() { openWebPage(menus::authorsSite()); }

void GameCommands::visitAmazon() { openWebPage(menus::amazonPage()); }

void GameCommands::resetWindowPosition()
{
    Window1 &w = m_window;
    // A maximised or full-screen window first returns to an ordinary one, which then takes the
    // place and size.
    if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        w.setWindowState(w.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    w.setBoardFrame(QRect(Window1::kDefaultLeft, Window1::kDefaultTop, Window1::kBoardWidth, Window1::kBoardHeight));
}

void GameCommands::stepCategory(int direction)
{
    Window1 &w = m_window;
    w.StopTheTimer();
    if (w.refuseNewGameWhileResolving())
        return;
    const qint64 count = w.NumBuiltinCategories;
    if (count < 1)
        return;  // no category to choose (the menu entries are disabled then)

    // Example with five categories: from index 4, +1 gives 5, which wraps to 0; from 0, -1 gives
    // -1, which wraps to 4. From another word source the index stays 0 whatever the direction.
    qint64 index = 0;
    if (w.ps.wordsource == 3) {
        index = qint64(w.ps.builtincatindex) + direction;
        if (direction > 0 && index >= count)
            index = 0;  // after the last category comes the first
        else if (direction < 0 && (index < 0 || index >= count))
            index = count - 1;  // before the first comes the last
    }
    w.ps.wordsource = 3;
    w.ps.builtincatindex = int32_t(index);

    w.checkthewordmenu();
    w.repaintNow(Area::CatPictArea);
    w.newgame();
    // Spoken after the new game has started, so the category said is the one now in play.
    w.speakcurrentcategory();
}
