#include "game/Window1.h"

#include "app/PrefsFile.h"
#include "app/StartUp.h"
#include "board/BoardCanvas.h"
#include "board/InfoTextView.h"
#include "board/Painters.h"
#include "dialogs/GameWindows.h"
#include "menus/MenuBar1.h"
#include "menus/MenuEnabling.h"
#include "words/CategoryCommands.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

Window1 *g_mainWindow = nullptr;

// How long after the fit a place asked for before it may still come from the window manager (it
// carries out requests in their order, at once unless the machine is very busy), in milliseconds,
// and how often at most the window is taken back meanwhile (the window manager may report the old
// place and the old size one at a time).
constexpr int kOvertakenPlaceWatch = 2000;
constexpr int kMostRetakes = 4;

// The board: it keeps each area at its distance from the edges the area is locked to, so an
// area locked to two opposite edges stretches with the window.
class BoardSurface : public QWidget {
public:
    using QWidget::QWidget;

    // locks: any of L, T, R, B. rect: the area at the board's first size.
    void anchor(QWidget *area, const QRect &rect, const char *locks)
    {
        const QByteArray l(locks);
        m_anchors.append({area, rect, l.contains('L'), l.contains('T'), l.contains('R'), l.contains('B')});
        area->setGeometry(placed(m_anchors.last(), size()));
    }

    // The window colour, painted behind the areas (not a palette, which the areas would inherit).
    void setBackground(const QColor &colour)
    {
        m_background = colour;
        update();
    }
    QColor background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_background);
    }

    void resizeEvent(QResizeEvent *) override
    {
        for (const Anchor &a : m_anchors)
            a.area->setGeometry(placed(a, size()));
    }

private:
    struct Anchor {
        QWidget *area;
        QRect rect;
        bool left, top, right, bottom;
    };

    static QRect placed(const Anchor &a, QSize board)
    {
        const int dx = board.width() - Window1::kBoardWidth;
        const int dy = board.height() - Window1::kBoardHeight;
        int x = a.rect.x(), y = a.rect.y(), w = a.rect.width(), h = a.rect.height();
        if (a.right) {
            if (a.left)
                w += dx;
            else
                x += dx;
        }
        if (a.bottom) {
            if (a.top)
                h += dy;
            else
                y += dy;
        }
        return QRect(x, y, std::max(w, 0), std::max(h, 0));
    }

    QList<Anchor> m_anchors;
    QColor m_background = Qt::white;
};

} // namespace

Window1::Window1(Platform &platform, MenuBar1 *menuBar)
    : QMainWindow(nullptr), Game(platform, *this)
{
    g_mainWindow = this;
    m_windows = std::make_unique<GameWindows>(*this);
    Layout(menuBar);
    CreateControls();
    AddMenuHandlers();
}

