/*
 * Edits one grape variety in a property panel and hands the result to its opener as an XML row.
 * The text and kind fields are bound to Value objects whose changes valueChanged copies into the
 * record. On a button click the opener is notified, can fetch the row with getXmlElement, and may
 * call refuseSave before the notification returns; buttonAction then turns that refusal into an
 * error.
 */
#include "SortaEdit.h"

#include "data/session/MySQLtoXml.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int redColour = 0xCC0000;
    constexpr int whiteColour = 0xFFFF33;
} // namespace

int SortaEdit::getDefaultColour (int kindOfWine)
{
    return kindOfWine == 0 ? redColour : whiteColour;
}

SortaEdit::SortaEdit (bool isNewVariety) : isNew (isNewVariety)
{
    record.id = 0;
    record.barva = redColour;
    record.tip = 0;

    // A new variety is stored active, whichever fields the user touched: one
    // saved with only its colour chosen would otherwise vanish from the lists.
    record.active = isNew;

    // The defaults go in before the listeners are added below, so they are not reported as edits.
    name = record.sorta;
    shortName = record.okrajsano;
    kind = record.tip;

    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (rows,
                                  std::make_unique<MostrelTextPropertyComponent> (name, TRANS ("sorta"), 200, false));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (shortName, TRANS ("okrajsano"), 200, false));
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelChoicePropertyComponent> (
                                            kind, TRANS ("vrstavina"),
                                            juce::StringArray{TRANS ("belovino"), TRANS ("rdecevino")},
                                            juce::Array<juce::var>{1, 0}));
    colourRow = MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelColorButtonPropertyComponent> (TRANS ("sorta_barva"), this));
    colourRow->setColour ((juce::uint32) record.barva);
    panel.addProperties (rows);
    addAndMakeVisible (panel);

    name.addListener (this);
    shortName.addListener (this);
    kind.addListener (this);
    setSize (400, 300);
}

SortaEdit::~SortaEdit()
{
    name.removeListener (this);
    shortName.removeListener (this);
    kind.removeListener (this);
}

void SortaEdit::resized()
{
    panel.setBounds (getLocalBounds());
}

void SortaEdit::setXmlElement (const juce::XmlElement* source)
{
    if (source == nullptr)
        return;

    // The id of an edited variety lives in this copy; record.id keeps its 0.
    row = std::make_unique<juce::XmlElement> (*source);
    name = row->getStringAttribute ("sorta");
    shortName = row->getStringAttribute ("okrajsano");
    kind = row->getStringAttribute ("tip").getIntValue();
    colourRow->setColour ((juce::uint32) row->getStringAttribute ("barva").getIntValue());
    record.active = row->getBoolAttribute ("active", false);
}

void SortaEdit::readValues()
{
    record.sorta = name.toString().trim();
    record.okrajsano = shortName.toString().trim();
    record.tip = (int) kind.getValue();
}

void SortaEdit::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (name))
    {
        record.sorta = name.toString().trim();
    }
    else if (value.refersToSameSourceAs (shortName))
    {
        record.okrajsano = shortName.toString().trim();
    }
    else if (value.refersToSameSourceAs (kind))
    {
        record.tip = (int) kind.getValue();
        // Only a new variety follows the kind's colour. Filling the form of an existing one also
        // changes the kind value, and its stored colour must survive that.
        if (isNew)
        {
            record.barva = getDefaultColour (record.tip);
            colourRow->setColour ((juce::uint32) record.barva);
        }
    }
    else
    {
        return;
    }
    record.active = true;
}

juce::XmlElement* SortaEdit::getXmlElement()
{
    // Value changes arrive on the message loop; a Save that comes first must
    // still see what was typed.
    readValues();

    // Made once and then reused, so a Save repeated after a refusal updates the same row. "active"
    // is written only here; an edited row keeps the value it was copied with.
    if (row == nullptr)
    {
        row = MySQLtoXml::createRow();
        row->setAttribute ("id", record.id);
        row->setAttribute ("active", record.active ? 1 : 0);
    }

    // The colour has no Value to listen to, so it is read from the button. It is stored as a
    // signed number: opaque 0xFFCC0000 becomes -3407872, and the cast in setXmlElement restores
    // it.
    record.barva = (int) colourRow->getColourButton().getColour().getARGB();

    row->setAttribute ("sorta", record.sorta);
    row->setAttribute ("okrajsano", record.okrajsano);
    row->setAttribute ("barva", record.barva);
    row->setAttribute ("tip", record.tip);
    return row.get();
}

void SortaEdit::refuseSave (const juce::String& reason)
{
    saveRefused = true;
    refusal = reason;
}

bool SortaEdit::buttonAction (int)
{
    closeWindow = false;
    // Cleared before the notification, so an earlier refusal cannot fail this click. The opener
    // must answer within the call and must not delete the form there, because its members are read
    // afterwards.
    saveRefused = false;
    notifyMWindowListener();

    if (saveRefused)
    {
        setErrorMessage (refusal);
        return false;
    }
    return true;
}
