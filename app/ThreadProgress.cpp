#include "ThreadProgress.h"

#include "data/upgrades/UpgradeStep.h"

#include "ui/Dialogs.h"

void ThreadProgress::showWarning (const juce::String& title, const juce::String& text)
{
    struct Box
    {
        juce::String title, text;
    } box{title, text};

    auto show = [] (void* data) -> void*
    {
        auto* b = static_cast<Box*> (data);
        showMessage (2, b->title, b->text);
        return nullptr;
    };

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        show (&box);
    else
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (show, &box);
}

juce::String ThreadProgress::withStopReason (const juce::String& text)
{
    const auto reason = UpgradeStep::takeStopReason();
    return reason.isEmpty() ? text : text + "\n" + reason;
}
