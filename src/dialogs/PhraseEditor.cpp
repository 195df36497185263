#include "dialogs/PhraseEditor.h"

#include "game/Window1.h"

const PhraseEditor::Descriptor &PhraseEditor::winning()
{
    static const Descriptor d{QStringLiteral("Edit Winning Phrases Dialog")};
    return d;
}

const PhraseEditor::Descriptor &PhraseEditor::losing()
{
    static const Descriptor d{QStringLiteral("Edit Losing Phrases Dialog")};
    return d;
}

PhraseEditor::PhraseEditor(Window1 &window, const Descriptor &descriptor)
    : QDialog(&window), m_window(window), m_descriptor(descriptor)
{
    setWindowTitle(descriptor.title);
}
