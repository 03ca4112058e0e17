/*
 * Builds the head of a document, either from its stored row or from settings and the clock for a
 * new one, shows it in the bound values and fields, and decides what can be edited. Data runs
 * through reloadRacun: the row is read into `head`, a document not opened as stored gets a fresh
 * identity over it, and the values, partners and lines are filled from the result. Everything here
 * works on the shared `head`, so the order of the steps matters: numbers depend on the year and
 * cash register already being set. updateKupec works in both directions, from the head to the
 * partners when loading and from the partners to the head after a choice.
 */
#include "Racun.h"

#include "NacinDostave.h"
#include "NacinPlacila.h"
#include "PregledBazePostavka.h"

#include "invoices/InvoiceSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/values/NumberFormat.h"
#include "data/settings/SettingsStore.h"
#include "partners/PregledBazeStranka.h"
#include "partners/StrankaValButton.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    /** Below this status a document is still editable. */
    constexpr int firstIssuingStatus = 20;

    // Lies below firstIssuingStatus, so reloadRacun treats a fresh document as a draft and leaves
    // it editable.
    constexpr int newDocumentStatus = 10;

    /** The delivery note, whose recipient is never the buyer by default. */
    constexpr int deliveryNoteType = 6;

    // The 64-bit type keeps the product with a number of days in 64 bits: 25 days are
    // 2,160,000,000 ms, more than a 32-bit int can hold (2,147,483,647).
    constexpr juce::int64 millisecondsPerDay = 86400000;

    void setDate (CalendarButtonPropertyComponent* field, const juce::String& text)
    {
        // A field that does not exist is skipped, so loading and switching modes need no checks of
        // their own.
        if (field != nullptr)
            setCalendarDate (*field, text);
    }

    void enable (juce::Component* field, bool enabled)
    {
        if (field != nullptr)
            field->setEnabled (enabled);
    }
} // namespace

// Sets rowRead only when a row was found, and callers must test it, because the three outcomes
// leave different heads. An id below 1 gives a blank head, a failed query leaves the previous head
// untouched, and a query without rows changes only the id and keeps the other previous fields.
void Racun::readHead (int id, bool& rowRead)
{
    rowRead = false;
    if (id < 1)
    {
        head = {};
        head.id = 0;
        head.metoda = metoda_obracuna;
        return;
    }

    const auto tree = selectRacun (id);
    if (tree == nullptr)
        return; // the data layer logged why; the head stays as it was

    // Each row replaces the whole head, so the last one would win if the query returned several.
    if (auto* data = tree->getChildByName ("DATA"))
        for (auto* row : data->getChildWithTagNameIterator ("ITEM"))
        {
            head = racun::fromXml (*row);
            rowRead = true;
        }

    head.id = id;
    storedStatus = head.status;
    if (rowRead)
        SettingsStore::current().setValue (InvoiceSettingKeys::racunId, id);
    if (m_terjatevobveznost == 0)
        jeTerjatevObveznost (head);
}

// Replaces only the identity, dates, status and payment data of the head. Partners, discount and
// text stay as readHead left them, which is how a document made from another one takes them over.
void Racun::prepareNewDocument()
{
    auto& settings = SettingsStore::current();
    // One reading of the clock for the year and the dates: a document prepared
    // as the year turns is numbered in the year it is dated.
    const auto prepared = juce::Time::getCurrentTime();
    // Clears the id of the source document, so the caller must have kept it before this point.
    head.id = 0;
    head.tip = mode;
    head.glavna = 0;
    head.leto = prepared.getYear();
    head.blagajnaid = settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0);
    head.blagajna = settings.getValue (InvoiceSettingKeys::blagajna);
    head.fubprem = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    head.oznakapp = settings.getValue (InvoiceSettingKeys::oznakapp);
    // The number is searched within the year, `fubprem` and `blagajnaid` of the head, so those are
    // set above. The label is built from the number and has to follow: "A", "1" and number 15 give
    // "A-1-15".
    head.zaporedna = getNextZaporedna (head.tip, tableitems.get());
    head.sklic = {};
    head.kopija = 0;
    head.datum = head.datumopravila = head.datumvalute = prepared.formatted ("%Y-%m-%d %H:%M:%S");
    head.oznaka = getOznaka (head, true);
    head.dobavnica = getDobavnica (head);
    head.narocilnica = {};
    head.status = newDocumentStatus;
    head.placanavrednost = {};
    head.datumplacila = head.seznamplacil = head.opombaplacila = {};
    head.avtor = settings.getIntValue (PartnerSettingKeys::uporabnikId, 0);
    head.metoda = metoda_obracuna;
}

