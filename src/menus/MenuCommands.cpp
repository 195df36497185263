// The game's menu commands: which entry runs which command.

#include "game/Window1.h"
#include "menus/MenuBar1.h"

void Window1::bindGameCommands()
{
    MenuBar1 &m = menus();
    bindMenuCommand(m.Guess4Item, [this] { return _Guess4Item_Action(); });
    bindMenuCommand(m.Guess6Item, [this] { return _Guess6Item_Action(); });
    bindMenuCommand(m.Guess8Item, [this] { return _Guess8Item_Action(); });
    bindMenuCommand(m.Guess10Item, [this] { return _Guess10Item_Action(); });
    bindMenuCommand(m.Guess12Item, [this] { return _Guess12Item_Action(); });
}
