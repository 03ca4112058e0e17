/*
 * Reads document heads from the database and handles the start and end of a document window.
 * selectRacun and jeTerjatevObveznost work through the line grid's connection, though selectRacun
 * opens its own when there is no grid; getRacunDetails needs no window at all. Closing and
 * destruction both go through repostOnClose, so a correction left open is dealt with either way.
 * The last functions choose the delivery-note number and its title line.
 */
#include "Racun.h"

#include "DocumentAmounts.h"
#include "PregledBazePostavka.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "data/settings/SettingValue.h"
#include "data/settings/SettingsStore.h"
#include "invoices/InvoiceSettingKeys.h"
#include "ui/forms/MostrelPropertyPanel.h"

const juce::String& Racun::documentQuery()
{
    // Put together once, at the first call, because the expression for the total is joined in at
    // run time. The left joins keep a document whose register, premises or payment method has no
    // row. The closing space lets a condition follow directly.
    static const juce::String text =
        "SELECT r.id AS id,r.glavna AS glavna,r.leto AS leto,r.zaporedna AS zaporedna,r.tip AS tip,r.blagajna AS "
        "blagajnaid,b.oznaka AS blagajna,r.oznaka AS oznaka,r.dobavnica AS dobavnica,r.narocilnica AS "
        "narocilnica,r.datum AS datum,r.datumopravila AS datumopravila,r.datumvalute AS datumvalute,r.datumprejeto AS "
        "datumprejeto,r.avtor AS avtor,r.kupecracun AS kupecracun,np.furs AS nacinplacilafurs,r.nacinplacila AS "
        "nacinplacila,r.kupecdostava AS kupecdostava,r.nacindostave AS nacindostave,r.popust AS popust,r.besedilo AS "
        "besedilo,r.status AS status,r.placanavrednost AS placanavrednost,r.datumplacila AS "
        "datumplacila,r.seznamplacil "
        "AS seznamplacil,r.opombaplacila AS opombaplacila,"
        + DocumentAmounts::getTotalExpression (DocumentAmounts::UnknownMethod::asMethod0)
        + " AS skupaj, r.fubprem AS fubprem,pp.oznakapp AS oznakapp, r.sklic AS sklic, r.metoda AS metoda, r.kopija AS "
          "kopija FROM racun AS r"
          " LEFT JOIN blagajna AS b ON b.id=r.blagajna LEFT JOIN fubprem AS pp ON pp.id=r.fubprem LEFT JOIN "
          "nacinplacila AS np ON np.id=r.nacinplacila ";
    return text;
}

const char* const Racun::headQuery =
    "SELECT r.tip AS tip,r.leto AS leto,pp.oznakapp AS oznakapp,b.oznaka AS blagajna,r.zaporedna AS zaporedna, "
    "r.oznaka AS oznaka FROM racun AS r LEFT JOIN fubprem AS pp ON pp.id=r.fubprem LEFT JOIN blagajna AS b ON "
    "b.id=r.blagajna WHERE r.id=";

namespace
{
    const char* const journalOperationQuery =
        "SELECT g.opravilo FROM racun AS r LEFT JOIN glavna AS g ON g.id=r.glavna WHERE r.id=";

    /** The journal operation of a claim or liability. */
    constexpr int claimOperation = 33;
} // namespace

// A stored document (mode 14) starts with the claim memo at 0, so jeTerjatevObveznost asks the
// database; any other mode, such as 2, starts at 1 and is answered without a query.
Racun::Racun (int windowMode)
    : StrankaListener (2), mode (windowMode), m_terjatevobveznost (windowMode == storedDocumentMode ? 0 : 1),
      metoda_obracuna (DocumentAmounts::getMetodaObracuna())
{
    kupec.id = 0;
    prejemnik.id = 0;
    setSize (800, 800);
    MostrelLog::write ("Racun::Racun", "exiting");
}

Racun::~Racun()
{
    // A window destroyed without being closed still gives an open correction its stock back.
    repostOnClose();
    qrCode.reset();
    // The grid holds the window's database connection, so it may go only after the stock has been
    // dealt with above.
    tableitems.reset();
    MostrelLog::write ("Racun::~Racun", "in the destructor of Racun");
    // The toolbox refers to the list of buttons, so the viewport lets go of it before the list is
    // emptied.
    toolboxViewport.setViewedComponent (nullptr);
    toolboxButtons.clear();
    // Members are destroyed in reverse order of declaration; without this loop the field values
    // would go before the panels whose fields show them.
    for (auto* panel :
         {&statusPanel, &paymentNotesPanel, &totalsPanel, &notesPanel, &headPanel, &orderPanel, &buyerPanel})
        panel->reset();
}

