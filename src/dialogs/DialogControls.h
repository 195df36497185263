#pragma once
// Building the game's dialogs from their layouts: the window settings, then each control at its
// place (left, top, width, height in pixels of the dialog's content), in the system font.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStylePainter>

namespace dialogs {

// A movable modal dialog of a fixed size with a close box; minimise adds the minimise button.
inline void setUpDialogWindow(QDialog &dialog, const QString &title, QSize size, bool minimise = false)
{
    dialog.setWindowTitle(title);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    dialog.setWindowFlags(flags);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFixedSize(size);
    dialog.setSizeGripEnabled(false);
}

// A push button that Return does not press unless it is the dialog's default button.
inline QPushButton *addButton(QDialog *dialog, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new QPushButton(caption, dialog);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

// A single-line label in black, not selectable.
inline QLabel *addLabel(QDialog *dialog, const char *name, const QString &text, const QRect &place,
                        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, dialog);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setGeometry(place);
    return label;
}

inline QCheckBox *addCheckBox(QDialog *dialog, const char *name, const QString &caption, const QRect &place)
{
    auto *box = new QCheckBox(caption, dialog);
    box->setObjectName(QLatin1String(name));
    box->setTristate(false);
    box->setGeometry(place);
    return box;
}

// A pop-up menu that ends a row too long for its closed face with "…" instead of cutting it off.
// Its rows show in its dialog's font, closed and open; the dialog gives it the width its rows need.
class PopupMenu : public QComboBox {
public:
    using QComboBox::QComboBox;

    // Room for a row's text in the closed face.
    int textRoom() const
    {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText =
            QFontMetricsF(font()).elidedText(option.currentText, Qt::ElideRight, qreal(field.width() - 2));
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// A pop-up menu with its rows; it shows its first row.
inline PopupMenu *addPopup(QDialog *dialog, const char *name, const QStringList &rows, const QRect &place)
{
    auto *popup = new PopupMenu(dialog);
    popup->setObjectName(QLatin1String(name));
    popup->setEditable(false);
    popup->addItems(rows);
    popup->setCurrentIndex(0);
    popup->setGeometry(place);
    return popup;
}

// A one-line text field taking at most maxLength characters: black on white, with a border.
inline QLineEdit *addField(QDialog *dialog, const char *name, int maxLength, const QRect &place)
{
    auto *field = new QLineEdit(dialog);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(maxLength);
    field->setFrame(true);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    field->setGeometry(place);
    return field;
}

// Escape presses the dialog's cancel button (running its handler), whatever has the focus.
inline bool pressCancelOnEscape(QKeyEvent *event, QPushButton *cancel)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    if (cancel && cancel->isEnabled())
        cancel->click();
    event->accept();
    return true;
}

} // namespace dialogs
