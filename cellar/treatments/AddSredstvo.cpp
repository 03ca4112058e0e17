#include "AddSredstvo.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    // Box n's caption; listed so that every translation file is checked for them.
    const char* const boxKeys[10] = {NEEDS_TRANS ("tipsredstvo0"), NEEDS_TRANS ("tipsredstvo1"),
                                     NEEDS_TRANS ("tipsredstvo2"), NEEDS_TRANS ("tipsredstvo3"),
                                     NEEDS_TRANS ("tipsredstvo4"), NEEDS_TRANS ("tipsredstvo5"),
                                     NEEDS_TRANS ("tipsredstvo6"), NEEDS_TRANS ("tipsredstvo7"),
                                     NEEDS_TRANS ("tipsredstvo8"), NEEDS_TRANS ("tipsredstvo9")};
} // namespace

AddSredstvo::AddSredstvo (const juce::XmlElement* row, int mask, PregledBazeSredstvo* opener)
    : SredstvoListener (1), typeMask (mask), browser (opener)
{
    MostrelLog::write ("AddSredstvo::AddSredstvo", "AddSredstvo");
    const juce::XmlElement empty ("Item");
    if (row == nullptr)
        row = &empty;

    id = row->getStringAttribute ("id").getIntValue();
    oznaka = row->getStringAttribute ("oznaka");
    opis = row->getStringAttribute ("opis");

    juce::Array<juce::PropertyComponent*> rows;
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (oznaka, TRANS ("sredstvo_oznaka"), maxLabelChars, false));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (opis, TRANS ("sredstvo_opis"), 200, true));
    panel.addProperties (rows);

    juce::Array<juce::PropertyComponent*> boxRows;
    for (int n = 0; n < 10; ++n)
    {
        boxes[n] = (typeMask & (1 << n)) != 0;
        MostrelPropertyPanel::addRow (
            boxRows, std::make_unique<MostrelBooleanPropertyComponent> (boxes[n], juce::translate (boxKeys[n]),
                                                                        TRANS ("ON"), TRANS ("OFF")));
    }
    panel.addSection (TRANS ("sredstvo_tip"), boxRows, true);

    addAndMakeVisible (panel);
    setSize (400, 300);
    MostrelLog::write ("AddSredstvo::AddSredstvo", "AddSredstvo end");
}

AddSredstvo::~AddSredstvo() = default;

void AddSredstvo::resized()
{
    panel.setBounds (getLocalBounds());
}

int AddSredstvo::getTypeBits() const
{
    int tip = 0;
    for (int n = 0; n < 10; ++n)
        if ((bool) boxes[n].getValue())
            tip |= 1 << n;
    MostrelLog::writeFormatted ("AddSredstvo::getTypeBits", "tip sredstvo je %d", tip);
    return tip;
}

bool AddSredstvo::okAction()
{
    if (!save())
    {
        setCloseWindow (false);
        return false;
    }
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool AddSredstvo::cancelAction()
{
    setCloseWindow (true);
    notifyMWindowListener();
    return true;
}

bool AddSredstvo::save()
{
    constexpr const char* tag = "AddSredstvo::save";
    MostrelLog::write (tag, "save Sredstvo");

    // Trimmed before the test, so a label of blanks is not stored empty.
    const auto label = oznaka.toString().trim();
    const auto description = opis.toString().trim();
    if (label.isEmpty())
    {
        setErrorMessage (TRANS ("sredstvo_oznaka_nipodana"));
        return false;
    }

    const int tip = getTypeBits();
    SQLtoXml data;
    if (!data.sqlQueryNA ("INSERT INTO sredstvo(oznaka,opis,tip,active) VALUES('" + MySQLtoXml::escapeString (label)
                              + "','" + MySQLtoXml::escapeString (description) + "','" + juce::String (tip) + "','1');",
                          true))
    {
        setErrorMessage (TRANS ("sredstvo_napakainsert"));
        return false;
    }

    sredstvo agent;
    agent.id = data.lastInsertedID();
    if (agent.id < 1)
    {
        setErrorMessage (TRANS ("sredstvo_napakainsert"));
        return false;
    }
    agent.oznaka = label;
    agent.opis = description;
    agent.tip = tip;
    agent.active = true;
    setSredstvoIDN (agent, 1);
    return true;
}
