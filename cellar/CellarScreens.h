#pragma once

/** Registers what the cellar book puts into the main window (MainScreens): the
    journal tab "Logs". Called once at start, before the main window is made;
    message thread. */
void registerCellarScreens();
