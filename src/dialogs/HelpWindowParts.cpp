/*
 * Implements the pieces shared by the help windows. A Canvas hands each paint to its handler with
 * a painter on itself. HelpTextArea keeps black on white in all colour groups and swaps its
 * highlight colours with the focus, so the selection vanishes when the area loses it. EdgeLocks
 * records each control's geometry once, when it is locked. apply() recomputes every locked control
 * from those records rather than from its current place, so repeated resizes cannot drift.
 */
#include "dialogs/HelpWindowParts.h"

#include <QImage>
#include <QPainter>
#include <QFocusEvent>
#include <QPalette>
#include <QScrollBar>

namespace helpwindows {

Canvas::Canvas(const QRect &geometry, PaintHandler paint, QWidget *parent)
    : QWidget(parent), m_paint(std::move(paint))
{
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // An empty handler paints nothing; with auto-fill off, the parent's background shows through.
    if (m_paint)
        m_paint(g);
}

void makeDocumentWindow(QWidget &window, const QString &title, const QSize &content)
{
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(title);
    // The window can shrink well below its design size; EdgeLocks then clamps a stretched length
    // at zero.
    window.setMinimumSize(64, 64);
    window.setMaximumSize(32000, 32000);
    window.resize(content);
}

void drawAtNaturalSize(QPainter &g, const QImage &picture)
{
    if (!picture.isNull())
        g.drawImage(QPoint(0, 0), picture);
}

HelpTextArea::HelpTextArea(const QRect &geometry, QWidget *parent) : QPlainTextEdit(parent)
{
    setGeometry(geometry);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setUndoRedoEnabled(false);

    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::white);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    // The style's highlight colours are saved before they are overwritten, so showSelection(true)
    // can bring them back after showSelection(false).
    m_highlight = colours.color(QPalette::Active, QPalette::Highlight);
    m_highlightedText = colours.color(QPalette::Active, QPalette::HighlightedText);
    setPalette(colours);
    // Starts hidden, since a new area does not have the focus.
    showSelection(false);
}

void HelpTextArea::focusInEvent(QFocusEvent *event)
{
    showSelection(true);
    QPlainTextEdit::focusInEvent(event);
}

void HelpTextArea::focusOutEvent(QFocusEvent *event)
{
    // A context menu of the text area keeps its selection in view.
    if (event->reason() != Qt::PopupFocusReason)
        showSelection(false);
    QPlainTextEdit::focusOutEvent(event);
}

// Without the focus the selection is drawn in the text's own colours, that is not at all.
void HelpTextArea::showSelection(bool shown)
{
    QPalette colours = palette();
    // Only the Active and Inactive groups are swapped; the Disabled group keeps the style's
    // highlight.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, shown ? m_highlight : QColor(Qt::white));
        colours.setColor(group, QPalette::HighlightedText, shown ? m_highlightedText : QColor(Qt::black));
    }
    setPalette(colours);
}

void HelpTextArea::showText(const QString &text)
{
    setPlainText(text);
    scrollToFirstLine();
}

void HelpTextArea::scrollToFirstLine()
{
    // Moving the cursor to the start also drops any selection. The scroll bar is then set to its
    // minimum so the first line is at the top.
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

// Stores the geometry the control has now, so lock must come after the control is placed at its
// design geometry.
void EdgeLocks::lock(QWidget *control, int edges) { m_locks.append({control, edges, control->geometry()}); }

void EdgeLocks::apply(const QSize &size) const
{
    // One axis: where the control starts and how long it is.
    const auto place = [](int start, int length, int designExtent, int extent, bool nearLocked, bool farLocked) {
        // Worked case: the help text area starts at 182 with length 592 in a design width of 794,
        // so farDistance = 794 − 774 = 20. Locked left and right in a window 1000 wide, its length
        // becomes 1000 − 182 − 20 = 798.
        const int farDistance = designExtent - (start + length);
        if (nearLocked && farLocked)
            return std::pair{start, std::max(0, extent - start - farDistance)};
        if (farLocked)
            return std::pair{extent - farDistance - length, length};
        // Locked to the near edge only, or to neither edge: the design place and length stand.
        return std::pair{start, length};
    };
    for (const Lock &l : m_locks) {
        const auto [x, w] = place(l.design.x(), l.design.width(), m_design.width(), size.width(),
                                  l.edges & Left, l.edges & Right);
        const auto [y, h] = place(l.design.y(), l.design.height(), m_design.height(), size.height(),
                                  l.edges & Top, l.edges & Bottom);
        l.control->setGeometry(x, y, w, h);
    }
}

} // namespace helpwindows
