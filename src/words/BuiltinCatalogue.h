#pragma once
// The game's own catalogue of 73 word categories: captions, pictures and word lists, in the
// order of the Words menu (alphabetical by caption, "States" before "State Capitals").

#include "game/GameState.h"

#include <QImage>

namespace words {

struct BuiltinCategory {
    const char *caption;              // the Words-menu caption
    QImage (*picture)();              // its picture in the asset catalogue
    QStringList GameState::*list;     // its word list in the game state
};

constexpr int kBuiltinCategoryCount = 73;
extern const BuiltinCategory kBuiltinCategories[kBuiltinCategoryCount];

// The entries of category `index` (0 to 72) as compiled into the program.
QStringList builtinEntries(int index);

// Splits a word entry "word|information|hint" into its fields; missing fields are empty,
// fields are taken as they stand (nothing trimmed).
struct WordEntry {
    QString word;
    QString information;
    QString hint;
    QString picture;  // custom word files only
};
WordEntry splitWordEntry(const QString &entry);

} // namespace words
