#pragma once

/**
    The commands of a window's declared buttons: what MostrelWindowAction::
    buttonAction is given for a click, and the window's exit value after it,
    which the opener reads in its change callback. A screen may set an exit
    value itself (a double click sets select, a list whose rows changed sets
    contentChanged) before it tells its opener.
*/
namespace WindowCommand
{
    enum : int
    {
        close = 0,
        ok = 1,
        cancelAsking = 2,
        edit = 3,
        save = 4,
        remove = 5,
        insert = 6,
        select = 7,
        print = 8,
        preview = 9,
        search = 10,
        lookUpRegister = 11, ///< a partner's form fills itself from the business register
        contentChanged = 12,
        refresh = 12,             ///< as a button: the screen reads its content again
        transferNote = 13,        ///< the warehouse plan opens a transfer note
        transferToWarehouse = 14, ///< the warehouse plan opens a transfer to another warehouse
        exportFile = 15,
        showHistory = 16 ///< a wine's or a batch's history
    };
} // namespace WindowCommand
