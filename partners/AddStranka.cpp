/*
 * Builds a partner form whose fields live in a map of shared values, keyed by attribute name,
 * which the property rows edit in place. The constructor fills the map before it builds the rows,
 * because the country, account and holder steps read from it. Commands enter through buttonAction,
 * which drops them while a hit window is open or busy is set; OK runs save and closes when it
 * succeeded. The form listens to the name so that the account row's holder follows what is typed,
 * and the destructor removes that listener and the one on the hit window.
 */
#include "AddStranka.h"

#include "ui/windows/WindowCommand.h"
#include "ColumnWidths.h"
#include "PostaValButton.h"
#include "PregledBazeStranka.h"

#include "data/system/MostrelLog.h"
#include "data/values/PaymentReference.h"
#include "records/AjpesLookup.h"
#include "ui/windows/Gumbi.h"
#include "ui/forms/MostrelBooleanPropertyComponent.h"
#include "ui/forms/MostrelChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int homeCountry = 185;
    constexpr int textLimit = 200;

    // Every attribute of a browser row that the form loads and saves.
    const char* const attributes[] = {
        "ime",     "dolgoime", "ulica", "hisnast",  "hisnastdod", "naselje",    "postnast", "postaime", "drzava",
        "telefon", "mobi",     "faks",  "email",    "web",        "rokplacila", "popust",   "davcna",   "maticna",
        "kmgmid",  "gln",      "IBAN",  "tipdavka", "tipstranke", "ibanid",     "telefon2", "id",       "active"};

    // attribute is both the key into the value map and the column name used to look up the width.
    // caption is a key that textRow translates when the form is built.
    struct TextRow
    {
        const char* attribute;
        const char* caption;
    };

    const TextRow namesAndAddress[] = {{"ime", NEEDS_TRANS ("stranka_ime")},
                                       {"dolgoime", NEEDS_TRANS ("stranka_dolgoime")},
                                       {"ulica", NEEDS_TRANS ("stranka_ulica")},
                                       {"hisnast", NEEDS_TRANS ("stranka_hisnast")},
                                       {"hisnastdod", NEEDS_TRANS ("stranka_hisnastdod")},
                                       {"naselje", NEEDS_TRANS ("stranka_naselje")}};

    const TextRow contactAndNumbers[] = {
        {"telefon", NEEDS_TRANS ("stranka_telefon")}, {"mobi", NEEDS_TRANS ("stranka_mobi")},
        {"faks", NEEDS_TRANS ("stranka_faks")},       {"email", NEEDS_TRANS ("stranka_email")},
        {"web", NEEDS_TRANS ("stranka_web")},         {"rokplacila", NEEDS_TRANS ("stranka_rokplacila")},
        {"popust", NEEDS_TRANS ("stranka_popust")},   {"davcna", NEEDS_TRANS ("stranka_davcna")},
        {"maticna", NEEDS_TRANS ("stranka_maticna")}, {"kmgmid", NEEDS_TRANS ("stranka_kmgmid")},
        {"gln", NEEDS_TRANS ("stranka_gln")}};

    /** A text row that lets no more be typed than the column stores; the
        payment term and the discount take numbers only. */
    std::unique_ptr<juce::PropertyComponent> textRow (juce::Value& value, const TextRow& row)
    {
        const auto caption = juce::translate (row.caption);
        const int limit = ColumnWidths::limit ("stranka", row.attribute, textLimit);
        // Wrapped in a juce::String because == between two char pointers would compare addresses,
        // not text.
        const juce::String attribute (row.attribute);
        // A term is whole days from the invoice on; a discount is a share
        // of the price in percent, with the two decimals a price keeps.
        if (attribute == "rokplacila")
            return std::make_unique<MostrelNumberPropertyComponent> (
                value, caption, limit, MostrelNumberPropertyComponent::Kind::whole,
                MostrelNumberPropertyComponent::Limits{0, 0.0, {}});
        if (attribute == "popust")
            return std::make_unique<MostrelNumberPropertyComponent> (
                value, caption, limit, MostrelNumberPropertyComponent::Kind::decimal,
                MostrelNumberPropertyComponent::Limits{2, 0.0, 100.0});
        return std::make_unique<MostrelTextPropertyComponent> (value, caption, limit, false);
    }

    bool readFlag (const juce::XmlElement& row, const char* name)
    {
        // Only the first character after leading blanks counts: "1", "true" and " Yes" give true,
        // while "0", "false" and empty text give false.
        const auto text = row.getStringAttribute (name).trimStart();
        return text.isNotEmpty() && juce::String ("1tTyY").containsChar (text[0]);
    }
} // namespace

