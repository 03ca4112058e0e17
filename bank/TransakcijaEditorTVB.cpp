/*
 * Lets the user pick the invoice of a transaction through a search window. A button click opens
 * the search unless one is open, and the chosen row comes back through deliverPick, which updates
 * both the label and the record that the form reads with getRacun when saving.
 */
#include "TransakcijaEditorTVB.h"

#include "data/system/MostrelLog.h"
#include "invoices/documents/SearchRacun.h"
#include "ui/windows/MostrelWindow.h"

TransakcijaEditor::TVB::TVB (const juce::Value& value, const juce::String& caption, const racun& invoice,
                             juce::Component* parentComponent)
    : ValButtonPropertyComponent (value, caption, 200, false, 0.1f, true),
      PickerRow ("TransakcijaEditor::TVB::changeListenerCallback"), picked (invoice), parent (parentComponent)
{
    // Shares the form's value source, so assigning `shown` in deliverPick also changes the text
    // the form displays.
    shown.referTo (value);
    setReadOnly();
    refresh();
}

TransakcijaEditor::TVB::~TVB()
{
    // The search opens over the form and may outlive this row.
    if (auto* window = childWindow.get())
        window->removeChangeListener (this);
}

juce::String TransakcijaEditor::TVB::getButtonText() const
{
    return "...";
}

void TransakcijaEditor::TVB::buttonClicked()
{
    if (childWindow.get() == nullptr)
        launchSelect();
    refresh();
}

void TransakcijaEditor::TVB::declareButtons (bool)
{
    clearButtons();
    addButton (TRANS ("Close"), exitClosed, true, false);
    addButton (TRANS ("Select"), exitSelect, false, true);
}

void TransakcijaEditor::TVB::openList (bool)
{
    auto search = std::make_unique<SearchRacun>();
    if (picked.kupecracun > 1)
    {
        stranka customer;
        customer.id = picked.kupecracun;
        search->setStrankaIDN (customer, 1);
    }
    childWindow = MostrelWindow::launchNormal (TRANS ("SearchRacun"), std::move (search), parent.getComponent(), this);
}

void TransakcijaEditor::TVB::deliverPick (const juce::XmlElement& row, PregledBaze&)
{
    picked.oznaka = row.getStringAttribute ("oznaka");
    // A missing or non-numeric id becomes 0, which the form's save treats as no choice. Fields
    // other than label and id keep their earlier values.
    picked.id = row.getStringAttribute ("id").getIntValue();
    shown = picked.oznaka;
    MostrelLog::write ("TransakcijaEditor::TVB::deliverPick", "racun izbran id:" + juce::String (picked.id));
    refresh();
}
