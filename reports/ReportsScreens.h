#pragma once

/** Registers the report window behind the main window's "Porocila" button
    (screen 10) and enters the makers of the report types built so far into
    the window's type table. The program calls it once at start, before the
    main window is made; a test may call it again. Message thread only. */
void registerReportsScreens();
