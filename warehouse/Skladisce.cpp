/*
 * Shows one warehouse as a plan of lots and moves data between the database, the items on screen
 * and the listeners. Construction reads the warehouse row and then its lots, whose rows stay as
 * the connection's current result until createItems turns them into items. Picks come back from
 * the items as change messages, set the selection and are passed on. Moves come back as each
 * item's moved flag, which updateNewPositionsToDB collects and writes in one section. Queries and
 * writes share the plan's one connection, so their order matters.
 */
#include "Skladisce.h"
#include "SkladisceGUI.h"

#include "cellar/CellarSettingKeys.h"
#include "data/session/LockedSection.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/look/LookAndFeel_Mostrel.h"

#include <cmath>

namespace
{
    juce::String warehouseQuery (int id)
    {
        // The LEFT JOIN keeps the warehouse row even when konsig matches no partner; strankaime is
        // then NULL.
        return "SELECT sk.ime,sk.konsig,st.ime AS strankaime FROM skladisce AS sk LEFT JOIN stranka AS st ON st.id = "
               "sk.konsig WHERE sk.id = "
               + juce::String (id);
    }

    // The outline colour of a tabbed component, which the drop place borrows.
    constexpr int dropPlaceColourId = 0x1005801;

    bool isDropPlaceOn()
    {
        const auto& settings = SettingsStore::current();
        // The text "true" has the integer value 0, so it needs the second test of its own.
        return settings.getValue (CellarSettingKeys::dostavniplac, "0").getIntValue() != 0
               || settings.getValue (CellarSettingKeys::dostavniplac) == "true";
    }
} // namespace

Skladisce::Skladisce (const ::skladisce& warehouse, SkladisceGUI* window, float initialZoom)
    : skladisce (warehouse), zoom (initialZoom), gui (window)
{
    setName ("Skladisce");
    setWantsKeyboardFocus (true);
    // Read once here: a later change of the setting does not reach a plan that already exists.
    dostavniPlac = isDropPlaceOn();
    loadSkladisce();
}

Skladisce::~Skladisce()
{
    // Deletes the items while the plan is still whole. Left to the array's own destructor, they
    // would go after the members declared below it.
    clearItems();
}

void Skladisce::loadSkladisce()
{
    if (skladisce.id <= 0)
    {
        showMessage (2, TRANS ("Napaka"),
                     TRANS ("Error occured: ") + "Error loading data from skladisce. ID of skladisce is "
                         + juce::String (skladisce.id),
                     this);
        return;
    }

    sqlQueryDirect (warehouseQuery (skladisce.id));
    auto* row = getRow (0);
    if (row == nullptr)
        return;

    // Copied out before the next query, because that query replaces the result the row belongs to.
    skladisce.ime = row->getStringAttribute ("ime");
    skladisce.konsig.id = row->getIntAttribute ("konsig", 0);
    skladisce.konsig.ime = row->getStringAttribute ("strankaime");
    // The rows stay in the connection as its current result; createItems has to read them before
    // another query replaces them.
    sqlQueryDirect (Hramba::getSelect (skladisce.id, -1));
}

void Skladisce::clearItems()
{
    // Cleared first, since it points at one of the items about to be deleted.
    selected = nullptr;
    for (int i = items.size(); --i >= 0;)
        items.remove (i);
}

void Skladisce::createItems()
{
    clearItems();

    // Without a warehouse row the current result is that query's, with no row.
    for (auto* row : getRows())
    {
        const Hramba lot (*row);
        // Rows with a negative id give no item; an id of 0 is still accepted.
        if (lot.id < 0)
            continue;
        auto* item = items.add (std::make_unique<Artikel> (gui, lot, editable));
        item->addChangeListener (this);
        addAndMakeVisible (item);
    }

    // Places the new items at the current zoom, which has to happen before fitToItems measures
    // them.
    setZoom (zoom);

    if (!items.isEmpty())
    {
        empty = false;
        selected = items.getLast();
        selected->grabKeyboardFocus();
    }
    else
    {
        empty = true;
    }

    // Called directly because deleting items sends no childBoundsChanged. When the last lots are
    // gone the extents fall to 0 and the plan shrinks to 20 x 20.
    fitToItems();
}

