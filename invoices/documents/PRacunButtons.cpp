// The line buttons of the received invoice: one per line kind it takes, the
// expense kinds among them, then deletion, correction and cancellation.

#include "PRacun.h"

#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "invoices/PregledBazePostavka.h"

namespace
{
    // One button of the strip. The caption and the tooltip are translation keys, looked up when
    // the button is made; a null tooltip means none. Commands need not follow the order of the
    // entries, which is why 107 can stand before 105.
    struct ReceivedToolboxEntry
    {
        const char* caption;
        int command;
        const char* tooltip;
    };

    // "Oprema" stands before "StroskiG" and "Zavarovanje", as users know the strip.
    const ReceivedToolboxEntry receivedToolbox[] = {
        {NEEDS_TRANS ("DodajArtikel"), Racun::commandDodajArtikel, nullptr},
        {NEEDS_TRANS ("DodajVino"), Racun::commandDodajVino, nullptr},
        {NEEDS_TRANS ("DodajDrugo"), Racun::commandDodajDrugo, nullptr},
        {NEEDS_TRANS ("Stroski"), 101, NEEDS_TRANS ("Stroski_nasvet")},
        {NEEDS_TRANS ("StroskiStoritev"), 102, nullptr},
        {NEEDS_TRANS ("Potrosni"), 103, nullptr},
        {NEEDS_TRANS ("Drobni"), 104, nullptr},
        {NEEDS_TRANS ("Oprema"), 107, nullptr},
        {NEEDS_TRANS ("StroskiG"), 105, nullptr},
        {NEEDS_TRANS ("Zavarovanje"), 106, nullptr},
        {NEEDS_TRANS ("PrispevkiSPIS"), 108, nullptr},
        {NEEDS_TRANS ("PrispevkiZZ"), 109, nullptr},
        {NEEDS_TRANS ("PlaceNeto"), 110, nullptr},
        {NEEDS_TRANS ("AkontacijaDOH"), 111, nullptr},
        {NEEDS_TRANS ("MaterialniStroski"), 112, NEEDS_TRANS ("MaterialniStroski_nasvet")},
        {NEEDS_TRANS ("OprostitveBlago"), 113, nullptr},
        {NEEDS_TRANS ("OprostitveStoritev"), 114, nullptr},
        {NEEDS_TRANS ("Nepremicnine"), 115, nullptr},
        {NEEDS_TRANS ("OprostitveNepremicnine"), 116, nullptr},
        {NEEDS_TRANS ("StroskiReprezentance"), 117, nullptr},
        {NEEDS_TRANS ("PSamoobdavcitev"), 118, nullptr},
        {NEEDS_TRANS ("DeletePostavko"), Racun::commandDeletePostavko, nullptr},
        {NEEDS_TRANS ("DeletePostavkoVse"), Racun::commandDeletePostavkoVse, nullptr},
        {NEEDS_TRANS ("CorrectInvoice2"), Racun::commandCorrectInvoice, nullptr},
        {NEEDS_TRANS ("CancelInvoice"), Racun::commandCancelInvoice, nullptr},
    };
} // namespace

// Fills three arrays in step: position i in toolboxButtons, toolboxCommands and childWindows
// belongs to the same button. An entry added to one and not to the others would shift the commands
// of all later buttons.
void PRacun::createReceivedToolbox()
{
    for (const auto& entry : receivedToolbox)
    {
        const auto caption = juce::translate (entry.caption);
        auto* button = toolboxButtons.add (new juce::TextButton (caption));
        button->setButtonText (caption);
        if (entry.tooltip != nullptr)
            button->setTooltip (juce::translate (entry.tooltip));
        button->addListener (this);
        button->setWantsKeyboardFocus (true);
        toolboxCommands.add (entry.command);
        childWindows.add ({});
    }
    // One more command and window slot without a button. The 25 buttons take positions 0 to 24 and
    // this slot is 25, which a click cannot reach because its index comes from toolboxButtons.
    toolboxCommands.add (commandWithoutButton);
    childWindows.add ({});

    toolboxViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (toolboxViewport);
    // The true hands the new toolbox component to the viewport, which deletes it.
    toolboxViewport.setViewedComponent (new toolbox (toolboxButtons), true);
}

void PRacun::buttonClicked (juce::Button* button)
{
    // A button from outside the strip gives index -1 and so command 0. That lies outside 101 to
    // 118, and the click goes to the base class.
    const int index = toolboxButtons.indexOf (dynamic_cast<juce::TextButton*> (button));
    const int command = index >= 0 ? toolboxCommands[index] : 0;
    // "Oprema" sits at index 7 and has command 107, so it passes this test and adds a line of kind
    // 107.
    if (command < firstExpenseKind || command > lastExpenseKind)
    {
        Racun::buttonClicked (button);
        return;
    }

    MostrelLog::write ("PRacun::buttonClicked", "command:" + juce::String (command));
    if (tableitems == nullptr)
        return;
    // The caption of the kind completes both translation keys. JUCE returns the key itself when it
    // has no translation, so the line would then show the raw key.
    const auto stem = vrstePostavkChoices().getCaptionFor (command);
    tableitems->insertAction (command, juce::translate ("ident_" + stem), juce::translate ("opis_" + stem));
    // Runs after the insertion, so that the new line is included.
    urediDDV();
}