Window1::~Window1()
{
    // The areas call into the game while they exist: they go before the game does.
    MyTimer->stop();
    delete takeCentralWidget();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

Window1 *Window1::instance() { return g_mainWindow; }

void Window1::Layout(MenuBar1 *menuBar)
{
    m_menuBar = menuBar ? menuBar : new MenuBar1;
    setMenuBar(m_menuBar);

    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(QStringLiteral("Quillgrove"));
    auto *surface = new BoardSurface;
    surface->setObjectName(QStringLiteral("Board"));
    m_board = surface;
    m_board->setMinimumSize(kBoardWidth, kBoardHeight);
    m_board->setMaximumSize(kMaximumSize, kMaximumSize);
    m_board->resize(kBoardWidth, kBoardHeight);
    setCentralWidget(m_board);
    setWindowBackground(whitecolor);  // until the first activation shows the chosen colour
    resize(kBoardWidth, kBoardHeight + menuBarHeight());
}

BoardCanvas *Window1::addCanvas(const char *name, const QRect &rect, const char *locks,
                                void (*paint)(QPainter &, QSize, Game &))
{
    auto *canvas = new BoardCanvas(QString::fromLatin1(name), m_board);
    canvas->setPaintFunction([this, paint](QPainter &painter, QSize size) { paint(painter, size, *this); });
    static_cast<BoardSurface *>(m_board)->anchor(canvas, rect, locks);
    return canvas;
}

void Window1::CreateControls()
{
    auto *surface = static_cast<BoardSurface *>(m_board);

    LetterArea = addCanvas("LetterArea", {20, 503, 785, 45}, "LRB", board::paintLetterArea);
    LetterArea->setMouseDown([this](qint64 x, qint64 y) { return LetterArea_MouseDown(x, y); });
    LetterArea->setMouseDrag([this](qint64 x, qint64 y) { LetterArea_MouseDrag(x, y); });
    LetterArea->setMouseUp([this](qint64 x, qint64 y) { LetterArea_MouseUp(x, y); });

    WordArea = addCanvas("WordArea", {20, 389, 785, 102}, "LRB", board::paintWordArea);
    WordArea->setMouseDown([this](qint64 x, qint64 y) { return WordArea_MouseDown(x, y); });

    WordUpDownArea = addCanvas("WordUpDownArea", {804, 389, 26, 102}, "RB", board::paintWordUpDownArea);
    WordUpDownArea->setMouseDown([this](qint64 x, qint64 y) { return WordUpDownArea_MouseDown(x, y); });
    WordUpDownArea->setMouseUp([this](qint64 x, qint64 y) { WordUpDownArea_MouseUp(x, y); });
    WordUpDownArea->setMouseDrag([this](qint64 x, qint64 y) { WordUpDownArea_MouseDrag(x, y); });

    LetterUpDownArea = addCanvas("LetterUpDownArea", {804, 503, 26, 45}, "RB", board::paintLetterUpDownArea);
    LetterUpDownArea->setMouseDown([this](qint64 x, qint64 y) { return LetterUpDownArea_MouseDown(x, y); });
    LetterUpDownArea->setMouseDrag([this](qint64 x, qint64 y) { LetterUpDownArea_MouseDrag(x, y); });
    LetterUpDownArea->setMouseUp([this](qint64 x, qint64 y) { LetterUpDownArea_MouseUp(x, y); });

    FaceArea = addCanvas("FaceArea", {762, 14, 68, 68}, "TR", board::paintFaceArea);
    FaceArea->setMouseDown([this](qint64 x, qint64 y) { return FaceArea_MouseDown(x, y); });

    ScoreArea = addCanvas("ScoreArea", {20, 14, 730, 68}, "LTR", board::paintScoreArea);
    ScoreArea->setMouseDown([this](qint64 x, qint64 y) { return ScoreArea_MouseDown(x, y); });

    TimerArea = addCanvas("TimerArea", {762, 94, 68, 26}, "TR", board::paintTimerArea);
    TimerArea->setMouseDown([this](qint64 x, qint64 y) { return TimerArea_MouseDown(x, y); });
    TimerArea->setMouseDrag([this](qint64 x, qint64 y) { TimerArea_MouseDrag(x, y); });
    TimerArea->setMouseUp([this](qint64 x, qint64 y) { TimerArea_MouseUp(x, y); });

    GuessArea = addCanvas("GuessArea", {762, 132, 68, 245}, "TRB", board::paintGuessArea);
    GuessArea->setMouseDown([this](qint64 x, qint64 y) { return GuessArea_MouseDown(x, y); });

    HangArea = addCanvas("HangArea", {20, 94, 418, 283}, "LTRB", board::paintHangArea);
    HangArea->setMouseDown([this](qint64 x, qint64 y) { return HangArea_MouseDown(x, y); });

    CatPictArea = addCanvas("CatPictArea", {450, 94, 300, 151}, "TR", board::paintCatPictArea);
    CatPictArea->setMouseDown([this](qint64 x, qint64 y) { return CatPictArea_MouseDown(x, y); });

    InfoTextArea = new InfoTextView(m_board);
    surface->anchor(InfoTextArea, {450, 257, 300, 120}, "TRB");
    InfoTextArea->setMouseDown([this](qint64 x, qint64 y) { return InfoTextArea_MouseDown(x, y); });
    InfoTextArea->setKeyDown([this](const QString &key) { return InfoTextArea_KeyDown(key); });

    MessageArea = addCanvas("MessageArea", {20, 560, 810, 22}, "LRB", board::paintMessageArea);
    MessageArea->setToolTip(QStringLiteral("Program Message Area (and Click for a Hint)"));
    MessageArea->setMouseDown([this](qint64 x, qint64 y) { return MessageArea_MouseDown(x, y); });
    MessageArea->setMouseDrag([this](qint64 x, qint64 y) { MessageArea_MouseDrag(x, y); });
    MessageArea->setMouseUp([this](qint64 x, qint64 y) { MessageArea_MouseUp(x, y); });

    // The information text area is the one control that takes the keyboard: typed letters
    // reach the game through it.
    InfoTextArea->setFocus();

    MyTimer = new QTimer(this);
    MyTimer->setObjectName(QStringLiteral("MyTimer"));
    MyTimer->setInterval(kTimerPeriodMs);
    MyTimer->setSingleShot(false);
    connect(MyTimer, &QTimer::timeout, this, [this] { MyTimer_Action(); });
    MyTimer->start();
}

void Window1::bindMenuCommand(QAction *entry, MenuCommand command)
{
    m_menuCommands.insert(entry->objectName(), std::move(command));
}

void Window1::AddMenuHandlers()
{
    MenuBar1 &m = menus();
    bindGameCommands();
    bindWindowCommands();

    // Quit closes the main window, whose Close saves and quits.
    connect(m.FileQuit, &QAction::triggered, this, &QWidget::close);

    // An entry runs the command bound to its name and is enabled only while it has one; the
    // editing entries and Quit are the platform's own.
    const QList<QAction *> platformEntries{m.EditUndo, m.EditCut, m.EditCopy, m.EditPaste,
                                           m.EditClear, m.EditSelectAll, m.FileQuit};
    for (QAction *entry : m.fixedEntries()) {
        if (entry->isSeparator() || platformEntries.contains(entry))
            continue;
        const QString name = entry->objectName();
        const bool bound = m_menuCommands.contains(name);
        entry->setEnabled(bound);
        if (!bound)
            continue;
        // Qt moves the check mark of a checkable entry by itself before its command runs; the
        // command sets the marks from the game, so that move is taken back first.
        connect(entry, &QAction::triggered, this, [this, entry, name] {
            if (entry->isCheckable())
                entry->setChecked(!entry->isChecked());
            m_menuCommands.value(name)();
        });
    }
    // The category items carry their own commands; the watcher runs the menu-enabling request
    // before menus and shortcuts and binds the editing entries.
    CategoryCommands::connectItems(*this);
    new MenuBarWatcher(*this);
}

void Window1::Event_Open() { initializestuff(); }

void Window1::Event_Close()
{
    // The record accepts only part of the frames a window can have: a frame outside its ranges
    // would cost the whole record at the next start, so it is kept inside them. A window closed
    // before the start gave it its stored frame (the first game still asking for its word) keeps
    // that stored frame: the place it stands at is not the player's.
    if (m_framePlaced) {
        const QRect frame = boardFrame();
        ps.windowleft = std::clamp(frame.left(), 0, kMaximumSize);
        ps.windowtop = std::clamp(frame.top(), 0, kMaximumSize);
        ps.windowwidth = std::clamp(frame.width(), kBoardWidth, kMaximumSize);
        ps.windowheight = std::clamp(frame.height(), kBoardHeight, kMaximumSize);
    }
    // The window goes at once, whatever the save then takes (a slow disk, another copy's save
    // that holds the lock: the record is then written before the process ends).
    hide();
    savetheprefs(*this, m_platform);  // a failed save has beeped; the window closes all the same
    m_platform.process.quit(0);
}

void Window1::Event_Activate()
{
    const int index = ps.windowcolorindex;
    if (index >= 0 && index < int(thebackcolors.size()))
        setWindowBackground(thebackcolors[std::size_t(index)]);
}

bool Window1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    const bool handled = QMainWindow::event(event);
    if (m_overtaken && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        retakeFittedPlace();
    // The window manager frames the window some time after the start placed it; the first
    // paint, move or activation after that finds the frame known.
    if (m_fitPending) {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            fitToScreens();
            break;
        default:
            break;
        }
    }
    return handled;
}

