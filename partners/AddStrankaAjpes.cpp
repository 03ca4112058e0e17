// AddStranka: filling the form from the business register.
#include "AddStranka.h"

#include "ui/windows/WindowCommand.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "records/AjpesLookup.h"
#include "records/PregledBazeAjpes.h"
#include "ui/windows/MostrelWindow.h"

// Searches the register with what the form's fields hold at the moment and, on hits, opens a
// browser of them as childWindow. The choice comes back later through changeListenerCallback,
// which hands it to takeCompany; no field is changed here. The result is true whether or not the
// search found anything.
bool AddStranka::ajpesAction()
{
    constexpr const char* tag = "AddStranka::ajpesAction";

    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("OK"), WindowCommand::ok, true, false);

    PrsSearchQuery query;
    query.naziv = value ("ime").toString();
    query.maticna = value ("maticna").toString();
    query.davcna = value ("davcna").toString();
    query.ulica = value ("ulica").toString();
    // The query takes the house number as one text while the form keeps two: "12" and "a" are
    // searched as "12a".
    query.h_st = value ("hisnast").toString() + value ("hisnastdod").toString();
    query.naselje = value ("naselje").toString();
    query.posta = value ("postnast").toString();

    juce::String error;
    if (auto* lookup = AjpesLookup::getInstalled())
    {
        try
        {
            auto hits = lookup->findCompanies (query);
            // A null result, one without DATA and a DATA without an ITEM all count as no hits.
            // rows points into hits, so it is examined before the tree is moved into the browser.
            auto* rows = hits != nullptr ? hits->getChildByName ("DATA") : nullptr;
            if (rows == nullptr || rows->getChildByName ("ITEM") == nullptr)
                error = TRANS ("ajpes ni zadetkov");
            else
                childWindow = MostrelWindow::launchNormal (TRANS ("strankaajpes1"),
                                                           std::make_unique<PregledBazeAjpes> (std::move (hits)),
                                                           opener.getComponent(), this);
        }
        catch (const myexceptions::myException& e)
        {
            MostrelLog::write (tag, juce::String ("ERROR: ") + e.what());
            error = myexceptions::myException::translateMessage (e.what()).trim();
        }
    }

    closeWindow = false;
    if (childWindow == nullptr)
        showMessage (2, TRANS ("Napaka"), error, this);
    return true;
}

void AddStranka::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "AddStranka::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    auto* child = childWindow.get();
    // Only the browser of hits is handled below; reports of other sources go on to the base class.
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
    {
        MostrelWindowSetup::changeListenerCallback (source);
        MostrelLog::write (tag, "done");
        return;
    }

    switch (child->getExitValue())
    {
        case WindowCommand::ok:
        {
            MostrelLog::write (tag, "iscem maticno");
            // The row belongs to the child's browser, so it is read and used before childWindow is
            // reset. Without a selected row, or with an empty ajpesid, the child goes and the form
            // keeps its values.
            auto* hits = dynamic_cast<PregledBaze*> (child->getWindowAction());
            if (auto* row = hits != nullptr ? hits->getSelectedRow() : nullptr)
            {
                const auto ajpesId = row->getStringAttribute ("ajpesid");
                MostrelLog::writeFormatted (tag, "ajpesid:%s", ajpesId.toRawUTF8());
                if (ajpesId.isNotEmpty())
                    takeCompany (ajpesId);
            }
            childWindow = nullptr;
            break;
        }
        case WindowCommand::close:
            childWindow = nullptr;
            break;
        default:
            break;
    }
    MostrelLog::write (tag, "done");
}

// Fetches the whole company first and writes the fields only afterwards, so a failed fetch leaves
// the form as it was. On success every field below is overwritten, also by an empty text.
void AddStranka::takeCompany (const juce::String& ajpesId)
{
    auto* lookup = AjpesLookup::getInstalled();
    if (lookup == nullptr)
        return;

    PrsDataDetails d;
    try
    {
        d = lookup->getCompany (ajpesId);
    }
    catch (const myexceptions::myException& e)
    {
        MostrelLog::writeFormatted ("AddStranka::changeListenerCallback", "Trying ajpes:%s", e.what());
        return;
    }

    // Line breaks are dropped without a space in their place: "A\r\nB" becomes "AB".
    auto set = [this] (const char* attribute, const juce::String& text)
    { value (attribute) = text.removeCharacters ("\r\n"); };

    set ("dolgoime", d.dolgoime);
    // A short name containing "ni vpisa" is not taken as a name; the long one stands in for it.
    set ("ime", d.ime.contains ("ni vpisa") ? d.dolgoime : d.ime);
    set ("naselje", d.naselje);
    set ("ulica", d.ulica);
    set ("hisnast", d.hisnast);
    set ("hisnastdod", d.hisnastdod);
    set ("postnast", d.postnast);
    set ("postaime", d.postaime);
    set ("davcna", d.davcna);
    set ("maticna", d.maticna);
    // A flag, not a text: true when anything but line breaks is left of the prefix.
    value ("tipdavka") = d.ddvpredpona.removeCharacters ("\r\n").isNotEmpty();

    if (ibanButton != nullptr)
        ibanButton->dodajIBAN (d.ibani);
}
