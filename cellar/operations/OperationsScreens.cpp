/*
 * Ties screen numbers to launchers, so an editor is built when its launcher is called, not at
 * registration.
 */
#include "OperationsScreens.h"

#include "Pretok.h"
#include "Trgatev.h"
#include "VinskoOpravilo.h"

#include "ui/windows/MainScreens.h"

void registerOperationsScreens()
{
    MainScreens::setScreen (1, [] { return Trgatev::launch(); });
    MainScreens::setScreen (2, [] { return Pretok::launch(); });
    MainScreens::setScreen (3, [] { return VinskoOpravilo::launch(); });
}
