#pragma once
// Pieces shared by the help window, the two menu help windows and the About window: a canvas
// that a window paints, the read-only text area of a help text, and the locks that keep
// controls at their distance from the window's edges when it is resized.

#include <QList>
#include <QPlainTextEdit>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

class QPainter;

namespace helpwindows {

// A canvas painted by its window's handler. Transparent (the window's background shows around
// what the handler draws), never takes the focus.
class Canvas : public QWidget {
    Q_OBJECT
public:
    using PaintHandler = std::function<void(QPainter &)>;
    Canvas(const QRect &geometry, PaintHandler paint, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaintHandler m_paint;
};

// The settings shared by the help window and the menu help windows: an ordinary document window
// of this content size, resizable from 64 x 64 up, with close and minimise buttons and no
// maximise button.
void makeDocumentWindow(QWidget &window, const QString &title, const QSize &content);

// Draws a picture whole, at its own size, from the top-left corner; a missing picture draws
// nothing.
void drawAtNaturalSize(QPainter &g, const QImage &picture);

// A help text's area: read-only, black on white, lines wrapped at the width of the area with a
// vertical scroll bar only; its selection is hidden while it does not have the focus. Texts are
// always shown as plain text.
class HelpTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    HelpTextArea(const QRect &geometry, QWidget *parent);

    // Replaces the whole text and shows it from its first line.
    void showText(const QString &text);
    void scrollToFirstLine();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Shows the selection in the style's highlight, or not at all.
    void showSelection(bool shown);
    QColor m_highlight;
    QColor m_highlightedText;
};

// Edges a control keeps its distance from when the window is resized; a control locked to two
// opposite edges stretches.
enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

class EdgeLocks {
public:
    // design: the window's content size for which the controls' geometries were given.
    explicit EdgeLocks(const QSize &design) : m_design(design) {}

    // Locks the control, at its present geometry, to the edges (a combination of Edge).
    void lock(QWidget *control, int edges);
    // Places every locked control for a content area of this size.
    void apply(const QSize &size) const;

private:
    struct Lock {
        QWidget *control;
        int edges;
        QRect design;
    };
    QSize m_design;
    QList<Lock> m_locks;
};

} // namespace helpwindows