AddStranka::AddStranka (const juce::XmlElement* row, int mask, juce::Component* openerComponent)
    : tipStrankeMask (mask), opener (openerComponent)
{
    constexpr const char* tag = "AddStranka::AddStranka";
    MostrelLog::write (tag, "AddStranka");
    // Kept apart from the "id" in the value map: a form started from an existing row still begins
    // with -1 here.
    strankaRec.id = -1;

    // An element without attributes lets the loop below run the same way for a null row, giving
    // every attribute an empty text.
    const juce::XmlElement empty ("Item");
    const auto& source = row != nullptr ? *row : empty;
    for (auto* attribute : attributes)
        value (attribute) = source.getStringAttribute (attribute).removeCharacters ("\r\n");
    // Replaces the text loaded by the loop with a real bool, matching the true and false of the
    // choice row below. Without a source row the partner starts as registered for VAT.
    value ("tipdavka") = row != nullptr ? readFlag (source, "tipdavka") : true;

    juce::Array<juce::PropertyComponent*> rows;
    for (auto& r : namesAndAddress)
        MostrelPropertyPanel::addRow (rows, textRow (value (r.attribute), r));

    // The two post-office rows are wired crosswise: each edits its own value and also receives the
    // column name and the value of the other, so number and name can be kept together.
    MostrelPropertyPanel::addRow (
        rows,
        std::make_unique<PostaValButton> ("stevilka", value ("postnast"), TRANS ("stranka_postnast"), this, "ime",
                                          value ("postaime"), ColumnWidths::limit ("stranka", "postnast", textLimit)));
    MostrelPropertyPanel::addRow (
        rows,
        std::make_unique<PostaValButton> ("ime", value ("postaime"), TRANS ("stranka_postaime"), this, "stevilka",
                                          value ("postnast"), ColumnWidths::limit ("stranka", "postaime", textLimit)));

    // Every country, also a deactivated one, so that a partner keeps the
    // country it has.
    if (auto* countries = MySQLtoXml::sqlQuery ("SELECT id, ime FROM drzava"); countries != nullptr && getNumRows() > 0)
    {
        // Names and ids are filled in step, so a position in one list means the same country in
        // the other.
        juce::StringArray names;
        juce::Array<juce::var> ids;
        for (auto* country : getRows())
        {
            names.add (juce::translate (country->getStringAttribute ("ime")));
            ids.add (country->getIntAttribute ("id"));
        }
        // Empty text or text that is no number reads as 0 and becomes homeCountry, 185, while "12"
        // stays 12. The result is written back as a number, like the ids of the choices. When the
        // query fails or gives no rows, this step is skipped and the value keeps its loaded text.
        int country = value ("drzava").toString().getIntValue();
        value ("drzava") = country < 1 ? homeCountry : country;
        MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelChoicePropertyComponent> (
                                                value ("drzava"), TRANS ("stranka_Drzava"), names, ids));
    }

    for (auto& r : contactAndNumbers)
        MostrelPropertyPanel::addRow (rows, textRow (value (r.attribute), r));

    const auto accountText = value ("IBAN").toString();
    ibanButton = MostrelPropertyPanel::addRow (
        rows,
        std::make_unique<IBANButtonPropertyComponent> (
            accountText.isEmpty() ? TRANS ("Izberi IBAN") : formatIBAN (accountText), TRANS ("stranka_IBAN"), this));
    // The holder is set here directly because the listener on the name is added only at the end of
    // the constructor. A partner without an id yet is passed on with id 0.
    stranka holder;
    holder.id = value ("id").toString().getIntValue();
    holder.ime = value ("ime").toString();
    ibanButton->fixNosilec (holder);

    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelChoicePropertyComponent> (
                                            value ("tipdavka"), TRANS ("stranka_DDV"),
                                            juce::StringArray{TRANS ("DDV zavezanec"), TRANS ("ni DDV zavezanec")},
                                            juce::Array<juce::var>{true, false}));
    panel.addProperties (rows);

    juce::Array<juce::PropertyComponent*> kinds;
    for (int i = 0; i < 5; ++i)
    {
        // Bit i of the mask presets box i: a mask of 5 switches on kinds 0 and 2 and leaves 1, 3
        // and 4 off.
        tipFlags[i] = (mask & (1 << i)) != 0;
        MostrelPropertyPanel::addRow (
            kinds, std::make_unique<MostrelBooleanPropertyComponent> (
                       tipFlags[i], juce::translate ("tipstranke" + juce::String (i)), TRANS ("ON"), TRANS ("OFF")));
    }
    panel.addSection (TRANS ("Tip stranke"), kinds, false);

    addAndMakeVisible (panel);
    setSize (800, 600);
    // Registered after the fields are loaded, so filling the form does not count as a change of
    // name.
    value ("ime").addListener (this);
    MostrelLog::write (tag, "AddStranka end");
}

