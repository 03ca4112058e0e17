/*
 * Turns raw cell values into shown text and typed text back into stored text, both by the column's
 * display code. format() also sets the justification, decode() converts back for the codes it
 * lists and returns other texts as typed, and decimalsKept() tells how many decimals a number code
 * keeps. The switches have to stay in step: a number code added to one needs its case in the
 * others.
 */
#include "CellText.h"

#include "data/values/DateTime.h"
#include "data/values/DocumentChoices.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/values/NumberParse.h"
#include "data/values/PaymentReference.h"

namespace
{
    const auto left = juce::Justification::centredLeft;
    const auto right = juce::Justification::centredRight;
    const auto centred = juce::Justification::centred;

    // The framework's boolean reading of an attribute.
    bool readsAsTrue (const juce::String& raw)
    {
        // Only the first character after leading blanks decides: "yes" and "1" are true, "on" and
        // "2" are false. An empty text gives the null character, hence false.
        const auto c = raw.trimStart()[0];
        return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
    }

    juce::String shownDate (const juce::String& raw)
    {
        if (!DateTime::isValidSqlDateTime (raw))
            return "-";
        DateTime date;
        date = raw;
        // The pattern is translated too, so each language sets its own order of year, month and
        // day.
        return date.time.formatted (TRANS ("%Y-%m-%d"));
    }

    juce::String shownDigitDate (const juce::String& raw)
    {
        // Cut by position: two digits of day, two of month, four of year. substring() stops at the
        // end of a short text, so an incomplete one reaches the validity test and shows as "-".
        const auto text = raw.substring (0, 2) + " " + raw.substring (2, 4) + " " + raw.substring (4, 8);
        if (!DateTime::isValidText (text, "D:M:Y"))
            return "-";
        return DateTime::parseText (text, "D:M:Y").formatted (TRANS ("%Y-%m-%d"));
    }

    juce::String cutLongText (const juce::String& raw, int widthInChars)
    {
        const auto oneLine = raw.removeCharacters ("\r\n");
        // Integer arithmetic: a width of 15 gives a limit of 22. A text of 23 characters is cut to
        // 22 and gets three dots, so the result may be longer than the limit.
        const int limit = widthInChars * 3 / 2;
        if (oneLine.length() > limit)
            return oneLine.substring (0, limit) + "...";
        return oneLine;
    }
} // namespace

// The justification is an output, set in every branch, the default one included. The width matters
// only to code 8.
juce::String CellText::format (int code, const juce::String& raw, int widthInChars, juce::Justification& justification)
{
    // A blank or unreadable text reads as 0.0, so it shows like a nought: empty for code 12, "-"
    // for code 13.
    const auto number = [&raw] { return raw.getDoubleValue(); };

    switch (code)
    {
        case 3:
            justification = centred;
            return formatIBAN (raw);
        case 4:
            justification = left;
            return tipRacunaFilterChoices().getCaptionFor (raw.getIntValue());
        case 5:
            justification = left;
            return opisPostavkChoices().getCaptionFor (raw.getIntValue());
        case 6:
            justification = left;
            return raw;
        case 7:
            justification = left;
            return juce::translate (raw);
        case 8:
            justification = left;
            return cutLongText (raw, widthInChars);
        case 9:
            justification = left;
            return raw;
        case 10:
            justification = right;
            return raw;
        case 11:
            justification = right;
            return formatNumber2 (number());
        case 12:
            justification = right;
            // Only an exact nought is hidden; 0.001 still goes through formatNumber2().
            return number() == 0.0 ? juce::String() : formatNumber2 (number());
        case 13:
            justification = right;
            return number() == 0.0 ? juce::String ("-") : formatNumber2 (number());
        case 14:
            justification = right;
            return formatNumber2 (number());
        case 15:
            justification = right;
            // Four decimals here and for code 18, the same number that decode() writes back.
            return formatNumber (number(), 4);
        case 16:
        case 17:
            justification = centred;
            return formatNumber2 (number());
        case 18:
            justification = centred;
            return formatNumber (number(), 4);
        case 19:
            justification = right;
            return doubleToIntString (number());
        case 20:
            justification = centred;
            return doubleToIntString (number());
        case 21:
            justification = left;
            return doubleToIntString (number());
        case 22:
        case 24:
            justification = centred;
            return shownDate (raw);
        case 23:
            justification = centred;
            return shownDigitDate (raw);
        case 25:
            justification = centred;
            return readsAsTrue (raw) ? TRANS ("bool_true") : TRANS ("bool_false");
        case 26:
        {
            justification = centred;
            // A line without a colour keeps its blank placeholder, which is no red wine.
            if (!raw.trim().containsOnly ("0123456789") || raw.trim().isEmpty())
                return {};
            const int colour = raw.getIntValue();
            if (colour == 0)
                return TRANS ("rdecevino");
            if (colour == 1)
                return TRANS ("belovino");
            // Other numbers show as nothing, among them the 2 that decode() writes for a text it
            // does not know.
            return {};
        }
        default:
            justification = centred;
            return raw;
    }
}

