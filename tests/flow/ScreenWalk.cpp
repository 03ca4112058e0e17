/*
 * Clicks its way through the program's windows and keeps the list of ways to reach them. The
 * constructor seeds entries from the main window's buttons and the settings page; walk takes them
 * by index, ensureOpen opens each window through its opener, and discover appends what that window
 * can open in turn. An entry's opening function looks its button or row up anew by index or
 * command, so it still works after the windows were closed and built again. Clicks are followed by
 * a turn of the message loop, so the code belongs on the message thread.
 */
#include "tests/flow/ScreenWalk.h"

#include "tests/flow/WineryYear.h"

#include "app/MainContentComponent.h"
#include "app/MostrelTabbedComponent.h"
#include "app/PropertiesMostrel.h"
#include "invoices/documents/NewDocumentButtonPropertyComponent.h"
#include "invoices/documents/PregledBazeRacun.h"
#include "tests/ui/WindowStack.h"
#include "ui/browser/PickerRow.h"
#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/windows/MWManager.h"
#include "ui/windows/PlaceKeeper.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    void pumpFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // The two kinds of button row are tried in turn, each through its own buttonClicked. A row of
    // neither kind is left alone without an error.
    void clickRow (juce::Component& row)
    {
        if (auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (&row))
            button->buttonClicked();
        else if (auto* value = dynamic_cast<ValButtonPropertyComponent*> (&row))
            value->buttonClicked();
    }

    /** Every row of the settings page that opens a new document of its own. */
    juce::Array<NewDocumentButtonPropertyComponent*> newDocumentRowsOf (juce::Component& c)
    {
        // A row comes before the rows nested in it, in child order. addNewDocuments relies on this
        // order, as it finds a row again by its position alone.
        juce::Array<NewDocumentButtonPropertyComponent*> rows;
        for (auto* child : c.getChildren())
        {
            if (auto* row = dynamic_cast<NewDocumentButtonPropertyComponent*> (child);
                row != nullptr && row->isShowing() && row->isEnabled())
                rows.add (row);
            rows.addArray (newDocumentRowsOf (*child));
        }
        return rows;
    }

    /** The button of a command in a window's bar, or null. */
    juce::Button* barButtonOf (MostrelWindow& window, int command)
    {
        auto* bar = window.getButtonBar();
        // The null check sits in the loop condition, so a window without a bar falls through to
        // the null result.
        for (int i = 0; bar != nullptr && i < bar->getNumButtons(); ++i)
            if (auto* button = bar->getButton (i); button != nullptr && button->getCommandID() == command)
                return button;
        return nullptr;
    }

    /** The statuses of an issued document, which is paid and reminded of,
        and of one paid in full, which has no payment left. */
    constexpr int issuedStatus = 40, paidInFullStatus = 60;

    /** The document list a window shows, or null. */
    PregledBazeRacun* documentListOf (MostrelWindow& window)
    {
        // The list is either the window's action itself or the component that action shows, so
        // both are tried.
        auto* action = window.getWindowAction();
        if (auto* list = dynamic_cast<PregledBazeRacun*> (action))
            return list;
        return action != nullptr ? dynamic_cast<PregledBazeRacun*> (action->getComponent()) : nullptr;
    }

    /** The newest window of the program, when an action opened one. */
    MWindow* newWindowAfter (const std::function<void()>& action)
    {
        // The opened window is told by comparing the manager's window at index 0 before and after
        // the action. The same pointer both times means that nothing new came to the front, and
        // the result is null.
        auto* manager = MWManager::getInstance();
        auto* before = manager->getActiveWindow (0);
        action();
        pumpFor (100);
        auto* now = manager->getActiveWindow (0);
        return now != before ? dynamic_cast<MWindow*> (now) : nullptr;
    }
} // namespace

