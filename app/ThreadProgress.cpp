/*
 * Carries message boxes from an upgrade's worker thread to the message thread. Both box functions
 * pack their texts into a local struct and pass its address to callFunctionOnMessageThread, which
 * returns only after the function has run, so the struct outlives its use. On the message thread
 * itself they call the function directly. withStopReason only builds text.
 */
#include "ThreadProgress.h"

#include "data/upgrades/UpgradeStep.h"

#include "ui/windows/Dialogs.h"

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

bool ThreadProgress::askToStoreShortened (const juce::String& caption, const juce::String& stored,
                                          const juce::String& shortened)
{
    struct Question
    {
        juce::String text;
        // Starts as false, so only a reply of 1 agrees; every other reply, and a call that could
        // not be delivered, counts as no.
        bool yes = false;
    } question{TRANS ("UPGRADE_Ask_StoreShortened") + "\n\n" + caption + ":\n" + stored + "\n\n"
               + TRANS ("UPGRADE_Ask_ShortenedText") + "\n" + shortened};

    auto ask = [] (void* data) -> void*
    {
        auto* q = static_cast<Question*> (data);
        q->yes = askYesNoCancel (1, TRANS ("Database update"), q->text) == 1;
        return nullptr;
    };

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        ask (&question);
    else
        juce::MessageManager::getInstance()->callFunctionOnMessageThread (ask, &question);
    return question.yes;
}
