/*
 * Turns the new-agent form into one for a stored agent: the base class fills it from the row, and
 * save writes the form's values over that agent with one UPDATE.
 */
#include "EditSredstvo.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"

EditSredstvo::EditSredstvo (const juce::XmlElement* row, int mask, PregledBazeSredstvo* opener)
    : AddSredstvo (row, mask, opener)
{
    MostrelLog::write ("EditSredstvo::EditSredstvo", "EditSredstvo id:" + id.toString());
    MostrelLog::write ("EditSredstvo::EditSredstvo", "EditSredstvo ime:" + oznaka.toString());
}

bool EditSredstvo::save()
{
    constexpr const char* tag = "EditSredstvo::save";
    MostrelLog::write (tag, "save EditSredstvo");

    const auto label = oznaka.toString();
    if (label.trim().isEmpty())
    {
        setErrorMessage (TRANS ("sredstvo_oznaka_nipodana"));
        return false;
    }

    // The id came from a text value; only its integer reaches the statement.
    const int key = id.toString().getIntValue();
    const int tip = getTypeBits();
    juce::StringArray assignments;
    assignments.add ("oznaka='" + MySQLtoXml::escapeString (label) + "'");
    assignments.add ("opis='" + MySQLtoXml::escapeString (opis.toString()) + "'");
    assignments.add ("tip='" + juce::String (tip) + "'");
    assignments.add ("active='1'");

    SQLtoXml data;
    // Text that holds no number gives a key of 0, and the test on key comes first, so such an id
    // ends in the error text without a statement being sent. The same text is shown when the
    // UPDATE itself fails.
    if (key < 1
        || !data.sqlQueryNA (
            "UPDATE sredstvo SET " + assignments.joinIntoString (",") + " WHERE id=" + juce::String (key), true))
    {
        setErrorMessage (TRANS ("sredstvo_napakainsert"));
        return false;
    }
    return true;
}
