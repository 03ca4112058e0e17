#include "ArtikelButtonPropertyComponent.h"
#include "SkladisceEditor.h"
#include "SkladisceViewer.h"

#include "data/MostrelLog.h"
#include "ui/MostrelWindow.h"

ArtikelButtonPropertyComponent::ArtikelButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                                juce::Component* parentComponent)
    : MostrelButtonPropertyComponent (label), parent (parentComponent), buttonText (text)
{
    refresh();
}

ArtikelButtonPropertyComponent::~ArtikelButtonPropertyComponent()
{
    closeChild();
}

juce::String ArtikelButtonPropertyComponent::getButtonText() const
{
    return buttonText;
}

juce::String ArtikelButtonPropertyComponent::getLotText (const juce::String& warehouse, const juce::String& article)
{
    return TRANS ("Storage label") + " " + warehouse + " " + TRANS ("artikel label") + " " + article;
}

void ArtikelButtonPropertyComponent::buttonClicked()
{
    if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
    {
        open->toFront (true);
        return;
    }
    launchSelect();
}

SkladisceGUI* ArtikelButtonPropertyComponent::getChildScreen() const
{
    auto* child = childWindow.get();
    return child != nullptr ? dynamic_cast<SkladisceGUI*> (child->getWindowAction()) : nullptr;
}

void ArtikelButtonPropertyComponent::closeChild()
{
    if (auto* child = childWindow.get())
    {
        childWindow = nullptr;
        child->closeMW();
    }
}

void ArtikelButtonPropertyComponent::launchSelect()
{
    clearButtons();
    addButton (TRANS ("Close"), 0, true, false);
    addButton (TRANS ("Editing"), 3, true, false);
    addButton (TRANS ("Select"), 7, false, true);
    auto viewer = std::make_unique<SkladisceViewer>();
    viewer->setName ("artikel");
    childWindow = MostrelWindow::launchNormal (TRANS ("Artikel"), std::move (viewer), parent.getComponent(), this);
}

void ArtikelButtonPropertyComponent::launchEdit()
{
    clearButtons();
    addButton (TRANS ("Cancel"), 0, true, false);
    addButton (TRANS ("Edit"), 3, true, false);
    addButton (TRANS ("Delete"), 5, true, false);
    addButton (TRANS ("Insert"), 6, true, false);
    childWindow =
        MostrelWindow::launchNormal (TRANS ("Artikel"), SkladisceEditor::launch(), parent.getComponent(), this);
}

void ArtikelButtonPropertyComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "ArtikelButtonPropertyComponent::changeListenerCallback";
    MostrelLog::write (tag, "inside");
    auto* child = childWindow.get();
    if (source == nullptr || child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelLog::write (tag, "going out");
        return;
    }

    MostrelLog::write (tag, "SkladisceViewer emitted change");
    switch (child->getExitValue())
    {
        case 7:
        {
            auto* screen = getChildScreen();
            auto* plan = screen != nullptr ? screen->getPlan() : nullptr;
            if (plan == nullptr || plan->empty)
            {
                buttonText = TRANS ("Noben artikel ni izbrana!");
            }
            else
            {
                const auto lot = plan->getSelectedHramba();
                if (auto* listener = dynamic_cast<Hramba::Listener*> (parent.getComponent()))
                    listener->setIDN (lot, slot);
                buttonText = getLotText (lot.skladisce.ime, lot.artikel.ime);
            }
            refresh();
            closeChild();
            break;
        }
        case 3:
            MostrelLog::write (tag, "edit action");
            MostrelLog::write (tag, "closing window to open new one");
            closeChild();
            launchEdit();
            break;
        case 4:
            MostrelLog::write (tag, "save action");
            closeChild();
            launchSelect();
            break;
        case 0:
            childWindow = nullptr;
            break;
        default:
            break;
    }
    MostrelLog::write (tag, "going out");
}
