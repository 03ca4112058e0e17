#pragma once

/** Registers the screens of this folder: screen 6 of the main window, the
    warehouse editor ("Zaloge"), the warehouse row of the bottling form, and
    the article manager that a double click on a lot opens.
    The program calls it once at start, before the main window is made; a test
    may call it again. Message thread only. */
void registerWarehouseScreens();
