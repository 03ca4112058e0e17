#include "ArtikelTablePropertyComponent.h"

#include "ArtikelListener.h"
#include "PregledBazeArtikel.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

namespace
{
    // The browser window's title is the table's own name, not a translation.
    const char* const windowTitle = "artikel";
} // namespace

ArtikelTablePropertyComponent::ArtikelTablePropertyComponent (const juce::String& buttonText, const juce::String& label,
                                                              juce::Component* parent)
    : TableButtonPropertyComponent (label, "artikel", parent, 0), shownText (buttonText)
{
    refresh();
}

juce::String ArtikelTablePropertyComponent::getButtonText() const
{
    return shownText;
}

void ArtikelTablePropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    childWindow =
        MostrelWindow::launchNormal (windowTitle, PregledBazeArtikel::create (0), parentComponent.getComponent(), this);
}

void ArtikelTablePropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Save"), 4, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow =
        MostrelWindow::launchNormal (windowTitle, PregledBazeArtikel::create (1), parentComponent.getComponent(), this);
}

void ArtikelTablePropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "ArtikelTablePropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    switch (child->getExitValue())
    {
        case 7:
        {
            auto* browser = dynamic_cast<PregledBaze*> (child->getWindowAction());
            auto* row = browser != nullptr ? browser->getSelectedRow() : nullptr;
            if (row == nullptr)
            {
                MostrelLog::write (tag, "WARNING: row pointer is empty");
                return;
            }

            shownText = row->getStringAttribute ("ime");
            chosen.id = row->getStringAttribute ("id").getIntValue();
            chosen.ime = row->getStringAttribute ("ime");
            chosen.link = row->getStringAttribute ("link").getIntValue();
            chosen.link2 = row->getStringAttribute ("link2").getIntValue();
            chosen.cena = row->getStringAttribute ("cena").getDoubleValue();
            chosen.ddv.id = row->getStringAttribute ("ddv").getIntValue();
            chosen.enota.id = row->getStringAttribute ("enota").getIntValue();
            chosen.parent = row->getStringAttribute ("parent").getIntValue();
            chosen.tip.id = row->getStringAttribute ("tip").getIntValue();
            chosen.datumkreiranja = DateTime (row->getStringAttribute ("datumkreiranja"));
            chosen.active = row->getStringAttribute ("active").getIntValue() != 0;

            if (auto* listener = dynamic_cast<ArtikelListener*> (parentComponent.getComponent()))
                listener->setIDN (&chosen, 1);
            refresh();

            MostrelLog::write (tag, "closing window");
            childWindow = nullptr;
            child->closeMW();
            return;
        }
        case 3:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            childWindow = nullptr;
            child->closeMW();
            launchEdit();
            return;
        case 4:
            MostrelLog::write (tag, "save action");
            childWindow = nullptr;
            child->closeMW();
            launchSelect();
            return;
        default:
            childWindow = nullptr;
            return;
    }
}