std::unique_ptr<juce::XmlElement> Racun::selectRacun (int racunId)
{
    const auto sql = documentQuery() + " WHERE r.id=" + juce::String (racunId);
    if (tableitems != nullptr)
        return tableitems->sqlFetch (sql);

    SQLtoXml own;
    return own.sqlFetch (sql);
}

bool Racun::jeTerjatevObveznost (const racun& document)
{
    static constexpr const char* tag = "Racun::jeTerjatevObveznost";
    const juce::String notDecided (juce::CharPointer_UTF8 ("ERROR: m_terjatevobveznost ni dolo\xc4\x8d"
                                                           "ena"));
    MostrelLog::write (tag, "inside - m_terjatevobveznost:" + juce::String (m_terjatevobveznost)
                                + " id:" + juce::String (document.id));
    // The memo belongs to the window, not to the document passed in: once it is 1 or 2 the id is
    // not looked at.
    switch (m_terjatevobveznost)
    {
        case 2:
            return true;
        case 1:
            return false;
        case 0:
            break;
        default:
            MostrelLog::write (tag, notDecided + ":" + juce::String (m_terjatevobveznost));
            return false;
    }

    // The refusals below leave the memo at 0, so a later call, made once the document has an id
    // and the window a grid, can still decide.
    if (document.id <= 0)
    {
        MostrelLog::write (tag, notDecided + " in id racuna je " + juce::String (document.id));
        return false;
    }
    if (tableitems == nullptr)
    {
        MostrelLog::write (tag, "ERROR: ni tableitems za sqlquery");
        return false;
    }

    const int opravilo = tableitems->sqlQueryOneInt (journalOperationQuery + juce::String (document.id));
    MostrelLog::writeFormatted (tag, "opravilo:%d", opravilo);
    // Operation 33 stores 2 and answers true; any other number stores 1 and answers false.
    m_terjatevobveznost = opravilo == claimOperation ? 2 : 1;
    return m_terjatevobveznost == 2;
}

void Racun::prepareToClose()
{
    repostOnClose();

    // The values come from the head, so an edit that was not taken into the document is not
    // remembered.
    auto& settings = SettingsStore::current();
    settings.setValue (InvoiceSettingKeys::racunTip, head.tip);
    settings.setValue (InvoiceSettingKeys::racunNacinplacila, head.nacinplacila);
    settings.setValue (InvoiceSettingKeys::racunNacindostave, head.nacindostave);
    settings.setValue (InvoiceSettingKeys::racunZaporedna, head.zaporedna);
}

racun Racun::getRacunDetails (int racunId)
{
    racun details;
    SQLtoXml own;
    own.sqlQuery (headQuery + juce::String (racunId));
    // The loop doubles as the test for a missing row: with none it does not run and the details
    // keep their defaults. A column without a value gives 0 or an empty text.
    for (auto* row : own.getRows())
    {
        details.tip = row->getStringAttribute ("tip").getIntValue();
        details.leto = row->getStringAttribute ("leto").getIntValue();
        details.zaporedna = row->getStringAttribute ("zaporedna").getIntValue();
        details.oznakapp = row->getStringAttribute ("oznakapp");
        details.blagajna = row->getStringAttribute ("blagajna");
        details.oznaka = row->getStringAttribute ("oznaka");
    }
    return details;
}

juce::String Racun::getDobavnica (racun document)
{
    // In mode 1 the number typed into the head is ignored: premises PP1, register B2 and sequence
    // number 15 give "PP1-B2-15".
    if (SettingValue (InvoiceSettingKeys::racunDobavnicaMode).loadInt() == 1)
        return getOznaka (document, true);
    return document.dobavnica;
}

juce::String Racun::getDobavnicaNaslov (racun document)
{
    // Shows the number the head holds whatever the setting says, so the result of getDobavnica
    // must be in the head before this is printed.
    return TRANS ("Dobavnica") + ": " + document.dobavnica;
}
