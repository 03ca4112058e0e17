#pragma once

#include "ui/forms/MostrelButtonPropertyComponent.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <functional>
#include <memory>

class MostrelWindowAction;

/**
    The settings row that opens a new document of one kind in a document window
    of its own. It holds at most one window: while that is open a click brings
    it to the front; once it ended (exit value 0, 1, 2, 4 or 8) the next click
    opens a new document. Message thread only.
*/
class NewDocumentButtonPropertyComponent : public MostrelButtonPropertyComponent, public MostrelWindowSetup
{
public:
    using DocumentMaker = std::function<std::unique_ptr<MostrelWindowAction>()>;

    /** parent: the component over which the window opens (not owned). The
        button shows the translated buttonTextKey, the window the translated
        windowTitleKey; makeDocument makes the screen of each new window. */
    NewDocumentButtonPropertyComponent (const juce::String& caption, juce::Component* parent, const char* buttonTextKey,
                                        const char* windowTitleKey, DocumentMaker makeDocument);

    void buttonClicked() override;

    juce::String getButtonText() const override;

    /** Forgets the window when it reports one of the exit values that end it. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::Component::SafePointer<juce::Component> parentComponent;
    const char* buttonTextKey;
    const char* windowTitleKey;
    DocumentMaker makeDocument;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewDocumentButtonPropertyComponent)
};
