/*
 * Lets a property row show a lot and pick another one from a warehouse plan. A click goes to
 * showPicker of PickerRow; this class supplies the steps special to lots: the buttons, the window
 * with an editor or a viewer, and reading the pick. takePick hands the lot to the parent, if that
 * listens for lots, and renews the button's text.
 */
#include "ArtikelButtonPropertyComponent.h"
#include "SkladisceEditor.h"
#include "SkladisceViewer.h"

#include "ui/windows/MostrelWindow.h"

ArtikelButtonPropertyComponent::ArtikelButtonPropertyComponent (const juce::String& text, const juce::String& label,
                                                                juce::Component* parentComponent)
    : ArtikelButtonPropertyComponent ("ArtikelButtonPropertyComponent::changeListenerCallback", text, label,
                                      parentComponent, TRANS ("Artikel"), "artikel")
{
}

ArtikelButtonPropertyComponent::ArtikelButtonPropertyComponent (const char* logTag, const juce::String& text,
                                                                const juce::String& label,
                                                                juce::Component* parentComponent,
                                                                const juce::String& title, const juce::String& name)
    : MostrelButtonPropertyComponent (label), PickerRow (logTag, true), parent (parentComponent), buttonText (text),
      windowTitle (title), screenName (name)
{
    // The bases are built before buttonText is set, so the button can take its text only now.
    refresh();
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
    showPicker();
}

SkladisceGUI* ArtikelButtonPropertyComponent::screenOf (MWindow& window)
{
    // Null when the window holds no screen or one of another kind; takePick then treats it as
    // nothing picked.
    return dynamic_cast<SkladisceGUI*> (window.getWindowAction());
}

void ArtikelButtonPropertyComponent::declareButtons (bool editing)
{
    // The base declares its buttons first, since the changes for editing act on those: exitSaved
    // goes and exitClosed reads as Cancel.
    PickerRow::declareButtons (editing);
    if (editing)
    {
        dropButton (exitSaved);
        relabelButton (exitClosed, TRANS ("Cancel"));
    }
}

void ArtikelButtonPropertyComponent::openList (bool editing)
{
    std::unique_ptr<MostrelWindowAction> screen;
    if (editing)
    {
        screen = SkladisceEditor::launch();
    }
    else
    {
        // Held by its own type until it is named, then moved into the common pointer; the editor's
        // screen is not given screenName.
        auto viewer = std::make_unique<SkladisceViewer>();
        viewer->setName (screenName);
        screen = std::move (viewer);
    }
    childWindow = MostrelWindow::launchNormal (windowTitle, std::move (screen), parent.getComponent(), this);
}

bool ArtikelButtonPropertyComponent::takePick (MWindow& window)
{
    auto* screen = screenOf (window);
    auto* plan = screen != nullptr ? screen->getPlan() : nullptr;
    // Without a plan, or with an empty one, only the button's text changes and the parent is not
    // told.
    if (plan == nullptr || plan->empty)
    {
        buttonText = TRANS ("Noben artikel ni izbrana!");
    }
    else
    {
        const auto lot = plan->getSelectedHramba();
        // A parent that is gone or is no Hramba::Listener gives null here, and the row then just
        // shows the lot.
        if (auto* listener = dynamic_cast<Hramba::Listener*> (parent.getComponent()))
            listener->setIDN (lot, slot);
        buttonText = getLotText (lot.skladisce.ime, lot.artikel.ime);
    }
    refresh();
    return true;
}
