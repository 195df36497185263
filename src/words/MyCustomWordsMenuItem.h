#pragma once
// The item of one custom category in the CustomWords menu. Its Index is the custom category's
// index, the same as in CustomCategories and CustomWordFileNames; the item stands at position
// Index + 2.

#include <QAction>

class MyCustomWordsMenuItem : public QAction {
    Q_OBJECT
public:
    MyCustomWordsMenuItem(const QString &caption, qint64 index, QObject *parent = nullptr)
        : QAction(caption, parent), Index(index)
    {
        setMenuRole(QAction::NoRole);
    }

    const qint64 Index;
};
