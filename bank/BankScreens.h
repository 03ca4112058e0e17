#pragma once

/** Installs what this folder offers the screens below it: the partner form's
    business-register lookup (RegisterLookup), which enables the form's
    register command, and the document browser's bank window (BankaManager),
    which its bank button opens. The program calls it once at start, before the main
    window is made; a test may call it again. Message thread only. */
void registerBankScreens();