AddStranka::~AddStranka()
{
    value ("ime").removeListener (this);

    // The hit window opens over the opener and may outlive the form.
    if (auto* hits = childWindow.get())
        hits->removeChangeListener (this);
}

juce::Value& AddStranka::value (const juce::String& attribute)
{
    // Asking for an unknown attribute creates an empty value instead of failing, so a misspelt
    // name goes unnoticed. References into a std::map stay valid when more entries are added.
    return values[attribute];
}

juce::String AddStranka::field (const juce::String& attribute)
{
    // Line breaks are removed, not replaced by blanks: "A\r\nB" becomes "AB", and blanks at both
    // ends go afterwards.
    return value (attribute).toString().removeCharacters ("\r\n").trim();
}

void AddStranka::resized()
{
    panel.setBounds (getLocalBounds());
}

// The button bar can be found only once the form sits inside its window, so this cannot be done in
// the constructor. Without a bar above the form nothing happens.
void AddStranka::parentHierarchyChanged()
{
    // The register lookup is declared by every opener; without one installed
    // its button cannot do anything.
    if (auto* bar = findParentComponentOfClass<Gumbi>())
        for (int i = 0; i < bar->getNumButtons(); ++i)
            if (auto* button = bar->getButton (i);
                button != nullptr && button->getCommandID() == WindowCommand::lookUpRegister)
                button->setEnabled (AjpesLookup::getInstalled() != nullptr);
}

//==============================================================================
bool AddStranka::buttonAction (int command)
{
    // busy is set while valueChanged replaces the holder; a command arriving then is dropped with
    // the same answer, true, as one arriving while the hit window is open.
    if (childWindow != nullptr || busy)
        return true;

    // Without an installed lookup the command is answered here too and does not fall through to
    // the base.
    if (command == WindowCommand::lookUpRegister)
        return AjpesLookup::getInstalled() != nullptr ? ajpesAction() : true;

    return MostrelWindowAction::buttonAction (command);
}

bool AddStranka::okAction()
{
    // The lambda calls save virtually, so a derived form's own save runs under the same closing
    // rule.
    return closeWhenSaved ([this] { return save(); });
}

bool AddStranka::cancelAction()
{
    // The flag is set before the notification, so a listener that looks at it finds it already in
    // place.
    closeWindow = true;
    notifyMWindowListener();
    return true;
}

void AddStranka::valueChanged (juce::Value& changed)
{
    // ibanButton is null until the constructor has built the account row, and the panel owns it.
    if (!changed.refersToSameSourceAs (value ("ime")) || ibanButton == nullptr)
        return;

    busy = true;
    // The holder is rebuilt from the map on each change, so the id and the newly typed name reach
    // the account row together.
    stranka holder;
    holder.id = value ("id").toString().getIntValue();
    holder.ime = value ("ime").toString();
    ibanButton->fixNosilec (holder);
    busy = false;
}
