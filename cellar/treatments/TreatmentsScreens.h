#pragma once

/** Registers what this folder builds for the main window: the bottling
    screen (screen 4, "Steklenice") and the rows of the general settings page,
    "Model" (the bottle-model browser), "Analiza" (the list of analyses) and
    "Serija" (the batch browser for editing).
    The program calls it once at start, before the main window is made; a
    test may call it again. Message thread only. */
void registerTreatmentsScreens();
