#include "DocumentsScreens.h"

#include "PregledBazeRacun.h"

#include "app/MainScreens.h"

void registerDocumentsScreens()
{
    MainScreens::setScreen (8, [] { return std::make_unique<PregledBazeRacun> (true); });
    MainScreens::setScreen (9, [] { return std::make_unique<PregledBazeRacun> (false); });
}
