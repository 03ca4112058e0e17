/*
 * Shows one cellar as a zoomable plan of vessel widgets and keeps their selection, extent and
 * stored positions in step. The constructor reads the cellar's row; reloadPosode then builds the
 * widgets, zooms them, selects the last and sizes the plan. Presses reach changeListenerCallback,
 * which moves the selection and informs the plan's own listeners. Changed widget bounds come back
 * through childBoundsChanged into updateSize, whose extent placeNewPosoda uses to find free room.
 */
#include "Klet.h"
#include "KletGUI.h"
#include "PosodaColumns.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

namespace
{
    juce::String cellarQuery (int id)
    {
        return "SELECT * FROM klet WHERE active=1 AND id = " + juce::String (id);
    }

    // Ascending pozz makes the last widget the topmost one, which reloadPosode selects.
    juce::String vesselsQuery (int id)
    {
        return PosodaColumns::vesselQuery() + " WHERE posoda.klet = " + juce::String (id)
               + " AND posoda.active = 1 GROUP BY posoda.id ORDER BY posoda.pozz";
    }
} // namespace

Klet::Klet (int id, KletGUI* window, float initialZoom) : zoom (initialZoom), gui (window)
{
    klet.id = id;
    loadKlet();
    setName ("Klet");
}

Klet::~Klet()
{
    // The widgets go while the plan is still whole, because a deleted child component takes itself
    // out of its parent.
    clearPosode();
}

void Klet::loadKlet()
{
    if (klet.id == -1)
    {
        showMessageAsync (
            0, TRANS ("Napaka"),
            TRANS ("Error occured: ") + "Error loading data from klet. ID of klet is " + juce::String (klet.id), this);
        return;
    }

    sqlQueryDirect (cellarQuery (klet.id));
    if (auto* row = getRow (0))
    {
        klet.ime = row->getStringAttribute ("ime");
        klet.active = row->getBoolAttribute ("active", false);
    }
}

void Klet::reloadPosode()
{
    sqlQueryDirect (vesselsQuery (klet.id));
    clearPosode();

    for (auto* row : getRows())
    {
        auto* vessel = posode.add (std::make_unique<Posoda> (gui, row, klet, editable));
        vessel->addChangeListener (this);
        // The child order is the drawing order: a vessel goes in at its pozz.
        addAndMakeVisible (vessel, vessel->getPosoda().pozz);
    }

    setZoom (zoom);

    if (!posode.isEmpty())
    {
        noSelection = false;
        selected = posode.getLast();
        // The flag is toggled, so this relies on a new widget starting unselected. No change
        // message goes out for this first selection; whoever reloads must read it.
        selected->selected = !selected->selected;
        selected->repaint();
    }
    else
    {
        noSelection = true;
        selected = nullptr;
    }

    updateSize();
}

void Klet::clearPosode()
{
    // Cleared first, so the pointer never outlives its widget.
    selected = nullptr;
    for (int i = posode.size(); --i >= 0;)
        posode.remove (i);
}

void Klet::setZoom (float z)
{
    // placeNewPosoda divides by zoom, so a zero must not get stored here.
    if (z <= 0.0f)
    {
        MostrelLog::writeFormatted ("Klet::setZoom", "ERROR zoom je %e", (double) z);
        return;
    }

    zoom = z;
    for (auto* vessel : posode)
        vessel->setZoom (z);
    repaint();
}

// Widgets with right edges at 120 and 300 and bottoms at 200 and 90 give an extent of 300 by 200
// and a plan of 320 by 220. The extent is kept without the margin; an unchanged one returns early
// and spares a resize.
void Klet::updateSize()
{
    int width = 0, height = 0;
    for (auto* vessel : posode)
    {
        width = juce::jmax (width, vessel->getRight());
        height = juce::jmax (height, vessel->getBottom());
    }

    if (width == contentWidth && height == contentHeight)
        return;

    contentWidth = width;
    contentHeight = height;
    setSize (width + 20, height + 20);
}

void Klet::childBoundsChanged (juce::Component* child)
{
    if (child != nullptr && child->getName() == "Posoda")
        updateSize();
}

bool Klet::updateNewPositionsToDB()
{
    if (!editable)
    {
        MostrelLog::write ("Klet::updateNewPositionsToDB", "WARNING: Can't edit in viewer mode!");
        return true;
    }

    bool allStored = true;
    for (auto* vessel : posode)
        if (vessel->moved && !vessel->writePosition())
            allStored = false;
    return allStored;
}

// Call it after reloadPosode, as only loaded widgets are searched.
int Klet::placeNewPosoda (int id)
{
    int index = -1;
    for (int i = 0; i < posode.size() && index < 0; ++i)
        if (posode[i]->getPosoda().id == id)
            index = i;
    if (index < 0)
        return -1;

    // The extent computed after loading already holds the new vessel at 0, 0.
    const bool wide = contentWidth > 2 * contentHeight;
    // An extent of 500 by 200 is wide and gives 10, 210; one of 300 by 200 is not and gives 310,
    // 10. Both are fixed before the move, which can change the extent.
    const int x = wide ? 10 : (int) (contentWidth + 10);
    const int y = wide ? (int) (contentHeight + 10) : 10;

    auto* vessel = posode[index];
    vessel->setTopLeftPosition (x, y);
    vessel->moved = true;
    // Pixels become plan units by the factor 10 / zoom: at zoom 5, x 310 is stored as 620 and y 10
    // as 20.
    vessel->setPlanPosition ((10.0 / zoom) * x, y * (10.0 / zoom), zoom);

    updateNewPositionsToDB();
    return index;
}

bool Klet::setActive (bool active)
{
    return sqlQueryNA (
        "UPDATE klet SET active=" + juce::String (active ? 1 : 0) + " WHERE id=" + juce::String (klet.id), true);
}

::posoda Klet::getSelectedPosoda() const
{
    return selected != nullptr ? selected->getPosoda() : ::posoda();
}

//==============================================================================
void Klet::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha (0.5f));
}

void Klet::resized()
{
    // Requiring the full height and width on screen keeps a plan that fits its parent from being
    // dragged out of it. The amounts follow the size, so each resize renews them.
    constrainer.setMinimumOnscreenAmounts (getHeight(), getWidth(), getHeight(), getWidth());
}

void Klet::mouseDown (const juce::MouseEvent& e)
{
    dragger.startDraggingComponent (this, e);
}

void Klet::mouseDrag (const juce::MouseEvent& e)
{
    dragger.dragComponent (this, e, &constrainer);
}

void Klet::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        repaint();
}

void Klet::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* vessel = dynamic_cast<Posoda*> (source);
    // Messages from anything but a widget of this plan are ignored.
    if (vessel == nullptr || !posode.contains (vessel))
        return;

    // Pressing the selected vessel again toggles it twice and leaves it selected.
    if (selected != nullptr)
    {
        selected->selected = !selected->selected;
        selected->repaint();
    }
    selected = vessel;
    selected->selected = !selected->selected;
    selected->repaint();
    // Delivered later and possibly merged with others, so listeners should ask for the current
    // selection.
    sendChangeMessage();
}
