/*
 * Lists the partners that match a kind mask and drives their editing and deactivation. The mask
 * ends the shared partner query, and the base browser is built on that text. Edit and Insert both
 * go through openForm, which launches a window that reports back to changeListenerCallback; after
 * a save the list loads again there with the stored partner selected. Static helpers, usable
 * without a browser, read one partner, build the tax number a form stores and choose a window
 * title.
 */
#include "PregledBazeStranka.h"

#include "partners/PartnerSettingKeys.h"
#include "ui/windows/WindowCommand.h"

#include "EditStranka.h"

#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/windows/MostrelWindow.h"

namespace
{
    constexpr int strankaImeColumn = 2;

    // The shown columns that wait in the header's column menu at open: all but
    // ime, naslov, posta and davcna.
    constexpr int columnsHiddenAtOpen[] = {3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26};

    // Position n belongs to bit n of the kind mask, so the order must stay. NEEDS_TRANS only marks
    // the keys; getStrankaTitle translates them when it is called.
    const char* const kindTitles[] = {NEEDS_TRANS ("tipstranke0"), NEEDS_TRANS ("tipstranke1"),
                                      NEEDS_TRANS ("tipstranke2"), NEEDS_TRANS ("tipstranke3"),
                                      NEEDS_TRANS ("tipstranke4")};

    juce::String strankaQuery (int kindMask)
    {
        // partnerQuery() must end just where the mask number goes; getStrankaDetails relies on the
        // same ending.
        return CompanyRecord::partnerQuery() + juce::String (kindMask);
    }
} // namespace

const ColumnSpec& PregledBazeStranka::getLayout()
{
    static const ColumnSpec layout (
        "stranka_",
        {"id", "ulica", "hisnast", "hisnastdod", "naselje", "postnast", "postaime", "drzava", "tipdavka", "tipstranke",
         "active", "DrzavaDolgo", "DrzavaEU", "ibanid", "swift"},
        {"ime", "dolgoime", "naslov", "posta", "Drzava", "telefon", "telefon2", "mobi", "faks", "web", "email",
         "rokplacila", "popust", "davcna", "maticna", "IBAN", "kmgmid", "gln"},
        {6, 6, 6, 6, 2, 2, 2, 2, 2, 2, 2, 20, 16, 2, 2, 3, 2, 2},
        {5, 5, 5, 5, 1, 5, 5, 5, 5, 5, 5, 2, 3, 5, 5, 5, 5, 5});
    return layout;
}

// The query is built from the parameter because the base is constructed before kindMask is set.
PregledBazeStranka::PregledBazeStranka (int mask, bool editing)
    : FormEditedBrowser (strankaQuery (mask), editing ? 1 : 0, getLayout()), kindMask (mask)
{
    auto& header = table.getHeader();
    header.setSortColumnId (strankaImeColumn, true);
    // Hides 14 of the 18 shown columns; the list skips 22, which is davcna.
    for (int id : columnsHiddenAtOpen)
        header.setColumnVisible (id, false);
    header.setStretchToFitActive (true);
    searchColumn = "ime";
}

PregledBazeStranka::~PregledBazeStranka() = default;

//==============================================================================
stranka PregledBazeStranka::getStrankaDetails (SQLtoXml* data, int id)
{
    if (data == nullptr || id <= 0)
        return {};

    // 31 sets all five kind bits, so a partner of any one of these kinds is found and only the id
    // narrows the search.
    data->sqlQueryDirect (CompanyRecord::partnerQuery() + "31 AND s.id=" + juce::String (id));
    if (auto* row = data->getRow (0))
        return stranka (*row);

    MostrelLog::writeFormatted ("PregledBazeStranka::getStrankaDetails", "WARNING: no stranka %d", id);
    return {};
}

juce::String PregledBazeStranka::popraviDavcno (const stranka& record)
{
    const auto t = record.davcna.removeCharacters ("\r\n").trim();
    if (t.isEmpty())
        return t;

    if (!record.tipdavka)
        return record.DrzavaEU ? stranka::stripVatPrefix (t) : t;

    if (!record.DrzavaEU)
        return t;

    const auto& code = record.Drzava;
    // Punctuation and a prefix already typed both drop out here: for SI, "SI 1234-5678" leaves
    // 12345678 and ends as SI12345678, so passing the result through again changes nothing.
    const auto digits = t.retainCharacters ("0123456789");
    if (code == "AT")
        return "ATU" + digits;
    if (code == "GR")
        return "EL" + digits;
    // These numbers may contain letters, which keeping only the digits would lose: for NL,
    // 123456789B01 becomes NL123456789B01, and a second pass leaves that alone.
    if (juce::StringArray ({"CY", "IE", "NL", "PL", "ES", "GB"}).contains (code))
        return t.startsWith (code) ? t : code + t;
    return code + digits;
}

