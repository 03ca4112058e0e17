/*
 * Builds SQL conditions and title fragments from the date texts and method number passed in, and
 * keeps no state.
 */
#include "ClosingPeriod.h"

#include "data/MySQLtoXml.h"

juce::String ClosingPeriod::startCondition (const juce::String& date)
{
    return "r.datum>='" + MySQLtoXml::escapeString (date) + "'";
}

juce::String ClosingPeriod::endCondition (const juce::String& date)
{
    return "r.datum<'" + MySQLtoXml::escapeString (date) + "'";
}

juce::String ClosingPeriod::methodKey (int method)
{
    static const char* keys[] = {"NP_Cek", "NP_Gotovina", "NP_Kartica",     "NP_Ziro",
                                 "NP_TRR", "NP_ERacun",   "NP_Kompenzacija"};
    // The range test guards the index: method 4 reads keys[3], "NP_Ziro", while 0 and 8 give an
    // empty key.
    return method >= 1 && method <= 7 ? keys[method - 1] : "";
}

juce::String ClosingPeriod::periodText (const juce::String& start, const juce::String& end)
{
    if (start.isEmpty() && end.isEmpty())
        return {};
    juce::String text (", ");
    if (start.isNotEmpty())
        text << juce::translate ("Porocilo_od") << start;
    // The separating space is needed only after a start date, since the text already ends in ", "
    // otherwise.
    if (end.isNotEmpty())
        text << (start.isNotEmpty() ? " " : "") << juce::translate ("Porocilo_do") << end;
    return text;
}
