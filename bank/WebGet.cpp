/*
 * Collects one company's record over a logged-in site session, in two page fetches. The detail
 * page fills names, numbers and address, and the registration number read there then forms the
 * address of the account page. Both pages go through get and setData, whose matched nodes arrive
 * in read_xpath_nodes, where ibanMode picks the reader. The readers share the details record, so
 * the detail page has to come first.
 */
#include "WebGet.h"

#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "data/values/PaymentReference.h"

namespace
{
    constexpr const char* detailPage = "/prs/podjetjeSRG.asp?";
    // The parentheses make [1] pick the first such block of the whole page; without them it would
    // pick the first one under each parent.
    constexpr const char* detailCells = "(//div[@class='row form-gray-print'])[1]//div[contains(@class,'col-sm')]";
    constexpr const char* accountPage = "/ertr/JavniDel/Rezultati.aspx?RtrFilter_Maticna=";
    constexpr const char* accountLinks = "//*[contains(@href,'Podrobnosti.aspx?')]";

    // The cells before the first label of the detail block.
    constexpr int leadingCells = 4;

    bool isTrimmed (juce::juce_wchar c)
    {
        return c == ' ' || (c >= 9 && c <= 13);
    }

    // Only blanks and the controls tab to carriage return count: the page's
    // other white space (a no-break space) belongs to the text.
    juce::String trim (const juce::String& text)
    {
        int start = 0, end = text.length();
        while (start < end && isTrimmed (text[start]))
            ++start;
        while (end > start && isTrimmed (text[end - 1]))
            --end;
        return text.substring (start, end);
    }

    // The characters [start, end): empty when end is not after start, a
    // negative start counting as 0.
    juce::String range (const juce::String& text, int start, int end)
    {
        start = juce::jmax (0, start);
        return end > start ? text.substring (start, end) : juce::String();
    }

    // A start of -1, from a search that found nothing, gives the whole text, where range with an
    // end of -1 gives an empty one.
    juce::String from (const juce::String& text, int start)
    {
        return text.substring (juce::jmax (0, start));
    }

    int firstDigit (const juce::String& text)
    {
        return text.indexOfAnyOf ("0123456789");
    }

    int lastDigit (const juce::String& text)
    {
        return text.lastIndexOfAnyOf ("0123456789");
    }

    // Keeps a failed log-out from replacing the failure being handled: it is only logged, so the
    // caller can still report the first one.
    void logOutAfterFailure (WebAjpes& session, const char* tag)
    {
        try
        {
            session.logout();
        }
        catch (const myexceptions::myException& failed)
        {
            MostrelLog::write (tag, juce::String ("ERROR: logout failed: ") + failed.what());
        }
    }
} // namespace

WebGet::WebGet (const juce::String& ajpesId)
{
    constexpr const char* tag = "WebGet::WebGet";
    MostrelLog::write (tag, "inside");

    const auto address = getBaseUrl() + detailPage + ajpesId;
    MostrelLog::write (tag, "WebGet url=" + address);
    try
    {
        get (address);
        setData (detailCells);
        getIBAN();
    }
    catch (const myexceptions::myException& e)
    {
        logOutAfterFailure (*this, tag);
        throw myexceptions::AjpesException (e.what());
    }

    // Stands outside the try block, so a failure here is not answered with a second log-out.
    logout();
    MostrelLog::write (tag, "data set");
}

WebGet::~WebGet() = default;

void WebGet::read_xpath_nodes (xmlNodeSetPtr nodes)
{
    if (ibanMode)
        read_xpath_nodes_iban (nodes);
    else
        read_xpath_nodes_get2 (nodes);
}

