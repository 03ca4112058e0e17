#pragma once

/** Registers what this folder builds for the main window: the browser of
    the issued documents (screen 8, "PregledIzdRacunov") and of the received
    ones (screen 9, "PregledRacunov"), and the delivery note behind the
    warehouse editor's and the document browser's makers. */
void registerDocumentsScreens();
