#pragma once

#include "fiscal/ProstorListener.h"
#include "partners/StrankaListener.h"
#include "ui/forms/MostrelPropertyPanel.h"

#include <optional>

class BlagajnaButtonPropertyComponent;
class MainContentComponent;

/**
    The main window's "Uporabnik" page: the workstation's user, business
    premises and cash register (open, untitled), then four closed sections: the
    company and the texts printed on its documents ("Podatki za racun"), and the
    certificate and credentials of the fiscal service, the business register
    and the e-invoice signature. Every row stores its settings key the moment
    its value changes; passwords are shown masked and stored protected.

    The company chosen here becomes the application's company at once (and the
    company of printed pages) and its id goes to `b_podjetje`. Premises chosen
    here are stored in `oznakapp.id` and `oznakapp`; the cash register stays
    only while it belongs to them. Building the page writes nothing.
    Message thread only.
*/
class PropertiesMostrel2 : public juce::Component,
                           public StrankaListener,
                           private juce::Value::Listener,
                           public ProstorListener
{
public:
    /** mainContent: the main window's content, over which the pickers open (not owned). */
    explicit PropertiesMostrel2 (MainContentComponent& mainContent);
    ~PropertiesMostrel2() override;

    /** The company row chose a partner: it becomes the application's company
        and its id is stored in `b_podjetje`. */
    void setStrankaIDN (const stranka& record, int which) override;

    /** The premises row chose premises: a change of id or label is logged and
        stored; another label, or a cash register that does not belong to the
        new premises, clears `blagajna` and `blagajnaid` and tells the user; the
        main window is titled after the premises. */
    void setProstorIDN (const fubprem& record, int which) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    MostrelPropertyPanel& getPanel() noexcept { return panel; }

    /** The titles of the page's four closed sections, in order. */
    static const juce::StringArray& getSectionKeys();

private:
    void valueChanged (juce::Value&) override;
    void addRows();

    juce::Value headerSeparator, domesticNote, domesticNoteFlag, foreignNote, foreignNoteFlag, fixedNote, footerText;
    MainContentComponent& mainContent;
    MostrelPropertyPanel panel;
    BlagajnaButtonPropertyComponent* cashRegisterRow = nullptr; // owned by the panel
    std::optional<juce::Colour> background;
};
