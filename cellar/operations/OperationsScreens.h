#pragma once

/** Registers the screens of this folder with the main window: screen 1 the
    harvest intake ("Trgatev"), 2 the wine transfer ("Pretok") and 3 cellar
    work ("Opravilo"). The program calls it once at start, before the main
    window is made; a test may call it again. Message thread only. */
void registerOperationsScreens();