void Racun::reloadRacun (int id)
{
    static constexpr const char* tag = "Racun::reloadRacun";
    MostrelLog::writeFormatted (tag, "nalagamo racun id %d", id);

    bool rowRead = false;
    readHead (id, rowRead);

    // Only a stored document must have a row. The other modes go on without one and start from a
    // blank or copied head.
    const bool storedDocument = mode == storedDocumentMode;
    if (storedDocument && (id < 1 || !rowRead))
    {
        showMessage (2, TRANS ("Racun"), TRANS ("Cannot retrieve invnum from database!"), this);
        MostrelLog::writeFormatted (tag, "Racun id je %d", id);

        // A document deleted on another workstation must not open as an empty
        // editable one over its id: saving it would report success and write nothing.
        if (id >= 1)
            setEditInsert (false);
        return;
    }

    // Taken before prepareNewDocument sets the id to 0; the lines are copied from this id further
    // down.
    sourceId = head.id;
    if (!storedDocument)
        prepareNewDocument();

    letoValue = head.leto;

    // A draft does not hold its number, because getNextZaporedna counts only documents from status
    // 20 up. If a draft was saved as 15 and another document was issued as 15 meanwhile, the
    // maximum is now 15 and the draft reopens as 16. The label again follows the number it
    // contains.
    if (head.status < firstIssuingStatus)
    {
        head.zaporedna = getNextZaporedna (head.tip, tableitems.get());
        head.dobavnica = getDobavnica (head);
        head.oznaka = getOznaka (head, true);
        head.metoda = metoda_obracuna;
    }

    zaporednaValue = head.zaporedna;
    tipValue = head.tip;
    oznakaValue = head.oznaka;
    sklicValue = head.sklic;
    dobavnicaValue = head.dobavnica;
    narocilnicaValue = head.narocilnica;

    setDate (datumField, head.datum);
    setDate (datumopravilaField, head.datumopravila);
    setDate (datumvaluteField, head.datumvalute);
    setDate (datumprejetoField, head.datumprejeto);

    // The partner reads replace the grid's rows, so the lines come after them.
    updateKupec (tableitems.get());

    MostrelLog::write (tag, "-----------------NALOZIMO NACIN PLACILA:" + juce::String (head.nacinplacila));
    nacinplacilaValue = head.nacinplacila;
    nacindostaveValue = head.nacindostave;
    besedilo = head.besedilo;
    popustValue = head.popust.toDisplayString2();
    statusValue = head.status;
    placanavrednostValue = head.placanavrednost.toDisplayString2();
    datumplacilaValue = head.datumplacila;
    seznamplacilValue = head.seznamplacil;
    opombaplacilaValue = head.opombaplacila;

    if (tableitems != nullptr)
    {
        if (storedDocument)
            tableitems->reloadPostavke();
        else
            tableitems->prenesiPostavke (sourceId);
    }

    resized();
    // A new document always opens for editing. A stored one stays editable only if editing was
    // already on and its status is below 20, so status 10 qualifies and 20 does not.
    setEditInsert (!storedDocument || (editing && head.status < firstIssuingStatus));
    updateTitleFlag = true;
    rememberUserContent();
}

