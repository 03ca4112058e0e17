/*
 * Lets a form row pick a plot from the browser and pass it on to the owner. A pick arrives as a
 * table row, becomes a plot record and goes through setIDN, the same path an owner uses to preset
 * one. setIDN updates the row's own copy and caption, then the owner's wine.
 */
#include "ParcelaButtonPropertyComponent.h"

#include "PregledBazeParcela.h"

#include "data/system/MostrelLog.h"
#include "records/VinoListener.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    // The plain table name, as the choosing window has always been titled.
    const char* const windowTitle = "parcela";
} // namespace

ParcelaButtonPropertyComponent::ParcelaButtonPropertyComponent (const juce::String& text,
                                                                const juce::String& propertyName,
                                                                juce::Component* owner)
    : TableButtonPropertyComponent (propertyName, "parcela", owner, 0, emptyPickClosesList), buttonText (text)
{
    listStoresEachEdit = true;
    refresh();
}

juce::String ParcelaButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

void ParcelaButtonPropertyComponent::openList (bool editing)
{
    childWindow = MostrelWindow::launchNormal (windowTitle, std::make_unique<PregledBazeParcela> (editing),
                                               parentComponent.getComponent(), this);
}

void ParcelaButtonPropertyComponent::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    setIDN (parcela (row));
}

void ParcelaButtonPropertyComponent::setIDN (const parcela& record)
{
    constexpr const char* tag = "ParcelaButtonPropertyComponent::setIDN";

    chosen = record;
    buttonText = record.id <= 0 ? TRANS ("Izberi parcelo") : record.ime;

    // The cast gives null for an owner of another type or a missing one; the plot is then kept
    // only in this row.
    if (auto* wines = dynamic_cast<VinoListener*> (parentComponent.getComponent()))
    {
        auto wine = wines->getVino (slot);
        if (wine.parcela == chosen)
        {
            MostrelLog::write (tag, "parcela je enaka");
        }
        else
        {
            MostrelLog::write (tag, "parcela je razlicna");
            wine.parcela = chosen;
            // The wine was changed as a local copy, so it has to be handed back for the owner to
            // see the new plot.
            wines->setIDN (wine, slot);
        }
    }

    refresh();
}
