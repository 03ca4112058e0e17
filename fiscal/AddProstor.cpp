/*
 * Fills the form of one business premises and lays out its rows. The constructor starts from one
 * of three states: blank with the company's tax number, a stored row to edit, or a copy of a
 * stored row that loses its id and registration. That id then decides whether the label can be
 * typed in. The form rows are built over the member values, and okAction hands the outcome of save
 * to closeWhenSaved.
 */
#include "AddProstor.h"

#include "records/CompanyRecord.h"
#include "records/stranka.h"
#include "data/system/MostrelLog.h"
#include "partners/ColumnWidths.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr const char* addProstorTag = "AddProstor::AddProstor";
    constexpr int prostorTextLimit = 200;
    // Given to the notes row as it is, while the other text rows pass their limit through
    // ColumnWidths.
    constexpr int notesLimit = 2000;

    // The server of the program's connections cuts a longer text without a
    // word: a row takes no more than its column holds.
    std::unique_ptr<MostrelTextPropertyComponent> prostorTextRow (juce::Value& value, const char* column,
                                                                  const char* caption)
    {
        // The caption arrives as a translation key and is translated here; callers must not
        // translate it first.
        return std::make_unique<MostrelTextPropertyComponent> (
            value, TRANS (caption), ColumnWidths::limit ("fubprem", column, prostorTextLimit), false);
    }
} // namespace

AddProstor::AddProstor (const juce::XmlElement* row, bool asNew)
{
    MostrelLog::write (addProstorTag, "AddProstor");

    // Pairs each text value with the attribute it is read from. Both branches below walk this
    // table, so a text added here is blanked for a new premises and loaded for a stored one.
    const std::pair<juce::Value*, const char*> texts[] = {
        {&oznakapp, "oznakapp"},
        {&kataster, "kataster"},
        {&stavba, "stavba"},
        {&delstavbe, "delstavbe"},
        {&ulica, "ulica"},
        {&hisna, "hisna"},
        {&hisnadodatno, "hisnadodatno"},
        {&obcina, "obcina"},
        {&mesto, "mesto"},
        {&postna, "postna"},
        {&opombe, "opombe"},
        {&taxnumber, "taxnumber"},
        {&tip, "tip"},
    };

    if (row == nullptr)
    {
        // Has to run before the defaults that follow, since taxnumber and tip are in the table too
        // and would be blanked again.
        for (auto& [value, name] : texts)
            *value = juce::String();
        taxnumber = stranka::stripVatPrefix (CompanyRecord::getPodjetje().facts.davcna);
        tip = "N";
        status = 0;
        // No message yet: row 1 of the journal is some other message.
        mesid = 0;
        prijava = false;
    }
    else
    {
        // An attribute the row does not have reads as an empty text.
        for (auto& [value, name] : texts)
            *value = row->getStringAttribute (name);
        status = row->getIntAttribute ("status", 0);
        mesid = row->getIntAttribute ("mesid", 0);
        prijava = row->getBoolAttribute ("prijava");
        // A row without an id reads as -1, the same as a new premises, and its label stays open
        // for typing.
        id = row->getIntAttribute ("id", -1);
        MostrelLog::write (addProstorTag, "Stari prostor id:" + juce::String (id));

        // Only the identity and the registration state are reset. The texts, the label among them,
        // and the prijava switch keep what the row gave them.
        if (asNew)
        {
            // A copy is a premises of its own that nobody has registered yet.
            id = -1;
            status = 0;
            mesid = 0;
        }
        else if ((int) status.getValue() > 0)
        {
            MostrelLog::write (addProstorTag, "ERROR: urejamo prostor ki je prijavljen na FURS. Tega se ne sme.");
        }
    }

    juce::Array<juce::PropertyComponent*> rows;
    // The row is kept in a variable because its state depends on id, which must be final by now:
    // new and copied premises have -1 and an editable label, while a stored one, say id 7, has it
    // locked.
    auto* labelRow = MostrelPropertyPanel::addRow (rows, prostorTextRow (oznakapp, "oznakapp", "prostor_oznakapp"));
    // A label cannot change once saved: the tax administration knows it.
    labelRow->setEnabled (id < 1);

    // The order here is the order on the form. Each entry gives the value, the fubprem column
    // whose width limits the text, and the key of the caption.
    const std::tuple<juce::Value*, const char*, const char*> address[] = {
        {&kataster, "kataster", "prostor_kataster"},
        {&stavba, "stavba", "prostor_stavba"},
        {&delstavbe, "delstavbe", "prostor_delstavbe"},
        {&ulica, "ulica", "prostor_ulica"},
        {&hisna, "hisna", "prostor_hisna"},
        {&hisnadodatno, "hisnadodatno", "prostor_hisnadodatno"},
        {&obcina, "obcina", "prostor_obcina"},
        {&mesto, "mesto", "prostor_mesto"},
        {&postna, "postna", "prostor_postna"},
    };
    for (auto& [value, column, caption] : address)
        MostrelPropertyPanel::addRow (rows, prostorTextRow (*value, column, caption));

    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (opombe, TRANS ("prostor_opombe"), notesLimit, true));
    // Captions and stored values are matched by position: choosing the third, "B-bprem", stores
    // "B". A kind added to one list needs its partner at the same place in the other. A new
    // premises starts on "N", the first.
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelChoicePropertyComponent> (
                  tip, TRANS ("Tipprostora"),
                  juce::StringArray{TRANS ("N-bprem"), TRANS ("A-bprem"), TRANS ("B-bprem"), TRANS ("C-bprem")},
                  juce::Array<juce::var>{"N", "A", "B", "C"}));
    MostrelPropertyPanel::addRow (rows, prostorTextRow (taxnumber, "taxnumber", "taxnumber_fubprem"));
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelBooleanPropertyComponent> (
                                            prijava, TRANS ("registerFurs1"), TRANS ("registerFurs2")));
    panel.addProperties (rows);
    addAndMakeVisible (panel);
    // Setting the size triggers resized, so the panel must already be in place to be laid out.
    setSize (400, 300);

    MostrelLog::write (addProstorTag, "AddProstor end");
}

AddProstor::~AddProstor() = default;

void AddProstor::resized()
{
    panel.setBounds (getLocalBounds());
}

bool AddProstor::okAction()
{
    // save runs to its end first; its result alone is what closeWhenSaved gets to act on.
    return closeWhenSaved (save());
}
