#include "KletScreens.h"

#include "KletEditor.h"

#include "ui/MainScreens.h"

void registerKletScreens()
{
    MainScreens::setScreen (5, [] { return std::unique_ptr<MostrelWindowAction> (KletEditor::launch()); });
}
