#pragma once

/** Registers the main window's tabs "Uporabnik" (PropertiesMostrel2: user,
    premises, cash register, company, document texts, service credentials) and
    "O programu" (PropertiesMostrel3: version and update check). The program
    calls it once at start, before the main window is made; a test may call it
    again. Message thread only. */
void registerSettingsPages();