// Refuses nothing by itself; a typed text should have passed CellInput::check() with the same code
// before it gets here.
juce::String CellText::decode (int code, const juce::String& text)
{
    switch (code)
    {
        case 3:
            return cleanIBAN (text);
        case 4:
        {
            MostrelLog::write ("PregledBaze::decodeTextForCell", "ERROR: to ni se narejeno");
            const auto types = tipRacunaFilterChoices();
            const int index = types.captions.indexOf (text.trim());
            return index >= 0 ? types.values[index].toString() : text;
        }
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            // Writes two decimals even where fewer were typed, so a parsed 12.5 becomes "12.50".
            return juce::String (parseNumber2 (text), 2);
        case 15:
        case 18:
            return juce::String (parseDecimal4 (text), 4);
        case 19:
        case 20:
        case 21:
            return doubleToIntString (stringToFloor (text));
        case 22:
        case 24:
        {
            // A text that is no date becomes an empty one here, which is why the check beforehand
            // matters.
            const auto date = DateTime::fromTypedText (text);
            return date.has_value() ? date->toSqlString() : juce::String();
        }
        case 25:
            // Compared with the caption format() shows in the current language, letter case and
            // blanks included; anything else becomes "0".
            return text == TRANS ("bool_true") ? "1" : "0";
        case 26:
            // Tested against the captions format() shows. The empty text of a line without a
            // colour matches neither and becomes "2", which is again shown as empty.
            if (text == TRANS ("rdecevino"))
                return "0";
            if (text == TRANS ("belovino"))
                return "1";
            return "2";
        default:
            return text;
    }
}

// Pairs the captions with the values that code 5 looks up. The value ties a row to its caption,
// not the position: raw "101" shows opis_Stroski wherever that entry stands, but giving the entry
// another number changes what existing rows show. The list is built at each call, so the captions
// follow the current language.
ChoiceList CellText::opisPostavkChoices()
{
    ChoiceList list;
    list.add (TRANS ("opis_Nedoloceno"), 1);
    list.add (TRANS ("opis_Steklenica"), 2);
    list.add (TRANS ("opis_Drugo"), 3);
    list.add (TRANS ("opis_Odprto"), 4);
    list.add (TRANS ("opis_Storitev"), 5);
    list.add (TRANS ("opis_Prosto"), 6);
    list.add (TRANS ("opis_Samoobdavcitev"), 7);
    list.add (TRANS ("opis_Stroski"), 101);
    list.add (TRANS ("opis_StroskiStoritev"), 102);
    list.add (TRANS ("opis_Potrosni"), 103);
    list.add (TRANS ("opis_Drobni"), 104);
    list.add (TRANS ("opis_StroskiG"), 105);
    list.add (TRANS ("opis_Zavarovanje"), 106);
    list.add (TRANS ("opis_Oprema"), 107);
    list.add (TRANS ("opis_PrispevkiSPIS"), 108);
    list.add (TRANS ("opis_PrispevkiZZ"), 109);
    list.add (TRANS ("opis_PlaceNeto"), 110);
    list.add (TRANS ("opis_AkontacijaDOH"), 111);
    list.add (TRANS ("opis_MaterialniStroski"), 112);
    list.add (TRANS ("opis_OprostitveBlago"), 113);
    list.add (TRANS ("opis_OprostitveStoritev"), 114);
    list.add (TRANS ("opis_Nepremicnine"), 115);
    list.add (TRANS ("opis_OprostitveNepremicnine"), 116);
    list.add (TRANS ("opis_StroskiReprezentance"), 117);
    list.add (TRANS ("opis_PSamoobdavcitev"), 118);
    return list;
}

// Nought is a real answer, for codes that keep whole numbers; -1 means the code is not a number at
// all, so callers have to tell the two apart.
int CellText::decimalsKept (int code) noexcept
{
    switch (code)
    {
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            return 2;
        case 15:
        case 18:
            return 4;
        case 19:
        case 20:
        case 21:
            return 0;
        default:
            return -1;
    }
}
