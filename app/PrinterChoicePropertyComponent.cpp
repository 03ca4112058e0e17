/*
 * Keeps a combo box and a juce::Value holding a queue name in step. A pick writes the Value, a
 * change of the Value comes back through valueChanged to refresh, and opening the list refills it
 * from the print server first.
 */
#include "PrinterChoicePropertyComponent.h"

#include "print/CupsPrinters.h"
#include "ui/forms/MostrelPropertyPanel.h"

PrinterChoicePropertyComponent::PrinterChoicePropertyComponent (const juce::Value& value, const juce::String& name)
    : juce::PropertyComponent (name), printer (value)
{
    addAndMakeVisible (box);
    box.onChange = [this]
    {
        // Row 0 writes an empty name and row 2 writes queues[1]; -1, no selection, leaves the
        // Value alone.
        const int index = box.getSelectedItemIndex();
        if (index >= 0)
            printer = index == 0 ? juce::String() : queues[index - 1];
    };
    printer.addListener (this);

    const auto stored = printer.toString();
    fill (stored.isEmpty() ? juce::StringArray() : juce::StringArray (stored));
    setPreferredHeight (getPropertyHeight (this));
}

PrinterChoicePropertyComponent::~PrinterChoicePropertyComponent()
{
    printer.removeListener (this);
}

void PrinterChoicePropertyComponent::Box::showPopup()
{
    owner.loadPrinters();
    juce::ComboBox::showPopup();
}

void PrinterChoicePropertyComponent::loadPrinters()
{
    auto found = CupsPrinters::getPrinterNames();
    // A stored queue the server does not list (any more) stays choosable.
    const auto stored = printer.toString();
    if (stored.isNotEmpty() && !found.contains (stored))
        found.add (stored);
    fill (found);
}

void PrinterChoicePropertyComponent::fill (const juce::StringArray& names)
{
    queues = names;
    // Silent, so that refilling does not run onChange and overwrite the stored printer.
    box.clear (juce::dontSendNotification);
    box.addItem (TRANS ("Printer_Default"), 1);
    // Item ids start at 1 because a ComboBox reserves 0 for no selection.
    for (int i = 0; i < queues.size(); ++i)
        box.addItem (queues[i], i + 2);
    refresh();
}

juce::StringArray PrinterChoicePropertyComponent::getChoices() const
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

void PrinterChoicePropertyComponent::refresh()
{
    const auto stored = printer.toString();
    // An unlisted name gives -1 + 1 = 0, the default row, so callers put the stored name into the
    // list first.
    const int index = stored.isEmpty() ? 0 : queues.indexOf (stored) + 1;
    box.setSelectedItemIndex (index, juce::dontSendNotification);
}

void PrinterChoicePropertyComponent::valueChanged (juce::Value&)
{
    refresh();
}
