#include "DocumentsScreens.h"

#include "PregledBazeRacun.h"
#include "Prenosnica.h"

#include "app/MainScreens.h"
#include "warehouse/PrenosnicaFactory.h"

void registerDocumentsScreens()
{
    MainScreens::setScreen (8, [] { return std::make_unique<PregledBazeRacun> (true); });
    MainScreens::setScreen (9, [] { return std::make_unique<PregledBazeRacun> (false); });

    // The delivery note behind the warehouse editor's commands (a new note,
    // the mode flag 1 for a transfer between owners) and behind the document
    // browser (a stored note, whose mode its partners give).
    PrenosnicaFactory::installNote ([] (int id, int kind, int mode)
                                    { return std::make_unique<Prenosnica> (id, kind, mode != 0); });
    PregledBazeRacun::setPrenosnicaMaker ([] (int id, int mode)
                                          { return std::make_unique<Prenosnica> (id, mode, true); });
}
