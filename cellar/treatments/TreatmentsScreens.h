#pragma once

/** Registers the rows of the general settings page that this folder builds:
    "Model" (the bottle-model browser) and "Analiza" (the list of analyses).
    The program calls it once at start, before the main window is made; a
    test may call it again. Message thread only. */
void registerTreatmentsScreens();
