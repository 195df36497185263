/*
 * Builds the help window and keeps its topic list and text area in step. The constructor places
 * the window, creates the controls, then shows the program information. Each change of selection
 * in the topic list looks up its row in topics() and loads that row's text from its first line.
 * The Close button, text area and topic list are locked to the window's edges as placed at the 794
 * x 547 design size, and each resize re-places them through those locks.
 */
#include "dialogs/HelpWindow.h"

#include "assets/Assets.h"
#include "game/Window1.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace helpwindows {

// A click that would clear or toggle off the selection becomes no change at all: a click below the
// rows (invalid index), a Deselect from the base class, or a Ctrl+click Toggle. Every other
// command passes through, so once a row is selected some row stays selected.
QItemSelectionModel::SelectionFlags TopicList::selectionCommand(const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect) ||
        command.testFlag(QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return command;
}

} // namespace helpwindows

const QList<HelpWindow::Topic> &HelpWindow::topics()
{
    // Built once, on first use. The order must match the order in which CreateControls adds the
    // list rows, because CategoryList_Change maps a row number straight to its entry here.
    static const QList<Topic> rows = {
        {QStringLiteral("Program Info"), &assets::qgh_programinfo},
        {QStringLiteral("File Menu"), &assets::qgh_file},
        {QStringLiteral("Preferences"), &assets::qgh_preferences},
        {QStringLiteral("Words Menu"), &assets::qgh_words},
        {QStringLiteral("CustomWords Menu"), &assets::qgh_customwords},
        {QStringLiteral("MaxGuesses Menu"), &assets::qgh_maxguesses},
        {QStringLiteral("Speech Menu"), &assets::qgh_speech},
        {QStringLiteral("Color Info"), &assets::qgh_colorinfo},
        {QStringLiteral("Language Support"), &assets::qgh_languagesupport},
        {QStringLiteral("Thanks"), &assets::qgh_thanks},
    };
    return rows;
}

HelpWindow::HelpWindow(Window1 &window) : QDialog(&window), m_window(window)
{
    Layout();
    CreateControls();
    // Must come after CreateControls, since it writes into TextArea1.
    CategoryList_Open();
}

void HelpWindow::Layout() { helpwindows::makeDocumentWindow(*this, QStringLiteral("Quillgrove Help"), kContentSize); }

void HelpWindow::CreateControls()
{
    using namespace helpwindows;

    PushButton1 = new QPushButton(QStringLiteral("Close"), this);
    PushButton1->setGeometry(694, 507, 80, 20);
    PushButton1->setDefault(true);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Locked to the right and bottom only, the button keeps its size and follows that corner: 794
    // − (694 + 80) = 20 pixels from the right, so in a window 894 wide it sits at x = 894 − 20 −
    // 80 = 794.
    m_locks.lock(PushButton1, Right | Bottom);

    TextArea1 = new HelpTextArea(QRect(182, 14, 592, 481), this);
    m_locks.lock(TextArea1, Left | Top | Right | Bottom);

    Canvas1 = new Canvas(QRect(20, 14, 120, 120), [this](QPainter &g) { Canvas1_Paint(g); }, this);

    CategoryList = new TopicList(this);
    CategoryList->setGeometry(20, 146, 150, 349);
    CategoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    CategoryList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    CategoryList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CategoryList->setDragDropMode(QAbstractItemView::NoDragDrop);
    for (const Topic &topic : topics())
        CategoryList->addItem(topic.caption);
    // Connected only after the rows are in, so filling the list cannot call CategoryList_Change.
    connect(CategoryList, &QListWidget::itemSelectionChanged, this, [this] { CategoryList_Change(); });
    // With no right lock, the list keeps its 150-pixel width and grows only in height.
    m_locks.lock(CategoryList, Left | Top | Bottom);

    // The canvas never takes the focus, so it has no place in the tab order.
    setTabOrder(PushButton1, TextArea1);
    setTabOrder(TextArea1, CategoryList);
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Re-places every locked control for the new size; the canvas is never locked, so it stays at
    // its design place.
    m_locks.apply(size());
}

void HelpWindow::PushButton1_Action() { close(); }

void HelpWindow::Canvas1_Paint(QPainter &g) { helpwindows::drawAtNaturalSize(g, assets::help120()); }

void HelpWindow::CategoryList_Change()
{
    const QList<QListWidgetItem *> selected = CategoryList->selectedItems();
    // -1 when nothing is selected. The bounds check then keeps the old text, but the area still
    // scrolls back to its first line.
    const int row = selected.isEmpty() ? -1 : CategoryList->row(selected.first());
    if (row >= 0 && row < topics().size())
        TextArea1->setPlainText(topics()[row].text());
    TextArea1->scrollToFirstLine();
}

// The window opens on the program information, with no topic highlighted.
void HelpWindow::CategoryList_Open() { TextArea1->showText(assets::qgh_programinfo()); }
