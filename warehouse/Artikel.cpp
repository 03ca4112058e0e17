/*
 * Turns mouse, focus and zoom events on a lot's square into changes of its own copy of the lot,
 * and stores them when asked. setZoom maps plan units to pixels and takePosition maps them back,
 * so both must be given the same zoom. A release sets the moved flag, which writePosition clears
 * once the database accepts the row. setActive works apart from this, checking the stock and
 * switching off the lot in one locked section. A double click opens the manager through an
 * installed maker, and its change message returns to changeListenerCallback, which has the plan
 * save and rebuild before the window closes.
 */
#include "Artikel.h"
#include "ui/windows/WindowCommand.h"
#include "SkladisceGUI.h"

#include "ui/look/ProgramIcons.h"
#include "data/session/LockedSection.h"
#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // One maker serves all items. As a function's static it is made on first use, so it can be
    // installed even while other statics are being made.
    Artikel::ManagerScreenMaker& managerScreenMaker()
    {
        static Artikel::ManagerScreenMaker maker;
        return maker;
    }

    // The article type of a bottled wine: drawn as a bottle, with its batch.
    constexpr int bottledWine = 2;
} // namespace

Artikel::Artikel (SkladisceGUI* owner, const Hramba& lot, bool isEditable)
    : hramba (lot), editable (isEditable), gui (owner)
{
    setName ("Artikel");
    // Needed for the selection: it is the gain and loss of keyboard focus that call
    // toggleSelected.
    setWantsKeyboardFocus (true);
    // Kept as hex text for Colour::fromString in paint, which sets its own alpha. Without a
    // setting the 0 becomes "00000000" and a selected lot gets a black frame.
    const int colour = SettingsStore::current().getIntValue (WarehouseSettingKeys::artikelSelColor, 0);
    selectedColour = juce::String::toHexString ((int) colour).paddedLeft ('0', 8);
}

Artikel::~Artikel()
{
    closeManager();
}

void Artikel::setManagerScreenMaker (ManagerScreenMaker maker)
{
    managerScreenMaker() = std::move (maker);
}

void Artikel::closeManager()
{
    // The window is held in a local pointer because childWindow is cleared before the close. The
    // screen's setup is reset only when it still points here, so another opener's setup is left
    // alone.
    if (auto* window = childWindow.get())
    {
        // The manager must not report to an item that is gone.
        window->removeChangeListener (this);
        if (auto* screen = window->getWindowAction(); screen != nullptr && screen->setup == this)
            screen->setup = nullptr;
        childWindow = nullptr;
        window->closeMW();
    }
}

//==============================================================================
void Artikel::setZoom (float newZoom)
{
    zoom = newZoom;
    // At zoom 5 the side is 50 pixels, and a lot at pozx 60 stands at pixel 30. Fractions of a
    // pixel are cut off.
    const int side = (int) (10.0 * (double) zoom);
    setSize (side, side);
    setTopLeftPosition ((int) ((double) ((float) hramba.pozx * zoom) / 10.0),
                        (int) ((double) ((float) hramba.pozy * zoom) / 10.0));
    repaint();
}

void Artikel::takePosition (float planZoom)
{
    zoom = planZoom;
    // The inverse of setZoom, rounded to the nearest unit: pixel 30 at zoom 5 gives 30 * 2 + 0.5,
    // cut to 60. The position is relative to the parent, so the item must already lie on its plan.
    hramba.pozx = (int) (getX() * (10.0 / zoom) + 0.5);
    hramba.pozy = (int) (getY() * (10.0 / zoom) + 0.5);
    moved = true;
}

void Artikel::toggleSelected()
{
    selected = !selected;
    MostrelLog::write ("Artikel::toggleSelected",
                       juce::String ("selection toggled ") + (selected ? "SELECTED" : "NOT SELECTED"));
    repaint();
}

void Artikel::resized()
{
    // A dragged lot stays wholly inside the plan.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

//==============================================================================
void Artikel::mouseDown (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    MostrelLog::write ("Artikel::mouseDown", "here");
    // Sent for a viewer's items too, since picking a lot needs no edit right. The drag is also
    // started for them, but mouseDrag moves only editable ones.
    sendChangeMessage();
    dragger.startDraggingComponent (this, e);
}

void Artikel::mouseDrag (const juce::MouseEvent& e)
{
    if (editable)
        dragger.dragComponent (this, e, &constrainer);
}

void Artikel::mouseUp (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || !editable)
        return;
    // A plain click counts too: the next save writes the position unchanged.
    takePosition (zoom);
}

