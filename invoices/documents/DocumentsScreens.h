#pragma once

/** Registers what this folder builds for the main window: the browser of
    the issued documents (screen 8, "PregledIzdRacunov") and of the received
    ones (screen 9, "PregledRacunov"), the received-invoice window the browser
    opens, and the settings rows "Obveznost" and "Terjatev" that open a new
    liability and a new claim. */
void registerDocumentsScreens();
