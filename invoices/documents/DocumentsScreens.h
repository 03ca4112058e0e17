#pragma once

/** Registers what this folder builds for the main window: the browser of
    the issued documents (screen 8, "PregledIzdRacunov") and of the received
    ones (screen 9, "PregledRacunov"), the received-invoice window and the
    delivery note the browser opens, the delivery note behind the warehouse
    editor's commands, and the settings rows "Obveznost" and "Terjatev" that
    open a new liability and a new claim, the delivery-note browser of the
    warehouse plan and the settings row "QuickEditRacun" of quick payments. */
void registerDocumentsScreens();