void Window1::closeEvent(QCloseEvent *event)
{
    Event_Close();
    event->accept();
}

int Window1::menuBarHeight() const
{
    const QMenuBar *bar = menuBar();
    if (!bar || bar->isNativeMenuBar() || bar->isHidden())
        return 0;
    return bar->heightForWidth(width());
}

QRect Window1::boardFrame() const
{
    QRect outer = geometry();
    QSize boardSize = m_board->size();
    // A maximised or minimised window is stored as the window it returns to.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        const QRect normal = normalGeometry();
        if (normal.isValid()) {
            boardSize = QSize(normal.width() - (outer.width() - boardSize.width()),
                              normal.height() - (outer.height() - boardSize.height()));
            outer = normal;
        }
    }
    return QRect(outer.topLeft(), boardSize);
}

void Window1::setBoardFrame(const QRect &frame)
{
    QRect outer(frame.topLeft(), frame.size() + QSize(0, menuBarHeight()));
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onScreen = std::any_of(screens.begin(), screens.end(),
                                      [&](const QScreen *screen) { return screen->geometry().intersects(outer); });
    if (!onScreen)
        outer.moveTopLeft(QPoint(kDefaultLeft, kDefaultTop));
    m_askedBoard = QRect(outer.topLeft(), frame.size());
    m_overtaken.reset();
    askGeometry(outer);
}

