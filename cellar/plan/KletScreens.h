#pragma once

/** Registers the screens of this folder with the main window: screen 5, the
    cellar editor ("Kleti"). The program calls it once at start, before the
    main window is made; a test may call it again. Message thread only. */
void registerKletScreens();
