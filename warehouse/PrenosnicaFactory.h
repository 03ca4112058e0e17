#pragma once

#include <functional>
#include <memory>

class MostrelWindowAction;

/**
    Where the warehouse editor gets the delivery-note screens it opens: the
    browser of delivery notes and the delivery note itself. The documents
    stand after this folder, so they install their makers here at start-up;
    tests install screens of their own. Without an installed maker the editor
    tells the user that delivery notes are not available yet and opens
    nothing. Message thread only.
*/
class PrenosnicaFactory
{
public:
    /** Makes the delivery-note browser. */
    using BrowserMaker = std::function<std::unique_ptr<MostrelWindowAction>()>;

    /** Makes a delivery note: document id (0 for a new one), document kind and
        the note's mode flag. */
    using NoteMaker = std::function<std::unique_ptr<MostrelWindowAction> (int id, int kind, int mode)>;

    /** Install a maker (an empty function removes it). */
    static void installBrowser (BrowserMaker maker);
    static void installNote (NoteMaker maker);

    static bool hasBrowser();
    static bool hasNote();

    /** A new screen, owned by the caller, or null without a maker. */
    static std::unique_ptr<MostrelWindowAction> createBrowser();
    static std::unique_ptr<MostrelWindowAction> createNote (int id, int kind, int mode);

private:
    static BrowserMaker& browserMaker();
    static NoteMaker& noteMaker();
};