// Applies the mode to the grid, the fields and the toolbox on each call, even when the mode stays
// the same, since the document or its type may have changed. Only the layout and repaint at the
// end depend on a real change.
void Racun::setEditInsert (bool edit)
{
    static constexpr const char* tag = "Racun::setEditInsert";
    MostrelLog::write (tag, edit ? "edit enabled" : "edit NOT enabled");

    if (tableitems != nullptr)
        tableitems->setEditMode (edit ? 1 : 0);

    // The type of a stored document is fixed; it can be chosen only while the document is new.
    enable (tipField.getComponent(), mode != storedDocumentMode && edit);

    juce::Component* const editable[] = {letoField.getComponent(),        zaporednaField.getComponent(),
                                         datumField.getComponent(),       datumopravilaField.getComponent(),
                                         datumvaluteField.getComponent(), datumprejetoField.getComponent(),
                                         kupecField.getComponent(),       nacindostaveField.getComponent(),
                                         prejemnikField.getComponent(),   nacinplacilaField.getComponent(),
                                         dobavnicaField.getComponent(),   narocilnicaField.getComponent(),
                                         popustField.getComponent(),      izjava.getComponent()};
    for (auto* field : editable)
        enable (field, edit);

    // The payment dialog books payments; the head shows them, and Save never
    // writes what would be typed here.
    for (auto* field :
         {statusField.getComponent(), placanavrednostField.getComponent(), datumplacilaField.getComponent(),
          seznamplacilField.getComponent(), opombaplacilaField.getComponent()})
        enable (field, false);

    // These two are only ever switched off here. When editing is on, their state is left as it
    // was.
    if (!edit)
    {
        enable (oznakaField.getComponent(), false);
        enable (sklicField.getComponent(), false);
    }

    // `toolboxCommands` runs parallel to `toolboxButtons`: the same index must mean the same
    // button. Buttons show while editing, except the correction and the cancellation, which need a
    // document that is not being edited.
    for (int i = 0; i < toolboxButtons.size(); ++i)
    {
        auto* button = toolboxButtons[i];
        bool shown = edit;
        switch (toolboxCommands[i])
        {
            case commandCorrectInvoice:
                shown = !edit;
                break;
            case commandCancelInvoice:
                MostrelLog::write (tag, "XXXXXXXXXXXXXXXXXXX RTIP:" + juce::String (mode));
                shown = (head.tip == 0 || mode == 2) && !edit;
                break;
            default:
                break;
        }
        button->setEnabled (shown);
        button->setVisible (shown);
    }

    // Compared before `editing` is overwritten, otherwise a change could never be seen.
    const bool changed = editing != edit;
    editing = edit;
    if (changed)
    {
        resized();
        repaint();
    }
}

// Both partners are read back from the listener's slots, 1 for the buyer and 2 for the recipient,
// whichever was just set. The null connection makes updateKupec carry the choice into the head.
void Racun::setStrankaIDN (const stranka& partner, int which)
{
    StrankaListener::setStrankaIDN (partner, which);
    kupec = getStranka (1);
    prejemnik = getStranka (2);
    updateKupec (nullptr);
}

void Racun::updateKupec (MySQLtoXml* connection)
{
    if (connection != nullptr)
    {
        auto* data = dynamic_cast<SQLtoXml*> (connection);
        if (head.kupecracun > 0)
        {
            kupec = PregledBazeStranka::getStrankaDetails (data, head.kupecracun);
            if (kupecField != nullptr)
                kupecField->setStranka (kupec);
        }
        if (head.kupecdostava > 0)
        {
            // The buyer was read just above, so a recipient with the same id reuses it instead of
            // querying again.
            prejemnik = head.kupecdostava == head.kupecracun
                            ? kupec
                            : PregledBazeStranka::getStrankaDetails (data, head.kupecdostava);
            if (prejemnikField != nullptr)
                prejemnikField->setStranka (prejemnik);
        }
        // Returning here keeps the stored discount and due date of a loaded document; the
        // partner's defaults below apply only to a fresh choice.
        return;
    }

    if (kupec.id > 0)
    {
        head.kupecracun = kupec.id;
        if (head.tip >= 0 && head.tip <= 2)
        {
            // Mode 1, also the default, puts the buyer's discount on the whole document; any other
            // mode hands it to the lines.
            if (SettingsStore::current().getIntValue (InvoiceSettingKeys::racunPopustMode, 1) == 1)
                popustValue = formatNumber2 (kupec.popust);
            else if (tableitems != nullptr)
                tableitems->nastaviPopust (kupec.popust);
        }

        // A `datumopravila` of 1 March and a term of 30 days give 31 March as `datumvalute`.
        if (datumopravilaField != nullptr && datumvaluteField != nullptr)
            datumvaluteField->setDateTime (datumopravilaField->getTime()
                                           + juce::RelativeTime::milliseconds (kupec.rokplacila * millisecondsPerDay));

        urediDDV();
    }

    // A recipient chosen explicitly wins and ends the method, so the buyer does not replace it
    // below.
    if (prejemnik.id > 0)
    {
        head.kupecdostava = prejemnik.id;
        return;
    }

    if (kupec.id > 0 && head.tip != deliveryNoteType)
    {
        head.kupecdostava = kupec.id;
        if (prejemnikField != nullptr)
            prejemnikField->setStranka (kupec);
    }
}