void Window1::askGeometry(const QRect &content)
{
    m_askedGeometry = content;
    setGeometry(content);
}

void Window1::startFittingToScreens()
{
    m_fitPending = true;
    fitToScreens();
}

std::optional<QRect> Window1::fittedToScreens(const QRect &board) const
{
    const QRect outer = frameGeometry();
    const QRect content = geometry();
    if (outer == content)
        return std::nullopt;  // not framed yet
    const QMargins frame(content.left() - outer.left(), content.top() - outer.top(), outer.right() - content.right(),
                         outer.bottom() - content.bottom());
    // The menu bar as laid out: its height may differ from what it measured before the window
    // showed (the desktop's font arrives late).
    const int bar = m_board->y();
    QList<QRect> usable;
    for (const QScreen *screen : QGuiApplication::screens())
        usable.append(screen->availableGeometry());
    const QRect placed = placeBoardOnScreens(board, WindowChrome{bar, frame}, m_board->minimumSize(), usable);
    return QRect(placed.topLeft(), placed.size() + QSize(0, bar));
}

void Window1::fitToScreens()
{
    // The frame's margins are known once the window is framed; the place may still be on its
    // way to the window manager, so the place asked for is the one fitted.
    const std::optional<QRect> fitted = fittedToScreens(m_askedBoard);
    if (!fitted)
        return;
    m_fitPending = false;
    if (*fitted == m_askedGeometry)
        return;
    // The window manager may carry out the place asked before after this one (or may already
    // have put the window here by itself, so that Qt sends nothing now). Soon after, what moves
    // the window is the player.
    m_overtaken = OvertakenPlace{m_askedGeometry, QDeadlineTimer(kOvertakenPlaceWatch)};
    askGeometry(*fitted);
}

void Window1::retakeFittedPlace()
{
    if (m_overtaken->until.hasExpired() || m_overtaken->retaken >= kMostRetakes) {
        m_overtaken.reset();
        return;
    }
    // The window manager carrying out the old request puts the window at the old place and size,
    // or reports the two one at a time: its place and its size are each the old one or the
    // fitted one. Any other place or size is the player's (when the fit only moved the window,
    // the old size is the fitted size, and only the old place is the old request's).
    const QRect now = geometry();
    const QRect &old = m_overtaken->geometry;
    const QRect &fitted = m_askedGeometry;
    const bool requestedPlace = now.topLeft() == old.topLeft() || now.topLeft() == fitted.topLeft();
    const bool requestedSize = now.size() == old.size() || now.size() == fitted.size();
    if (now == fitted || !requestedPlace || !requestedSize)
        return;
    ++m_overtaken->retaken;
    askGeometry(m_askedGeometry);
}

QWidget *Window1::areaWidget(Area area) const
{
    switch (area) {
    case Area::LetterArea: return LetterArea;
    case Area::WordArea: return WordArea;
    case Area::WordUpDownArea: return WordUpDownArea;
    case Area::LetterUpDownArea: return LetterUpDownArea;
    case Area::FaceArea: return FaceArea;
    case Area::ScoreArea: return ScoreArea;
    case Area::TimerArea: return TimerArea;
    case Area::GuessArea: return GuessArea;
    case Area::HangArea: return HangArea;
    case Area::CatPictArea: return CatPictArea;
    case Area::InfoTextArea: return InfoTextArea;
    case Area::MessageArea: return MessageArea;
    }
    return nullptr;
}

void Window1::repaintNow(Area area)
{
    if (area == Area::InfoTextArea) {
        QWidget *view = InfoTextArea->viewport();
        if (view->isVisible())
            view->repaint();
        else
            view->update();
        return;
    }
    static_cast<BoardCanvas *>(areaWidget(area))->repaintNow();
}

void Window1::repaintLater(Area area)
{
    if (area == Area::InfoTextArea)
        InfoTextArea->viewport()->update();
    else
        static_cast<BoardCanvas *>(areaWidget(area))->repaintLater();
}

void Window1::showInfoText(const QString &text) { InfoTextArea->showText(text); }

void Window1::setGuessTimerEnabled(bool enabled)
{
    // Enabling starts a full period from now.
    if (enabled)
        MyTimer->start();
    else
        MyTimer->stop();
}

bool Window1::guessTimerEnabled() const { return MyTimer->isActive(); }

QSize Window1::areaSize(Area area) const { return areaWidget(area)->size(); }

QColor Window1::windowBackground() const { return static_cast<BoardSurface *>(m_board)->background(); }

void Window1::setWindowBackground(const QColor &colour)
{
    static_cast<BoardSurface *>(m_board)->setBackground(colour);
}
