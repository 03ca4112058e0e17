/*
 * Gives the main window a maker for screen 5 that launches the cellar editor.
 */
#include "KletScreens.h"

#include "KletEditor.h"

#include "ui/windows/MainScreens.h"

void registerKletScreens()
{
    MainScreens::setScreen (5, [] { return std::unique_ptr<MostrelWindowAction> (KletEditor::launch()); });
}