juce::String PregledBazeStranka::getStrankaTitle (int mask)
{
    // The lowest set bit wins: mask 12 has bits 2 and 3, so the title is tipstranke2.
    for (int n = 0; n < 5; ++n)
        if ((mask & (1 << n)) != 0)
            return juce::translate (kindTitles[n]);
    return TRANS ("stranka");
}

//==============================================================================
void PregledBazeStranka::updateTableContent()
{
    MostrelLog::write ("PregledBazeStranka::updateTableContent", "updating table content");
    table.updateContent();
    repaint();
}

bool PregledBazeStranka::deleteAction()
{
    closeWindow = false;
    if (getSelectedRow() == nullptr)
    {
        setErrorMessage (TRANS ("ni izbrane stranke"));
        return false;
    }

    const int user = SettingsStore::current().getIntValue (PartnerSettingKeys::uporabnikId, 0);
    const int company = CompanyRecord::getPodjetje().id;
    const auto selection = table.getSelectedRows();
    // The whole selection is checked before the question is asked, so one protected partner
    // refuses the deletion and no row is touched.
    for (int i = 0; i < selection.size(); ++i)
    {
        if (auto* row = getRow (selection[i]))
        {
            const int id = row->getIntAttribute ("id", 0);
            if (id == user || id == company)
            {
                setErrorMessage (TRANS ("ne mores izbrisat firme"));
                return false;
            }
        }
    }

    // Answering no is not a failure, so no error message is set.
    if (!deleteActionAsk ("ime"))
        return true;

    if (saveDeleted ("id") < 0)
    {
        // The rows would look deleted while the database still lists them:
        // show what is stored and say why it did not change.
        MostrelLog::write ("PregledBazeStranka::deleteAction", "ERROR: the partners were not deactivated");
        reloadData();
        setErrorMessage (getLastError());
        return false;
    }
    updateTableContent();
    return true;
}

bool PregledBazeStranka::cancelAction()
{
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void PregledBazeStranka::openForm (bool editing)
{
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Ajpes"), WindowCommand::lookUpRegister, true, false);
    addButton (TRANS ("Save"), WindowCommand::ok, true, false);

    // The row may be null only for Insert, where AddStranka takes the pointer; the edit branch
    // dereferences it, so editAction checks the selection first.
    auto* row = getSelectedRow();
    std::unique_ptr<AddStranka> form;
    if (editing)
        form = std::make_unique<EditStranka> (*row, kindMask, this);
    else
        form = std::make_unique<AddStranka> (row, kindMask, this);

    auto* window = MostrelWindow::launchNormal (editing ? TRANS ("Uredi Stranko") : TRANS ("Dodaj Stranko"),
                                                std::move (form), this, this);
    (editing ? editWindow : addWindow) = window;
    childWindow = window;
}

bool PregledBazeStranka::editAction()
{
    closeWindow = false;
    if (getSelectedRow() == nullptr)
    {
        setErrorMessage (TRANS ("ni izbrane stranke"));
        return false;
    }
    openForm (true);
    return true;
}

bool PregledBazeStranka::insertAction()
{
    closeWindow = false;
    openForm (false);
    return true;
}

void PregledBazeStranka::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    constexpr const char* tag = "PregledBazeStranka::changeListenerCallback";
    MostrelLog::write (tag, "doing action");

    for (auto* remembered : {&addWindow, &editWindow})
    {
        auto* window = remembered->get();
        if (window == nullptr || source != static_cast<juce::ChangeBroadcaster*> (window))
            continue;

        // Any exit value but close counts as a save. The form is read before the window is
        // forgotten, since its record holds the id to select; EditStranka passes the cast too, and
        // without a form the id is 0.
        if (window->getExitValue() != WindowCommand::close)
        {
            auto* form = dynamic_cast<AddStranka*> (window->getWindowAction());
            reloadSelectingStored ("id", form != nullptr ? form->getStranka().id : 0);
        }

        *remembered = nullptr;
        childWindow = nullptr;
    }

    MostrelLog::write (tag, "done");
}
