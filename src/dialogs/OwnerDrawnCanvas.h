#pragma once
// A canvas of a dialog: drawn by its paint function, never takes the keyboard focus. What the
// function leaves unpainted shows the dialog behind it.

#include <QPainter>
#include <QWidget>
#include <functional>

class OwnerDrawnCanvas : public QWidget {
public:
    using PaintFunction = std::function<void(QPainter &, QSize)>;

    OwnerDrawnCanvas(const QString &name, QWidget *parent, PaintFunction paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
        setObjectName(name);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_paint)
            m_paint(painter, size());
    }

private:
    PaintFunction m_paint;
};
