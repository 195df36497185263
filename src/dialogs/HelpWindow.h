#pragma once
// The help window: the ten help topics in a list below the help picture, and the chosen topic's
// text beside them, read-only. Not modal: the game goes on while it is open. It reads and
// changes nothing of the game.

#include "dialogs/HelpWindowParts.h"

#include <QDialog>
#include <QListWidget>

class QPushButton;
class Window1;

namespace helpwindows {

// The topic list: one row at a time is selected, and once a row is selected the player cannot
// clear the selection (a Ctrl+click on it or a click below the rows leaves it as it is).
class TopicList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;
};

} // namespace helpwindows

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    struct Topic {
        QString caption;
        QString (*text)();  // the help text's catalogue accessor
    };
    // The rows of the topic list, in order.
    static const QList<Topic> &topics();

    static constexpr QSize kContentSize{794, 547};

    explicit HelpWindow(Window1 &window);

    QPushButton *closeButton() const { return PushButton1; }
    helpwindows::HelpTextArea *textArea() const { return TextArea1; }
    QWidget *pictureCanvas() const { return Canvas1; }
    QListWidget *categoryList() const { return CategoryList; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Layout();
    void CreateControls();

    void PushButton1_Action();
    void Canvas1_Paint(QPainter &g);
    void CategoryList_Change();
    void CategoryList_Open();

    Window1 &m_window;
    helpwindows::EdgeLocks m_locks{kContentSize};
    QPushButton *PushButton1 = nullptr;
    helpwindows::HelpTextArea *TextArea1 = nullptr;
    helpwindows::Canvas *Canvas1 = nullptr;
    helpwindows::TopicList *CategoryList = nullptr;
};