void Artikel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown() || childWindow != nullptr)
        return;

    // This item is the setup handed to every manager window it opens, so the buttons of the last
    // opening are cleared first, or they would be added again.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("Insert"), WindowCommand::insert, true, false);

    auto& maker = managerScreenMaker();
    // Both a missing maker and a maker that returns null end here with a log line, before
    // childWindow is touched, so a later double click can try again.
    auto screen = maker ? maker (hramba) : nullptr;
    if (screen == nullptr)
    {
        MostrelLog::write ("Artikel::mouseDoubleClick", "WARNING: no article manager to open");
        return;
    }

    childWindow = MostrelWindow::launchNormal (TRANS ("ArtikelManager") + " " + hramba.artikel.ime, std::move (screen),
                                               nullptr, this);
}

void Artikel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    // The manager may have changed the lot: the plan is rebuilt after this
    // event, so this item still exists until the callback has returned.
    if (gui != nullptr)
    {
        // The positions are saved before the rebuild is asked for, so that moves still flagged on
        // the items are not lost with them.
        gui->savePositions();
        gui->setArraySkladisca();
    }
    // Cleared before the close, as in closeManager; while it is set, mouseDoubleClick opens no
    // second manager.
    childWindow = nullptr;
    child->closeMW();
}

void Artikel::focusGained (FocusChangeType)
{
    MostrelLog::write ("Artikel::focusGained", "gain focus on " + hramba.artikel.ime);
    // Focus gain and loss each flip the look once, so they must come in pairs. A further
    // toggleSelected call in between leaves a focused item unselected, which paint shows with
    // focusColour.
    toggleSelected();
}

void Artikel::focusLost (FocusChangeType)
{
    MostrelLog::write ("Artikel::focusLost", "lost focus on " + hramba.artikel.ime);
    toggleSelected();
}

//==============================================================================
bool Artikel::writePosition (SQLtoXml& data)
{
    constexpr const char* tag = "Artikel::writePosition";
    if (!editable)
    {
        MostrelLog::write (tag, "Can't edit in viewer mode!");
        return true;
    }
    // Viewer items and unmoved lots return true, so a caller saving a whole plan does not take
    // them for failures.
    if (!moved)
        return true;

    if (gui != nullptr)
    {
        auto* parent = getParentComponent();
        // The stacking index is the item's place among its parent's children. Without a parent, or
        // when it is not found there, the -1 is raised to 0; without a gui the lot keeps the pozz
        // it had.
        hramba.pozz = juce::jmax (0, parent != nullptr ? parent->getIndexOfChildComponent (this) : -1);
    }

    if (!data.sqlQueryNA ("UPDATE hramba SET pozx = " + juce::String (hramba.pozx)
                              + ", pozy = " + juce::String (hramba.pozy) + " , pozz = " + juce::String (hramba.pozz)
                              + " WHERE id = " + juce::String (hramba.id),
                          true))
    {
        MostrelLog::write (tag, "ERROR: the position of lot " + juce::String (hramba.id) + " was not stored");
        return false;
    }

    moved = false;
    return true;
}