void Skladisce::fitToItems()
{
    int right = 0, bottom = 0;
    for (auto* item : items)
    {
        right = juce::jmax (right, item->getRight());
        bottom = juce::jmax (bottom, item->getBottom());
    }

    // Stops repeated calls from resizing for nothing. Items reaching 300 to the right and 180 down
    // give a plan of 320 x 200; a second call with the same extents ends here.
    if (right == extentRight && bottom == extentBottom)
        return;

    // Stored before setSize, so a call that comes back during the resize already compares with the
    // new extents.
    extentRight = right;
    extentBottom = bottom;
    setSize (right + 20, bottom + 20);
}

void Skladisce::childBoundsChanged (juce::Component* child)
{
    // While setZoom works through the items this can run for one after another, with old and new
    // sizes mixed; the last change settles the extents.
    if (child != nullptr && child->getName() == "Artikel")
        fitToItems();
}

void Skladisce::setZoom (float z)
{
    if (z <= 0.0f)
    {
        MostrelLog::writeFormatted ("Skladisce::setZoom", "ERROR zoom je %e", (double) z);
        return;
    }

    zoom = z;
    for (auto* item : items)
        item->setZoom (z);
    // The drop place is drawn from the zoom in paint, so it changes even when no item does.
    repaint();
}

//==============================================================================
juce::Result Skladisce::arrangeAll()
{
    const int n = items.size() + (dostavniPlac ? 1 : 0);
    // Also guards the division below: with at least one item, n and s are 1 or more.
    if (items.isEmpty())
        return juce::Result::ok();

    // Nearly square grid. For n = 7, s is 2 and columns is (int) 4.5 = 4, giving 8 cells. Adding 1
    // before the cut keeps columns * s above n, so the lots fit in s rows.
    const int s = (int) std::sqrt ((float) n);
    const int columns = (int) ((float) n / (float) s + 1.0f);
    MostrelLog::write ("Skladisce::arrangeAll", "razporedili bomo " + juce::String (n) + " artiklov v "
                                                    + juce::String (columns) + " x " + juce::String (s));

    // Cell 0 is the drop place; starting at 1 leaves it free.
    int cell = dostavniPlac ? 1 : 0;
    for (auto* item : items)
    {
        const int column = cell % columns, row = cell / columns;
        ++cell;
        // The zoom serves as the gap: at width 100 and zoom 10, column 2 starts at 220. The step
        // uses the item's own size, so columns line up when the items are equally large.
        item->setTopLeftPosition ((int) (((float) item->getWidth() + zoom) * (float) column),
                                  (int) (((float) item->getHeight() + zoom) * (float) row));
        item->takePosition (zoom);
    }

    // Outside edit mode the lots have still been rearranged on screen; this then returns ok
    // without storing anything.
    return updateNewPositionsToDB();
}

juce::Result Skladisce::updateNewPositionsToDB()
{
    constexpr const char* tag = "Skladisce::updateNewPositionsToDB";
    if (!editable)
    {
        MostrelLog::write (tag, "WARNING: Can't edit in viewer mode!");
        return juce::Result::ok();
    }

    // Collected before writing, so that a failure can mark exactly these lots again, whatever
    // writePosition did to their flags.
    juce::Array<Artikel*> written;
    for (auto* item : items)
        if (item->moved)
            written.add (item);
    if (written.isEmpty())
        return juce::Result::ok();

    // All positions of one save go together: a refused statement rolls back
    // the others, and every lot keeps its move for the next save.
    bool ok = false;
    {
        LockedSection section (*this, {"hramba"});
        ok = section.isLocked();
        // The first refusal stops the rest: if the second of three lots fails, the third is not
        // tried and commit is not called.
        for (auto* item : written)
            ok = ok && item->writePosition (*this);
        ok = ok && section.commit();
    }
    if (ok)
        return juce::Result::ok();

    for (auto* item : written)
        item->moved = true;
    MostrelLog::write (tag, "ERROR: positions were not stored: " + getLastError());
    return juce::Result::fail (TRANS ("Error occured: ") + getLastError());
}