ScreenWalk::ScreenWalk (MainContentComponent& m) : main (m)
{
    // The function keeps the button's index, not its pointer, and the same index serves
    // getOpenWindow. The parent -1 makes ensureOpen call it with a null opener, which it ignores.
    for (int i = 0; i < main.getNumButtons(); ++i)
        entries.push_back ({main.getButton (i)->getButtonText(), -1,
                            [this, i] (MostrelWindow*) -> MWindow*
                            {
                                // The main window opens one of its screens at a time.
                                main.closeAllChildWindows();
                                pumpFor (100);
                                main.buttonClicked (main.getButton (i));
                                pumpFor (100);
                                return main.getOpenWindow (i);
                            }});

    // The code lists and the other lists the settings page opens.
    if (auto* page = showSettings (main))
    {
        // The rows are gathered only to name the entries. Each opening gathers them again and
        // needs both the index and the row's name to match, so a page whose rows have shifted
        // gives null instead of another list.
        juce::Array<juce::Component*> rows;
        pickerRowsOf (*page, rows);
        for (int r = 0; r < rows.size(); ++r)
            entries.push_back ({"Nastavitve > " + buttonTextOf (*rows[r]), -1,
                                [this, r, rowName = rows[r]->getName()] (MostrelWindow*) -> MWindow*
                                {
                                    main.closeAllChildWindows();
                                    pumpFor (100);
                                    auto* shown = showSettings (main);
                                    return shown != nullptr ? openPickerRow (*shown, r, rowName) : nullptr;
                                }});
    }
}

void ScreenWalk::addNewDocuments()
{
    auto* page = showSettings (main);
    if (page == nullptr)
        return;
    // The number in the name starts at 1 and tells apart rows that share a name: the rows at 0 and
    // 1 end in " 1" and " 2".
    const auto documents = newDocumentRowsOf (*page);
    for (int r = 0; r < documents.size(); ++r)
        entries.push_back ({"Nastavitve > " + documents[r]->getName() + " " + juce::String (r + 1), -1,
                            [this, r] (MostrelWindow*) -> MWindow*
                            {
                                main.closeAllChildWindows();
                                pumpFor (100);
                                auto* shown = showSettings (main);
                                // A juce::Array gives a null pointer for an index out of range, so
                                // a page with fewer rows than before ends in the null check below.
                                auto* row = shown != nullptr ? newDocumentRowsOf (*shown)[r] : nullptr;
                                if (row == nullptr)
                                    return nullptr;
                                row->buttonClicked();
                                pumpFor (100);
                                return row->childWindow.get();
                            }});
}

MostrelWindow* ScreenWalk::ensureOpen (size_t n)
{
    auto& entry = entries[n];
    // The weak reference turns null when the window is deleted, which is what makes a closed entry
    // open again. A window still open is returned as it is, without another wait or call of
    // onOpened.
    if (auto* open = dynamic_cast<MostrelWindow*> (entry.window.get()))
        return open;
    // For "Kleti > Sorta > Insert" this opens Kleti, then Sorta, then the form. discover gives an
    // entry the index of one already in the list as its parent, so the recursion ends at a parent
    // of -1.
    MostrelWindow* opener = entry.parent < 0 ? nullptr : ensureOpen ((size_t) entry.parent);
    if (entry.parent >= 0 && opener == nullptr)
        return nullptr;
    auto* opened = entry.open (opener);
    entries[n].window = opened;
    auto* window = dynamic_cast<MostrelWindow*> (opened);
    // onOpened may read the window's bounds, so the wait comes before it. A null window passes
    // through the wait untouched.
    standStill (window);
    if (window != nullptr && onOpened)
        onOpened (entries[n], *window);
    return window;
}

