#pragma once
// The item of one built-in category in the Words menu. Its Index is the category's index, the
// same as in BuiltInCategories and BuiltInPictures; the item stands at position Index + 8.

#include <QAction>

class MyWordsMenuItem : public QAction {
    Q_OBJECT
public:
    MyWordsMenuItem(const QString &caption, qint64 index, QObject *parent = nullptr)
        : QAction(caption, parent), Index(index)
    {
        setMenuRole(QAction::NoRole);
    }

    const qint64 Index;
};
