#pragma once

/** Registers the partner browser behind the main window's "Stranke" button
    (screen 11) and the rows of the general settings page that this folder
    builds: "Sorta1" and "Sorta2" (the white and red default varieties), "DDV"
    (VAT rates), "Drzava" (countries) and "Klavzule" (VAT clauses). The
    program calls it once at start, before the main window is made; a test may
    call it again. Message thread only. */
void registerPartnersScreens();
