/*
 * Loads the browser's rows and describes their columns. reload checks the premises and the
 * register, takes a snapshot of the filter panel, lets it build the WHERE text, and puts that into
 * getListQuery before running the query and showing the rows. The column aliases of the query and
 * the names in getLayout must match, letter case included. Totals are not part of reload:
 * updateTableContent brings them and the table up to date, and the caller runs it afterwards.
 */
#include "PregledBazeRacun.h"

#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "records/preveriBlagajnoInProstor.h"
#include "invoices/DocumentAmounts.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

// The lookup tables are joined with LEFT JOIN, so a document without, say, a delivery address or a
// payment method still gets its row. The country is joined through s1, the buyer, so the country
// filter follows the buyer and not the delivery address.
juce::String PregledBazeRacun::getListQuery (const juce::String& where)
{
    static const juce::String from =
        "racun AS r LEFT JOIN blagajna AS b ON b.id=r.blagajna LEFT JOIN stranka AS s3 ON s3.id=r.avtor LEFT JOIN "
        "stranka AS s1 ON s1.id=r.kupecracun LEFT JOIN stranka AS s2 ON s2.id=r.kupecdostava LEFT JOIN nacindostave "
        "AS nd ON nd.id=r.nacindostave LEFT JOIN nacinplacila AS np ON np.id=r.nacinplacila LEFT JOIN fubprem AS pp ON "
        "pp.id=r.fubprem LEFT JOIN drzava ON drzava.id=s1.drzava";
    static const juce::String columns =
        "SELECT r.id AS id,r.glavna AS glavna,r.tip AS tip,r.avtor AS avtor,r.kupecracun AS kupecracun,"
        "r.nacinplacila AS nacinplacila,r.kupecdostava AS kupecdostava,r.nacindostave AS nacindostave,"
        "r.besedilo AS besedilo,r.status AS status,pp.oznakapp AS oznakapp,b.oznaka AS Blagajna,r.leto AS Leto,"
        "r.zaporedna AS Zaporedna,r.oznaka AS oznaka,r.dobavnica AS Dobavnica,r.narocilnica AS narocilnica,"
        "r.datum AS Datum,r.datumopravila AS DatumOpr,r.datumvalute AS Rok,r.datumprejeto AS datumprejeto,"
        "s3.ime AS Avtor,s1.ime AS Kupec,s2.ime AS Naslov,nd.oznaka AS Dostava,np.oznaka AS Placilo,"
        "r.popust AS Popust,a.ddv AS DDV,a.znesek AS Znesek,a.skupaj AS Skupaj,r.placanavrednost AS Placano,"
        "r.datumplacila AS DatumPlacila,r.sklic AS sklic,r.kopija AS kopija,drzava.id AS drzavaid,"
        "drzava.eu AS drzavaeu,DATEDIFF(CURDATE(),r.datumvalute) AS dnicezrok,"
        "IF(r.tip=0 OR r.tip=2,r.datumopravila,r.datumprejeto) AS datumddv FROM ";
    // The same where text is used twice, in the amounts table and at the end of the outer query.
    // It is handed over together with from because its conditions use the aliases defined there.
    return columns + from + " LEFT JOIN " + DocumentAmounts::getAmountsTable (from, where) + " AS a ON a.racun=r.id"
           + where;
}

const ColumnSpec& PregledBazeRacun::getLayout (bool issued)
{
    // Some names differ only in their first letter: avtor is the hidden id, Avtor the shown name
    // taken from s3.
    static const std::vector<const char*> hidden{
        "glavna",   "tip",    "avtor",    "kupecracun", "nacinplacila", "kupecdostava", "nacindostave",
        "besedilo", "status", "drzavaid", "drzavaeu",   "dnicezrok",    "datumddv"};
    static const std::vector<const char*> shown{"id",      "oznakapp",     "Blagajna",     "Leto",  "Zaporedna",
                                                "oznaka",  "Dobavnica",    "narocilnica",  "Datum", "DatumOpr",
                                                "Rok",     "datumprejeto", "Avtor",        "Kupec", "Naslov",
                                                "Dostava", "Placilo",      "Popust",       "DDV",   "Znesek",
                                                "Skupaj",  "Placano",      "DatumPlacila", "sklic", "kopija"};
    // Codes and widths pair with shown by position, 25 entries each: Popust, the 18th, has code 16
    // and width 5. A column added or moved in shown needs the same change in both lists.
    static const std::vector<int> codes{20, 2, 2, 20, 20, 2,  2,  2,  22, 22, 22, 22, 6,
                                        6,  6, 2, 2,  16, 11, 11, 11, 11, 22, 2,  20};
    static const std::vector<int> widths{3,  5,  5,  5,  5, 15, 10, 10, 15, 15, 15, 15, 15,
                                         15, 15, 10, 10, 5, 15, 15, 15, 15, 15, 10, 5};
    // The two layouts differ only in their prefix. Being static, they are built once, and the
    // returned reference stays valid.
    static const ColumnSpec izdani ("izdaniracuni_", hidden, shown, codes, widths);
    static const ColumnSpec prejeti ("prejetiracuni_", hidden, shown, codes, widths);
    return issued ? izdani : prejeti;
}

//==============================================================================
PregledBazeRacunFilter PregledBazeRacun::getFilterSnapshot() const
{
    PregledBazeRacunFilter f;
    f.tip = filter.tip;
    f.leto = filter.leto;
    f.oznaka = filter.oznaka;

    f.useDates = filterPanel.isSectionOpen (sectionDates);
    if (f.useDates && startCalendar != nullptr && endCalendar != nullptr)
    {
        f.startDate = startCalendar->getDateTime();
        f.endDate = endCalendar->getDateTime();
    }

    // Country, partner and overdue values are copied even while their section is closed; the flag
    // alone keeps them out of the conditions.
    f.useCountry = filterPanel.isSectionOpen (sectionCountry);
    f.drzava = drzavaValue.getValue();
    f.trg = trgValue.getValue();

    f.usePartner = filterPanel.isSectionOpen (sectionPartner);
    f.partnerId = partner.id;

    f.useDue = filterPanel.isSectionOpen (sectionDue);
    f.dniZamude = dniZamudeValue.toString();
    return f;
}

void PregledBazeRacun::reload()
{
    constexpr const char* tag = "PregledBazeRacun::reload";
    auto& settings = SettingsStore::current();
    const int premises = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    const int cashRegister = settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0);
    // Without a valid register and premises nothing is touched: the filters and the rows already
    // loaded stay as they are.
    if (!preveriBlagajnoInProstor (cashRegister, premises, this, this))
    {
        MostrelLog::write (tag, "WARNING: ni dolocenega poslovnega prostora ali blagajne");
        return;
    }

    // The WHERE text comes from this copy, so clearing the year below cannot change the query
    // being built.
    const auto snapshot = getFilterSnapshot();
    if (snapshot.useDates)
    {
        MostrelLog::write (tag, "using calendars");
        // The dates replace the year; the emptied field then finds leto already
        // -1 and does not reload a second time.
        filter.leto = -1;
        letoValue = juce::String();
    }
    else if (snapshot.leto != -1)
    {
        MostrelLog::write (tag, "NOT using calendars");
    }

    const auto where = snapshot.getWhere();
    // No condition means no query, and the previous rows stay. Going on with an empty text would
    // ask for the whole document table.
    if (where.isEmpty())
        return;

    sqlQuery (getListQuery (where));
    showRows();
}

void PregledBazeRacun::updateTableContent()
{
    // The totals are worked out before the repaint, so that they are drawn together with the new
    // rows.
    recalculateTotal();
    table.updateContent();
    repaint();
}