void WebGet::read_xpath_nodes_get2 (xmlNodeSetPtr nodes)
{
    constexpr const char* tag = "WebGet::read_xpath_nodes_get2";
    MostrelLog::write (tag, "inside");

    if (nodes == nullptr || nodes->nodeNr <= 0)
        throw myexceptions::AjpesException (TRANS ("Ni zadetkov!"));

    const int count = nodes->nodeNr;
    // A position past the last cell reads as empty text, so a short block leaves fields empty
    // instead of reading beyond the node table.
    auto cell = [nodes, count] (int position)
    { return position < count ? getNodeText (nodes->nodeTab[position]) : juce::String(); };
    auto label = [&cell] (int number) { return cell (leadingCells + 2 * number); };
    auto value = [&cell] (int number) { return cell (leadingCells + 2 * number + 1); };

    MostrelLog::write (tag, "povzetek:");
    for (int number = 0; leadingCells + 2 * number < count; ++number)
        MostrelLog::write (tag, label (number) + "=" + value (number));

    details.maticna = value (0);
    parsajDavcno (value (1));

    // The register shows one more row there for some companies.
    const int shift = label (2).contains ("vlo") ? 1 : 0;
    // Values sit at cell 5 + 2 * number: the names come from cells 9 and 11 and the address from
    // 15, or from 11, 13 and 17 with the extra row.
    details.dolgoime = value (2 + shift);
    details.ime = value (3 + shift);
    parsajNaslov (value (5 + shift));

    MostrelLog::write (tag, "exit");
}

void WebGet::parsajDavcno (const juce::String& text)
{
    const auto t = trim (text);
    const int digit = firstDigit (t);
    details.ddvpredpona = trim (range (t, 0, digit));
    details.davcna = trim (from (t, digit));
}

void WebGet::parsajNaslov (const juce::String& text)
{
    const auto t = trim (text);
    const int last = t.lastIndexOfChar (',');
    const int first = t.indexOfChar (',');
    MostrelLog::write ("WebGet::parsajNaslov",
                       "nas=" + t + " vejica1=" + juce::String (first) + " vejica2=" + juce::String (last));

    juce::String street;
    details.naselje = {};
    // Equal positions mean one comma or none. With none both are -1, so the street is empty and
    // the whole text becomes the post part.
    if (last == first)
    {
        street = trim (range (t, 0, last));
    }
    else
    {
        street = trim (range (t, first + 1, last));
        details.naselje = trim (range (t, 0, first));
    }

    const auto post = trim (from (t, last + 1));
    // Splitting after the last digit turns "2000 Maribor" into "2000" and "Maribor"; without a
    // digit the whole part is the name.
    const int postDigit = lastDigit (post);
    details.postnast = trim (range (post, 0, postDigit + 1));
    details.postaime = trim (from (post, postDigit + 1));
    if (details.naselje.isEmpty())
        details.naselje = details.postaime;

    details.ulica = {};
    details.hisnast = {};
    details.hisnastdod = {};
    const int digit = lastDigit (street);
    if (digit >= 0)
    {
        // For "Glavna ulica 12a" the last blank is at 12 and the last digit at 14, giving "Glavna
        // ulica", "12" and "a".
        const int blank = street.lastIndexOfChar (' ');
        details.hisnastdod = trim (from (street, digit + 1));
        details.hisnast = trim (range (street, blank + 1, digit + 1));
        details.ulica = trim (range (street, 0, blank));
    }
    else
    {
        // A place without house numbers: there is no number to split off.
        details.ulica = street;
    }
}

void WebGet::getIBAN()
{
    constexpr const char* tag = "WebGet::getIBAN";
    MostrelLog::write (tag, "inside");
    // Must be set before setData below, or the account links would be read as detail cells and
    // overwrite the company's fields.
    ibanMode = true;

    // The number comes from the site's page; encoded it stays one parameter
    // whatever it holds (a number's digits are unchanged).
    const auto address = getBaseUrl() + accountPage + encodeParameter (details.maticna);
    MostrelLog::write (tag, "getIBAN url=" + address);
    get (address);
    setData (accountLinks);
    MostrelLog::write (tag, "exit");
}

void WebGet::read_xpath_nodes_iban (xmlNodeSetPtr nodes)
{
    constexpr const char* tag = "WebGet::read_xpath_nodes_iban";
    MostrelLog::write (tag, "inside");
    // A company without listed accounts is a valid result, so unlike the detail reader this one
    // does not throw.
    if (nodes == nullptr || nodes->nodeNr <= 0)
        return;

    for (int i = nodes->nodeNr; --i >= 0;)
        details.ibani.add (cleanIBAN (getNodeText (nodes->nodeTab[i])));
    MostrelLog::write (tag, "exit");
}