void ScreenWalk::discover (size_t n, MostrelWindow& window)
{
    auto* screen = window.getWindowAction() != nullptr ? window.getWindowAction()->getComponent() : nullptr;
    if (screen == nullptr)
        return;
    juce::Array<juce::Component*> rows;
    pickerRowsOf (*screen, rows);
    // A copy, as the push_back calls below may move the vector's storage and leave a reference
    // into it dangling.
    const auto name = entries[n].name;
    for (int r = 0; r < rows.size(); ++r)
    {
        const auto rowName = rows[r]->getName();
        entries.push_back ({name + " > " + rowName, (int) n, [rowName, r] (MostrelWindow* opener) -> MWindow* {
                                return openPickerRow (*opener->getWindowAction()->getComponent(), r, rowName);
                            }});
    }
    // The Insert of the main window's lists ("Dodaj artikel" of Zaloge)
    // and of the pickers their forms open (a new batch).
    const auto parent = entries[n].parent;
    // These two bound the depth of the walk. With Kleti at parent -1, "Kleti" and "Kleti > Sorta"
    // get an Insert entry; "Kleti > Insert" gets none, nor do the pickers found inside that form.
    // Lists of the settings page have parent -1 too and count as lists of the main window.
    const bool listOfMain = parent < 0;
    const bool pickerOfMain = !listOfMain && entries[(size_t) parent].parent < 0 && !name.endsWith ("> Insert");
    // The document lists' buttons that open a window over the first issued
    // document listed: its payment and its reminder.
    if (auto* list = listOfMain ? documentListOf (window) : nullptr)
        for (int b = 0; b < list->buttons.size(); ++b)
            if (const auto caption = list->buttons[b]->getButtonText();
                caption == juce::translate ("PayRacun") || caption == juce::translate ("Opomin"))
                entries.push_back ({name + " > " + caption, (int) n,
                                    [b] (MostrelWindow* opener) -> MWindow*
                                    {
                                        auto* documents = documentListOf (*opener);
                                        int issued = 0;
                                        const auto payable = [documents] (int row)
                                        {
                                            // Payable means a status from 40 up to 59. With rows
                                            // of status 10, 60 and 40 the search below stops at
                                            // index 2.
                                            const int status = documents->getRow (row)->getIntAttribute ("status");
                                            return status >= issuedStatus && status < paidInFullStatus;
                                        };
                                        while (documents != nullptr && issued < documents->getNumRows()
                                               && !payable (issued))
                                            ++issued;
                                        // With no payable document the entry opens nothing, and
                                        // walk reports it by name among those not opened.
                                        if (documents == nullptr || issued == documents->getNumRows())
                                            return nullptr;
                                        // The selection has to stand before the click, so that the
                                        // button meets the payable document as the selected one.
                                        documents->getTable().selectRow (issued, false, true);
                                        documents->buttonClicked (documents->buttons[b]);
                                        pumpFor (100);
                                        return documents->buttonWindows[b].get();
                                    }});
    // The warehouse's delivery notes, each a document editor of its own.
    if (listOfMain && withDeliveryNotes)
        for (int command : {(int) WindowCommand::transferNote, (int) WindowCommand::transferToWarehouse})
            if (auto* button = barButtonOf (window, command))
                entries.push_back ({name + " > " + button->getButtonText(), (int) n, [command] (MostrelWindow* opener) {
                                        // A command of the bar has no row whose childWindow could
                                        // be read, so the new window is found through the manager.
                                        return newWindowAfter ([opener, command]
                                                               { year::clickCommand (*opener, command); });
                                    }});
    if ((listOfMain || pickerOfMain) && window.hasButton (WindowCommand::insert))
        entries.push_back ({name + " > Insert", (int) n,
                            [] (MostrelWindow* opener)
                            {
                                // A new document, not a copy of one a walk selected.
                                if (auto* documents = documentListOf (*opener))
                                    documents->getTable().deselectAllRows();
                                return newWindowAfter ([opener]
                                                       { year::clickCommand (*opener, WindowCommand::insert); });
                            }});
}

