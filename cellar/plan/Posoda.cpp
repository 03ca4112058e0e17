/*
 * Places one vessel on a cellar plan, lets the user drag it, opens its content and stores its
 * position or deletion. The record holds plan units: setZoom turns them into pixels, and mouseUp
 * turns pixels back into units and sets moved, which writePosition clears once the position is
 * stored. A left click sends a change message to whoever listens for the selection. The content
 * window reports through changeListenerCallback, which either reloads the record or closes the
 * window.
 */
#include "Posoda.h"

#include "ui/windows/WindowCommand.h"
#include "PosodaStore.h"
#include "PregledBazeVino.h"

#include "Klet.h"
#include "KletGUI.h"

#include "ui/look/ProgramIcons.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"

namespace
{
    Posoda::IconSource& iconSource()
    {
        // One source shared by all vessels and created at first use; while it is empty, getIcon
        // falls back to ProgramIcons.
        static Posoda::IconSource source;
        return source;
    }

    Posoda::ContentScreenMaker& contentScreenMaker()
    {
        static Posoda::ContentScreenMaker maker;
        return maker;
    }
} // namespace

Posoda::Posoda (juce::Component* ownerComponent, const juce::XmlElement* row, ::klet cellar, bool isEditable)
    : editable (isEditable), owner (ownerComponent)
{
    // Without a row the vessel keeps its default record and the cellar passed in is not used.
    if (row == nullptr)
        return;

    setName ("Posoda");
    posoda = ::posoda::fromXml (row);
    // The row carries only the cellar's id, so the full cellar record replaces what fromXml set.
    posoda.klet = std::move (cellar);
}

Posoda::~Posoda()
{
    if (auto* window = childWindow.get())
    {
        // The list must not report to a widget that is gone.
        window->removeChangeListener (this);
        // The screen may outlive this widget for a moment, so its pointer back to it is cleared,
        // but only if it still points here.
        if (auto* screen = window->getWindowAction(); screen != nullptr && screen->setup == this)
            screen->setup = nullptr;
        childWindow = nullptr;
        window->closeMW();
    }
}

void Posoda::setIconSource (IconSource source)
{
    iconSource() = std::move (source);
}

void Posoda::setContentScreenMaker (ContentScreenMaker maker)
{
    contentScreenMaker() = std::move (maker);
}

juce::Drawable* Posoda::getIcon (int index)
{
    if (auto& source = iconSource())
        return source (index);
    return ProgramIcons::getPosodaIcon (index);
}

//==============================================================================
void Posoda::setZoom (float newZoom)
{
    zoom = newZoom;
    // The side is 100 plan units at any zoom. At zoom 5 it is 50 pixels, and a vessel with pozx 30
    // gets its left edge at 30 * 5 / 10 = 15 pixels; fractions are cut off.
    const int side = (int) (zoom * 10.0);
    setSize (side, side);
    setTopLeftPosition ((int) ((float) posoda.pozx * zoom / 10.0), (int) ((float) posoda.pozy * zoom / 10.0));
    repaint();
}

void Posoda::setPlanPosition (double x, double y, float newZoom)
{
    // Only the record and the zoom change here; the component takes its new place at the next
    // setZoom.
    zoom = newZoom;
    posoda.pozx = x;
    posoda.pozy = y;
}

void Posoda::resized()
{
    // A dragged vessel stays wholly inside the plan.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

//==============================================================================
void Posoda::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    // Sent in a read-only plan too, since a click there is how a vessel is picked; the editable
    // check comes later, in mouseDrag.
    sendChangeMessage();
    dragger.startDraggingComponent (this, e);
}

void Posoda::mouseDrag (const juce::MouseEvent& e)
{
    if (editable)
        dragger.dragComponent (this, e, &constrainer);
}

void Posoda::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || !editable)
        return;

    // The reverse of setZoom: a left edge at 15 pixels with zoom 5 gives 15 * (10 / 5) = 30 plan
    // units.
    posoda.pozx = getX() * (10.0 / zoom);
    posoda.pozy = getY() * (10.0 / zoom);
    moved = true;
    MostrelLog::writeFormatted ("Posoda::mouseUp", "premik id %d oznaka:%s pozx:%e pozy:%e pozz:%d", posoda.id,
                                posoda.oznaka.toRawUTF8(), posoda.pozx, posoda.pozy, posoda.pozz);
}

void Posoda::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A vessel has at most one content window, so a double click while it is open does nothing.
    if (!e.mods.isLeftButtonDown() || childWindow != nullptr)
        return;
    openContentWindow();
}