juce::Result Artikel::setActive (SQLtoXml* data)
{
    constexpr const char* tag = "Artikel::setActive";
    const auto failed = juce::Result::fail (TRANS ("Pri brisanju artikla je prislo do napake"));
    if (data == nullptr)
        return failed;
    if (!editable)
    {
        MostrelLog::write (tag, "Can't edit in viewer mode!");
        return juce::Result::ok();
    }

    const auto lotId = juce::String (hramba.id);
    const auto articleId = juce::String (hramba.artikel.id);

    // The lot is read again where no other workstation can fill it, and the
    // lot and its article go together or not at all.
    stockFound = false;
    LockedSection section (*data, {"hramba", "artikel"});
    // From here done carries the outcome, and each step runs only while it is true. A lot with 3
    // pieces sets stockFound and turns done false, so neither update nor the commit is reached.
    bool done = section.isLocked();
    const int pieces = done ? data->sqlQueryOneInt ("SELECT stevilo FROM hramba WHERE id = " + lotId) : 0;
    // Asked after the read, because the number alone does not tell a failed query from an empty
    // lot.
    done = done && data->isOk();
    stockFound = done && pieces > 0;
    done = done && !stockFound;
    done = done && data->sqlQueryNA ("UPDATE hramba SET active=0 WHERE id = " + lotId, true);

    // Counted after the update, so this lot is no longer among them: 0 means it was the article's
    // last active lot, and the article is switched off too.
    const int others =
        done ? data->sqlQueryOneInt ("SELECT COUNT(id) FROM hramba WHERE active=1 AND artikel=" + articleId) : 0;
    done = done && data->isOk();
    if (done && others == 0)
    {
        MostrelLog::write (tag, "ni vec aktivnih hramb za ta artikel. Deaktiviramo artikel");
        done = data->sqlQueryNA ("UPDATE artikel SET active=0 WHERE id = " + articleId, true);
    }
    const bool stored = done && section.commit();

    if (!stored)
    {
        MostrelLog::write (tag, "ERROR: lot " + lotId + " was not deleted");
        return stockFound ? juce::Result::fail (TRANS ("artikel se polna ne brisem")) : failed;
    }

    // The copy in memory follows only after the commit, so a refused deletion leaves it active.
    hramba.active = false;
    return juce::Result::ok();
}

//==============================================================================
juce::AttributedString Artikel::getText (const juce::Font& f) const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centredLeft);
    text.setWordWrap (juce::AttributedString::byWord);

    const auto small = f.withHeight (f.getHeight() * 0.8f);
    text.append (hramba.artikel.ime + (hramba.kosovnica >= 2 ? "(+)" : "") + "\n", f, juce::Colours::black);
    // Other lots get two lines, without the batch.
    if (hramba.artikel.tip.id == bottledWine)
        text.append ("LOT: " + juce::String (hramba.serija.letnik) + "-" + hramba.serija.oznaka + " "
                         + hramba.serija.model.oznaka + "\n",
                     small, juce::Colours::black);
    text.append (juce::String (hramba.stevilo) + " " + hramba.artikel.enota.oznaka + "\n", small.boldened(),
                 juce::Colours::black);
    return text;
}

juce::Colour Artikel::getDotColour() const
{
    if (hramba.artikel.tip.id != bottledWine)
        return juce::Colours::transparentBlack;
    // The stored number is read as packed ARGB and its alpha replaced, so a colour saved with
    // alpha 0 still shows.
    return juce::Colour ((juce::uint32) hramba.serija.sorta.barva).withAlpha (1.0f);
}

void Artikel::drawPackIcon (juce::Graphics& g, juce::Rectangle<float> r)
{
    auto* icon = ProgramIcons::getPackIcon (hramba.artikel.tip.id == bottledWine ? 0 : 1);
    if (icon == nullptr)
        return;

    // The placement has no stretch flag, so the drawing keeps its proportions and stands at the
    // left, halfway up.
    auto area = r.withTrimmedRight (0.13f * r.getHeight()).reduced (0.03f * r.getHeight());
    icon->drawWithin (g, area, juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);
}

void Artikel::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat().reduced (2.0f);

    g.setColour (juce::Colour::fromString (selected ? selectedColour : normalColour).withAlpha (0.4f));
    g.drawRoundedRectangle (r, 10.0f, 3.0f);
    if (!selected && hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour::fromString (focusColour).withAlpha (0.8f));
        g.drawRoundedRectangle (r, 10.0f, 3.0f);
    }

    drawPackIcon (g, r);

    const auto f = getScaledLabelFont (1.0f);
    // The text starts a quarter of the width in, plus half a font height, to clear the pack
    // drawing.
    const auto textArea = r.withTrimmedLeft (0.25f * r.getWidth() + 0.5f * f.getHeight());
    getText (f).draw (g, textArea);

    if (hramba.artikel.tip.id == bottledWine)
    {
        // At zoom 10 the frame is 96 wide from 2 to 98, so the dot is 9.6 across, from 88.4 to 98
        // both ways: the lower right corner.
        const float d = 0.1f * r.getWidth();
        g.setColour (getDotColour());
        g.fillEllipse (r.getX() + 0.9f * r.getWidth(), r.getBottom() - d, d, d);
    }
}