juce::StringArray ScreenWalk::walk (const std::function<void (size_t, MostrelWindow&)>& visit)
{
    juce::StringArray notOpened;
    // Entries grow while the walk discovers them.
    for (size_t n = 0; n < entries.size(); ++n)
    {
        auto* window = ensureOpen (n);
        if (window == nullptr)
        {
            notOpened.add (entries[n].name);
            continue;
        }
        // discover reads the rows and buttons of the live window, so it must run before visit,
        // which may close it. It runs once for each entry; a reopening through ensureOpen does not
        // add the entries again.
        discover (n, *window);
        visit (n, *window);
    }
    return notOpened;
}

PropertiesMostrel* ScreenWalk::showSettings (MainContentComponent& main)
{
    auto* tabs = main.getTabbedArea();
    for (int t = 0; tabs != nullptr && t < tabs->getNumTabs(); ++t)
        if (auto* page = dynamic_cast<PropertiesMostrel*> (tabs->getTabContentComponent (t)))
        {
            tabs->setCurrentTabIndex (t);
            // Rows in a closed section are not showing and would be skipped by the row searches.
            // Opening every section each time keeps the rows' indexes the same between listing and
            // opening.
            for (int section = 0; section < PropertiesMostrel::getSectionKeys().size(); ++section)
                page->getPanel().setSectionOpen (section, true);
            pumpFor (50);
            return page;
        }
    return nullptr;
}

void ScreenWalk::standStill (juce::Component* window)
{
    if (window != nullptr)
        waitUntilShown (window);
    // True once the window has a peer whose frame size is known and PlaceKeeper holds no place for
    // it. It uses window unchecked, so it may be called only behind the loop's null test.
    const auto placed = [window]
    {
        const auto* peer = window->getPeer();
        const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize();
        return (bool) frame && !PlaceKeeper::heldPlaceOf (*window).has_value();
    };
    // On a busy machine the manager may take longer than a still moment to
    // come to a window.
    for (int still = 0, turns = 0; window != nullptr && still < 3 && turns < 80; ++turns)
    {
        const auto before = window->getBounds();
        pumpFor (60);
        still = window->getBounds() == before && placed() ? still + 1 : 0;
    }
}

// Appends to rows without clearing it, so callers pass an empty array. Children are searched even
// when the component itself is no match.
void ScreenWalk::pickerRowsOf (juce::Component& c, juce::Array<juce::Component*>& rows)
{
    for (auto* child : c.getChildren())
    {
        if (dynamic_cast<PickerRow*> (child) != nullptr && child->isShowing() && child->isEnabled())
            rows.add (child);
        pickerRowsOf (*child, rows);
    }
}

juce::String ScreenWalk::buttonTextOf (juce::Component& row)
{
    if (auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (&row))
        return button->getButtonText();
    return row.getName();
}

MWindow* ScreenWalk::openPickerRow (juce::Component& screen, int r, const juce::String& rowName)
{
    juce::Array<juce::Component*> found;
    pickerRowsOf (screen, found);
    auto* row = found[r];
    // Covers an index past the end, which found[r] gives as null, as well as a different row now
    // standing at that index.
    if (row == nullptr || row->getName() != rowName)
        return nullptr;
    clickRow (*row);
    pumpFor (100);
    // The cast cannot fail, as pickerRowsOf collects nothing but PickerRow objects. The window is
    // null when the click opened none.
    return dynamic_cast<PickerRow*> (row)->childWindow.get();
}

juce::Button* ScreenWalk::ownCloseButton (MostrelWindow& window)
{
    auto* bar = window.getButtonBar();
    // The commands form the outer loop, so a visible button of command 0 wins even when one of
    // command 2 stands before it in the bar.
    for (int command : {0, 2})
        for (int i = 0; bar != nullptr && i < bar->getNumButtons(); ++i)
            if (auto* b = bar->getButton (i); b != nullptr && b->getCommandID() == command && b->isVisible())
                return b;
    return nullptr;
}