void Posoda::openContentWindow()
{
    // The button list belongs to this widget and outlasts the window, so a second opening would
    // otherwise add the buttons again.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close);
    addButton (TRANS ("ZgodovinaVina"), WindowCommand::showHistory);
    addButton (TRANS ("Edit"), WindowCommand::edit);
    addButton (TRANS ("VnosZalog"), WindowCommand::insert);
    addButton (TRANS ("Select"), WindowCommand::select, false, true);

    // Moved vessels are stored before their content is edited.
    auto* window = dynamic_cast<KletGUI*> (owner);
    // The owner may be the window content itself or the plan inside it; with neither, the
    // positions are not stored here.
    if (window == nullptr)
        if (auto* plan = dynamic_cast<Klet*> (owner))
            window = plan->getGui();
    if (window != nullptr)
        window->savePositions();

    auto& maker = contentScreenMaker();
    std::unique_ptr<MostrelWindowAction> screen;
    // A maker that was set replaces the built-in wine list, and it may return null, which opens no
    // window.
    if (maker)
        screen = maker (posoda);
    else
        screen = std::make_unique<PregledBazeVino> (posoda);
    if (screen == nullptr)
    {
        MostrelLog::write ("Posoda::mouseDoubleClick", "WARNING: no wine list to open");
        return;
    }

    childWindow =
        MostrelWindow::launchNormal (TRANS ("Vsebina posode") + " " + posoda.oznaka, std::move (screen), nullptr, this);
}

void Posoda::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    // 12: the list changed the content and stays open; the plan shows the
    // vessel as it is now.
    if (child->getExitValue() == WindowCommand::contentChanged)
    {
        // Reloading into a copy leaves the shown record untouched if the read fails.
        auto fresh = posoda;
        if (PosodaStore::reloadPosoda (fresh, this))
        {
            // The reload does not bring the cellar's name, so the cellar already known is put
            // back.
            fresh.klet = posoda.klet;
            posoda = fresh;
            repaint();
        }
        return;
    }

    // Cleared first, so that a further message from the closing window finds no child and returns
    // at the top.
    childWindow = nullptr;
    child->closeMW();
}

//==============================================================================
bool Posoda::writePosition()
{
    if (!editable)
    {
        MostrelLog::write ("Posoda::writePosition", "Can't edit in viewer mode!");
        // Not counted as a failure: a read-only vessel has no position to store.
        return true;
    }
    if (!moved)
        return true;

    if (owner != nullptr)
    {
        auto* parent = getParentComponent();
        // The depth is the vessel's place in the parent's drawing order, where a higher index lies
        // further in front. Without a parent the -1 becomes 0.
        posoda.pozz = juce::jmax (0, parent != nullptr ? parent->getIndexOfChildComponent (this) : -1);
    }

    if (!PosodaStore::writePosition (*this, posoda))
    {
        MostrelLog::write ("Posoda::writePosition",
                           "ERROR: the position of vessel " + juce::String (posoda.id) + " was not stored");
        return false;
    }

    // Cleared only after the write succeeded, so a failed position is tried again at the next
    // save.
    moved = false;
    return true;
}

juce::Result Posoda::setActive()
{
    static constexpr const char* tag = "Posoda::setActive";
    if (!editable)
    {
        MostrelLog::write (tag, "Can't edit in viewer mode!");
        return juce::Result::ok();
    }

    // Both states are kept for the journal record, which gets the vessel before and after the
    // deletion.
    const auto old = posoda;
    auto deleted = posoda;
    deleted.active = false;

    // The deletion and its journal record are one locked step, and the stock
    // is read in it: wine put in elsewhere since the plan was loaded counts.
    stockFound = false;
    TableLocks tables;
    PosodaStore::addLockTables (tables);
    // The lock keeps others from adding stock between the sum below and the deletion.
    tables.addReadLock ("zaloga");
    LockedSection section (*this, tables);
    // From here on done carries the chain: each step runs only if those before it succeeded, and
    // the commit comes last.
    bool done = section.isLocked();
    const double stock =
        done
            ? sqlQueryOneDouble ("SELECT COALESCE(SUM(volumen),0) FROM zaloga WHERE posoda=" + juce::String (posoda.id))
            : 0.0;
    // The query must have succeeded before its sum counts, or a failed read could pass for an
    // empty vessel. Stock rows of 120 and 30 give 150, so the deletion is refused.
    done = done && isOk();
    stockFound = done && stock > 0;
    done = done && !stockFound;
    done = done && PosodaStore::deactivate (*this, posoda.id);
    done = done && PosodaStore::prenosPosode (this, old, deleted, {}, -1).wasOk();
    const bool stored = done && section.commit();

    if (!stored)
    {
        MostrelLog::write (tag, "ERROR: vessel " + juce::String (posoda.id) + " was not deleted");
        // stockFound tells a refusal because of wine from a database failure, which adds the last
        // error to its text.
        return juce::Result::fail (stockFound ? TRANS ("posoda se polna ne brisem")
                                              : TRANS ("Pri brisanju posode je prislo do napake. ") + getLastError());
    }

    // Changed only after the commit, so that after a failure the vessel on the plan still counts
    // as active.
    posoda.active = false;
    return juce::Result::ok();
}