//==============================================================================
bool Skladisce::selectToward (const char* tag, const std::function<int (int x, int y)>& main,
                              const std::function<int (int x, int y)>& cross)
{
    MostrelLog::write (tag, "here");
    if (selected == nullptr)
        return false;

    const auto origin = selected->getPosition();
    Artikel* best = nullptr;
    int bestScore = 0;
    for (auto* item : items)
    {
        const auto at = item->getPosition();
        // Skips the selected item itself, which would otherwise win with score 0, and also lots
        // lying exactly on it.
        if (at == origin)
            continue;
        const int m = main (at.x, at.y), c = cross (at.x, at.y);
        // Keeps candidates inside a cone ahead: at m = 100 a sideways offset of 50 passes and 51
        // does not. At m = 0 every offset above 0 is dropped.
        if (m < 0 || c > m / 2)
            continue;
        // Sideways distance costs five times as much: a lot 100 straight ahead scores 100 and
        // beats one 60 ahead and 10 aside, at 110. On a tie the earlier item stays.
        const int score = m + 5 * c;
        if (best == nullptr || score < bestScore)
        {
            best = item;
            bestScore = score;
        }
    }

    if (best == nullptr)
        return false;

    best->grabKeyboardFocus();
    selected = best;
    return true;
}

bool Skladisce::selectToUp()
{
    // The default point is never used for a choice, because selectToward returns before calling
    // the lambdas when nothing is selected. y grows downwards, so lots above give a positive main
    // distance.
    const auto o = selected != nullptr ? selected->getPosition() : juce::Point<int>();
    return selectToward (
        "Skladisce::selectToUp", [o] (int, int y) { return o.y - y; }, [o] (int x, int) { return std::abs (x - o.x); });
}

bool Skladisce::selectToDown()
{
    const auto o = selected != nullptr ? selected->getPosition() : juce::Point<int>();
    return selectToward (
        "Skladisce::selectToDown", [o] (int, int y) { return y - o.y; },
        [o] (int x, int) { return std::abs (x - o.x); });
}

bool Skladisce::selectToLeft()
{
    const auto o = selected != nullptr ? selected->getPosition() : juce::Point<int>();
    return selectToward (
        "Skladisce::selectToLeft", [o] (int x, int) { return o.x - x; },
        [o] (int, int y) { return std::abs (y - o.y); });
}

bool Skladisce::selectToRight()
{
    const auto o = selected != nullptr ? selected->getPosition() : juce::Point<int>();
    return selectToward (
        "Skladisce::selectToRight", [o] (int x, int) { return x - o.x; },
        [o] (int, int y) { return std::abs (y - o.y); });
}

bool Skladisce::returnPressed()
{
    MostrelLog::write ("Skladisce::returnPressed", "here");
    if (selected == nullptr)
        return false;
    // Delivered later on the message loop, so a listener that asks for the selected lot gets the
    // one selected by then.
    sendChangeMessage();
    return true;
}

Hramba Skladisce::getSelectedHramba() const
{
    return selected != nullptr ? selected->getHramba() : Hramba();
}

//==============================================================================
void Skladisce::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha (0.5f));
    if (!dostavniPlac)
        return;

    const float z = zoom;
    // Insets the frame so its thick line stays inside the square of 10 zoom units. At zoom 10, r
    // is 6 and side 88; the line is 6 wide and centred on the edge, so it starts at 3.
    const float r = (float) juce::roundToInt (z * 0.6f);
    const float side = juce::jmax (0.0f, 10.0f * z - 2.0f * r);
    const auto colour = getLookAndFeel().findColour (dropPlaceColourId).withAlpha (0.3f);
    const juce::Rectangle<float> place (r, r, side, side);

    g.setColour (colour);
    g.drawRoundedRectangle (place, z, 0.6f * z);
    g.setFont (getScaledLabelFont (1.5f, &g));
    g.drawFittedText (TRANS ("prostor za odlaganje novih izdelkov"), place.reduced (r).toNearestInt(),
                      juce::Justification::centred, 10);
}

void Skladisce::resized()
{
    // The whole plan has to stay on screen, and these amounts are its current size. Without
    // renewing them, a plan that has grown could be dragged partly out of its parent.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void Skladisce::mouseDown (const juce::MouseEvent& e)
{
    // Notes where the plan was grabbed; dragComponent relies on it, so this has to come first.
    dragger.startDraggingComponent (this, e);
}

void Skladisce::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, &constrainer);
}

void Skladisce::focusGained (FocusChangeType)
{
    MostrelLog::write ("Skladisce::focusGained", "gain focus");
}

void Skladisce::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* item = dynamic_cast<Artikel*> (source);
    // Keeps selected pointing only at an item the plan owns; other senders are ignored.
    if (item == nullptr || !items.contains (item))
        return;

    selected = item;
    sendChangeMessage();
}
