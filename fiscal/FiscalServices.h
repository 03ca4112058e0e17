#pragma once

/** Installs what this folder offers the folders below it: the fiscal client
    behind the invoice editor's FiscalService. The program calls it once at
    start, before the main window is made; a test may call it again. Message
    thread only. */
void registerFiscalServices();
