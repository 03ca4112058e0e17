#include "tests/flow/ScreenWindows.h"

#include "tests/support/FormRows.h"
#include "tests/support/StoredRows.h"
#include "tests/flow/ScreenWalk.h"

#include "data/settings/SettingsStore.h"
#include "data/values/Decimal.h"
#include "invoices/InvoiceSettingKeys.h"
#include "invoices/Racun.h"
#include "invoices/documents/QRacun.h"
#include "invoices/documents/DocumentSettingKeys.h"
#include "partners/PartnerSettingKeys.h"
#include "tests/support/TestCompany.h"
#include "tests/support/TestDocument.h"
#include "invoices/PregledBazePostavka.h"
#include "ui/forms/RTextPropertyComponent.h"
#include "ui/browser/EditableText.h"
#include "warehouse/WarehouseSettingKeys.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/WindowCommand.h"

#include <cstdlib>
#include <iostream>
#include <set>

namespace screenFields
{
    using FieldKind = FormRows::Kind;

    /** What the walk types into a field of that caption: the texts it must
        refuse (none given: "3a0" for a number, a year or a date) and the one
        it takes (none given: the kind's own), with what the database then
        keeps of it where the window's button stores it ("" for as typed,
        "-" for nothing of its own: a list's filter, a slider's share). */
    struct FieldTexts
    {
        const char* caption;
        FieldKind kind;
        std::vector<const char*> refused = {};
        const char* valid = "";
        const char* stored = "";
    };

    /** A text the field of that kind takes, told apart from the other
        fields' by k. */
    juce::String validText (const FieldTexts& field, int k)
    {
        if (field.valid[0] != 0)
            return juce::String::fromUTF8 (field.valid)
                .replace ("{year}", juce::String (juce::Time::getCurrentTime().getYear()))
                .replace ("{empty}", "");
        switch (field.kind)
        {
            case FieldKind::number:
                return juce::String (k) + ",25";
            case FieldKind::whole:
                return juce::String (k);
            case FieldKind::date:
                return juce::Time::getCurrentTime().formatted ("%Y-%m-")
                       + juce::String (k % 28 + 1).paddedLeft ('0', 2);
            case FieldKind::text:
                break;
        }
        return "Vrh-" + juce::String (k);
    }

    /** Types into a field as a user does, with key events: a date row's
        button takes its typed date, a label opens its editor. */
    bool typeFieldKeys (juce::Component& keys, const juce::String& text)
    {
        if (auto* date = keys.findParentComponentOfClass<CalendarButtonPropertyComponent>();
            date != nullptr && dynamic_cast<juce::Button*> (&keys) != nullptr)
        {
            if (!focusOn (keys))
                return false;
            pressKeys (keys, text);
            return date->getTypedText() == text;
        }
        if (auto* editor = dynamic_cast<juce::TextEditor*> (&keys))
        {
            if (!focusOn (*editor))
                return false;
            editor->selectAll();
            if (text.isEmpty())
                editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
            pressKeys (*editor, text);
            return true;
        }
        return typeKeysInto (keys, text);
    }

    /** The window's button that acts on what its fields hold. */
    juce::Button* actingButton (MostrelWindow& window)
    {
        // A list of documents searches by its filters, and a report is
        // prepared by its period, with a button of their own.
        for (auto* button : rowsOf<juce::TextButton> (window))
            if ((button->getButtonText() == juce::translate ("IsciRacun")
                 || button->getButtonText() == juce::translate ("PripraviPorocilo"))
                && button->isShowing())
                return button;
        // A document's Save stores it as it stands; its OK issues it.
        for (int command : {WindowCommand::save, WindowCommand::ok, WindowCommand::select})
            if (auto* button = barButton (window, command); button != nullptr && button->isVisible())
                return button;
        return nullptr;
    }

    /** The issue button of a document the tax administration verifies (an
        invoice paid by a method it verifies), or null. */
    juce::Button* fiscalIssueButton (MostrelWindow& window)
    {
        auto* document = dynamic_cast<Racun*> (window.getWindowAction());
        if (document == nullptr || document->getRacun().tip != 0 || !document->getRacun().nacinplacilafurs)
            return nullptr;
        auto* issue = barButton (window, WindowCommand::ok);
        return issue != nullptr && issue->isVisible() ? issue : nullptr;
    }

    /** The amounts of the invoice a request to the tax administration
        carries: its amount, and the bases and taxes of its entries added up. */
    struct SentAmounts
    {
        juce::String invoiceAmount;
        Decimal bases, taxes;
    };

    void addSent (const juce::XmlElement& e, SentAmounts& sent)
    {
        const auto name = e.getTagNameWithoutNamespace();
        const auto amount = Decimal::fromText (e.getAllSubText().trim());
        if (name == "InvoiceAmount")
            sent.invoiceAmount = e.getAllSubText().trim();
        else if (name == "TaxableAmount" || name == "ExemptVATTaxableAmount" || name == "ReverseVATTaxableAmount")
            sent.bases += amount;
        else if (name == "TaxAmount")
            sent.taxes += amount;
        for (auto* child : e.getChildIterator())
            addSent (*child, sent);
    }

    SentAmounts sentAmounts (const juce::var& record)
    {
        SentAmounts sent;
        if (auto body = juce::parseXML (record["body"].toString()))
            addSent (*body, sent);
        return sent;
    }
} // namespace screenFields

// Every window a user reaches from the main window (its screens, the lists
// of the settings page, the pickers of their forms and the forms of their
// Insert), with every field found on the screen rather than in the forms
// kit: each field a number, a year or a date is typed, with key events, a
// text it must refuse and the window's button clicked with the pointer (a
// window without one has the text ended with Return): the window stays
// open, one box names the field and quotes the text, and nothing is stored.
// A field the walk has no texts for fails it, so a field added later is
// walked or the suite is red.
TEST_F (ScreenWindows, everyFieldOnEveryWindowRefusesWhatItCannotHoldNamingIt)
{
    using namespace screenFields;
    if (std::getenv ("MOSTREL_FIELD_WALK") == nullptr)
        GTEST_SKIP() << "the walk of the fields runs in a test of its own";
    const auto started = juce::Time::getMillisecondCounter();
    // A warehouse to show, so that Zaloge adds an article in a window of its own.
    db->exec ("INSERT INTO skladisce(ime,konsig,active) VALUES('Glavno',1,1)");
    // The workstation's premises and register, and an issued document of a
    // buyer in each list of documents, for their payment and reminder.
    db->exec ("INSERT INTO stranka(ime,drzava,rokplacila,tipstranke,iban,active) VALUES('Vinoteka Breg',1,15,31,1,1)");
    const int buyer = lastId();
    db->exec ("INSERT INTO fubprem(taxnumber,oznakapp,tip,status,active) VALUES('55667788','VK','N',1,1)");
    const int premises = lastId();
    db->exec ("INSERT INTO blagajna(oznaka,prostor,active) VALUES('K1'," + std::to_string (premises) + ",1)");
    const int cashRegister = lastId();
    auto& settings = SettingsStore::current();
    settings.setValue (WarehouseSettingKeys::oznakappId, premises);
    settings.setValue (WarehouseSettingKeys::blagajnaid, cashRegister);
    // The stand-in of the tax administration verifies what the register
    // issues: the company is registered for VAT, the operator has a tax
    // number, and the register sells to the walk's buyer.
    service = std::make_unique<LocalFiscalService> (fiscalPki());
    ASSERT_TRUE (service->isRunning()) << service->getProblem();
    service->setScenario ("success");
    fiscal = std::make_unique<FiscalSettings> (service->getUrl(), TestPki::Company::winery);
    TestCompany().tipdavka (1).davcna ("SI55667788").install();
    settings.setValue (PartnerSettingKeys::uporabnikTax, year::userTax);
    settings.setValue (InvoiceSettingKeys::blagajna, "K1");
    settings.setValue (DocumentSettingKeys::qRacunKupec, buyer);
    settings.setValue (DocumentSettingKeys::qRacunDostava, buyer);
    const auto requests = [this] { return service->getPeer().getRecords().size(); };
    for (const char* name : {"tip", "tip2", "oznaka", "usecalendar", "startdate", "enddate", "drzava", "trg",
                             "usedrzava", "strankaid", "usestranka", "rokplacila", "userok", "leto"})
        settings.removeValue (SettingKey::composed ("PregledBazeRacun", name));
    for (const int kind : {0, 10})
    {
        const auto dated = sqlDate (40);
        const int document = TestDocument (*db)
                                 .tip (kind)
                                 .fubprem (premises)
                                 .blagajna (cashRegister)
                                 .status (40)
                                 .leto (day (0).getYear())
                                 .zaporedna (1)
                                 .kupec (buyer)
                                 .nacinplacila (1)
                                 .datum (dated)
                                 .datumopravila (dated)
                                 .datumprejeto (dated)
                                 .insert();
        TestDocument::freeLine (*db, document).kolicina ("2").cena ("10.00").ddv (std::stoi (vatRate22())).insert();
    }

    // By caption, or by the way to the window and the caption where one
    // caption means two things.
    const std::vector<FieldTexts> texts{
        {"Datum računa", FieldKind::date},
        {"Datum opravljene storitve", FieldKind::date},
        {"Datum zapadlosti", FieldKind::date},
        {"Datum prejetja", FieldKind::date},
        {"Začetni datum", FieldKind::date},
        {"Končni datum", FieldKind::date},
        {"Plačano dne", FieldKind::date},
        {"Datum opomina", FieldKind::date},
        {"Rok plačila", FieldKind::date},
        {"Leto", FieldKind::whole, {"3a0", "-5"}, "{year}"},
        {"Letnik", FieldKind::whole, {"3a0", "-5"}, "{year}"},
        // The lists' year filters: a year of the documents' range, or empty for every year.
        {"Izdani računi: Letnik", FieldKind::whole, {"3a0", "-5", "0", "2500"}, "{year}", "-"},
        {"Prejeti računi: Letnik", FieldKind::whole, {"3a0", "-5", "0", "2500"}, "{year}", "-"},
        {"Zaporedna številka", FieldKind::whole, {"3a0", "-5", "1,5"}},
        {"Število steklenic", FieldKind::whole, {"3a0", "-5", "1,5"}},
        {"Rok plačila (dni)", FieldKind::whole, {"3a0", "-5"}},
        {"Zaloga > Insert: Količina", FieldKind::whole, {"3a0", "-5", "1,5"}},
        {"Popust (%)", FieldKind::number, {"3a0", "-5", "150", "12,345"}},
        {"Stopnja (%)", FieldKind::number, {"3a0", "-5"}},
        {"Cena izdelka", FieldKind::number, {"3a0", "-5"}},
        {"Pretok: Količina", FieldKind::number, {"3a0"}, "0", "-"},
        // A document line's cells.
        {"Šifra", FieldKind::text, {}, "STOR"},
        {"Naziv", FieldKind::text},
        {"Količina", FieldKind::number, {"3a0", "0,001"}},
        {"EM", FieldKind::text, {}, "kos"},
        {"Cena", FieldKind::number, {"3a0", "12,345"}},
        {"R %", FieldKind::number, {"3a0", "12,345", "-5", "150"}},
        {"Kalo", FieldKind::number, {"3a0"}, "0", "-"},
        {"Količina grozdja (kg)", FieldKind::number, {"3a0", "-5"}},
        {"Količina mošta (L)", FieldKind::number, {"3a0"}, "0", "-"},
        // The document's paid amount is the old payments and the new one,
        // both within its 24,40: more is change to give back.
        {"Plačani znesek", FieldKind::number, {"3a0", "-5", "1.234,50", "50 EUR"}, "10,25", "15.25"},
        {"Dosedanja plačila", FieldKind::number, {"3a0", "-5", "1.234,50"}, "5,00", "15.25"},
        {"Obresti", FieldKind::number, {"3a0", "-5", "1.234,50"}},
        {"Stroški opomina", FieldKind::number, {"3a0", "-5", "12,345"}},
        {"Številka dobavnice", FieldKind::text},
        {"Dobavnica", FieldKind::text},
        {"Sklic", FieldKind::text},
        {"Številka naročilnice", FieldKind::text},
        // The lists' filters by the document's label: emptied, every document is listed.
        {"Izdani računi: Številka", FieldKind::text, {}, "{empty}", "-"},
        {"Prejeti računi: Številka", FieldKind::text, {}, "{empty}", "-"},
        {"Številka", FieldKind::text},
        {"Ime", FieldKind::text},
        {"Kratica", FieldKind::text},
        {"Opis", FieldKind::text},
        {"Serija", FieldKind::text},
        {"Davčna številka", FieldKind::text, {}, "SI55667788"},
        {"Dodatek k hišni številki", FieldKind::text},
        {"Dolgo ime", FieldKind::text},
        {"E-pošta", FieldKind::text, {}, "klet@breg.si"},
        {"Faks", FieldKind::text},
        {"GLN", FieldKind::text},
        {"Hišna številka", FieldKind::text},
        {"KMG-MID", FieldKind::text},
        {"Matična številka", FieldKind::text},
        {"Mobitel", FieldKind::text},
        {"Naselje", FieldKind::text},
        {"Pošta", FieldKind::text},
        {"Poštna številka", FieldKind::text},
        {"Splet", FieldKind::text, {}, "www.breg.si"},
        {"Telefon", FieldKind::text},
        {"Ulica", FieldKind::text},
        {"Opombe", FieldKind::text},
        {"Oznaka opomina", FieldKind::text},
        {"Besedilo opomina", FieldKind::text},
        {"Opombe plačila", FieldKind::text},
        {"Seznam plačil", FieldKind::text},
    };

    ScreenWalk screens (*main);
    screens.addNewDocuments();
    screens.withDeliveryNotes = true;
    StoredRows stored (*db);
    juce::StringArray walked, stores;
    std::set<juce::String> unknown;
    const auto notOpened = screens.walk (
        [&] (size_t n, MostrelWindow& opened)
        {
            const auto entry = screens.entries[n].name;
            SCOPED_TRACE (entry);
            juce::Component::SafePointer<MostrelWindow> window (&opened);
            const bool fiscalDocument = fiscalIssueButton (opened) != nullptr;
            // A new document gets a free line, as its toolbox adds one: the
            // line's cells are fields too, and a document with a line is stored.
            for (auto* lines : rowsOf<PregledBazePostavka> (opened))
                if (lines->isEditing() && lines->getNumRows() == 0 && lines->isShowing())
                {
                    lines->insertAction (5, "STOR", "Prevoz");
                    pump (50);
                }
            std::vector<std::pair<juce::String, const FieldTexts*>> fields;
            std::set<juce::String> columns;
            for (const auto& shown : FormRows::fieldsOnScreen (opened))
            {
                // A table's rows are alike: the first row's cells are walked.
                if (dynamic_cast<PregledBaze::EditableText*> (shown.keys) != nullptr
                    && !columns.insert (shown.caption).second)
                    continue;
                const auto named = [&texts] (const juce::String& key)
                {
                    return std::find_if (texts.begin(), texts.end(),
                                         [&key] (const FieldTexts& t)
                                         { return key == juce::String::fromUTF8 (t.caption); });
                };
                auto it = named (entry + ": " + shown.caption);
                if (it == texts.end())
                    it = named (shown.caption);
                if (it == texts.end())
                {
                    unknown.insert (entry + ": \"" + shown.caption + "\" (" + typeid (*shown.keys).name() + ")");
                    continue;
                }
                fields.emplace_back (shown.caption, &*it);
            }

            const auto keysOf = [&window] (const juce::String& caption) -> juce::Component*
            {
                if (window != nullptr)
                    for (const auto& f : FormRows::fieldsOnScreen (*window))
                        if (f.caption == caption)
                            return f.keys;
                return nullptr;
            };

            for (const auto& [caption, field] : fields)
            {
                if (field->kind == FieldKind::text)
                    continue;
                std::vector<const char*> refused = field->refused;
                if (refused.empty())
                    refused = {"3a0"};
                // A fiscal document's issue is stopped as its Save is.
                for (const auto* text : refused)
                    for (int issuing = 0; issuing < (fiscalDocument ? 2 : 1); ++issuing)
                    {
                        SCOPED_TRACE (caption + " \"" + text + "\"" + (issuing != 0 ? " issued" : ""));
                        if (window == nullptr)
                            window = screens.ensureOpen (n);
                        ASSERT_NE (window, nullptr);
                        auto* keys = keysOf (caption);
                        ASSERT_NE (keys, nullptr) << "the field is on the screen again";
                        stored.update();
                        const auto boxes = dialogs.getShown().size();
                        const auto sent = requests();
                        auto* button = issuing != 0 ? fiscalIssueButton (*window) : actingButton (*window);
                        ASSERT_TRUE (issuing == 0 || button != nullptr);
                        ASSERT_TRUE (typeFieldKeys (*keys, text)) << "the keys reach the field";
                        if (button != nullptr)
                            clickWithPointer (*button);
                        else if (auto* peer = keys->getPeer())
                            peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
                        pump (50);
                        walked.addIfNotAlreadyThere (entry + ": " + caption);

                        EXPECT_NE (window, nullptr) << "the window stays open";
                        const auto change = stored.update();
                        EXPECT_TRUE (change.tables.empty()) << "nothing is stored: " << change.describe();
                        EXPECT_EQ (requests(), sent) << "nothing is sent to the tax administration";
                        juce::StringArray shown;
                        for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                            shown.add (dialogs.getShown()[b].text);
                        ASSERT_EQ (shown.size(), 1) << "one box: " << shown.joinIntoString (" | ");
                        EXPECT_TRUE (shown[0].startsWith (caption + ": ")) << shown[0];
                        EXPECT_TRUE (shown[0].contains ("\"" + juce::String (text) + "\"")) << shown[0];
                        // The user gives up on the text the focus went back to.
                        if (window != nullptr)
                            for (auto* label : rowsOf<juce::Label> (*window))
                                label->hideEditor (true);
                        pump (20);
                    }
            }
            // Every field given a text it takes and one click: no box
            // refuses one of them, and what the button stores is what they show.
            if (window == nullptr)
                window = screens.ensureOpen (n);
            if (window == nullptr || fields.empty())
                return;
            // A fiscal document is then issued with other texts typed just
            // before the click: the stand-in service is sent what the screen
            // shows, and what is stored.
            for (int issuing = 0; issuing < (fiscalDocument ? 2 : 1) && window != nullptr; ++issuing)
            {
                SCOPED_TRACE (issuing != 0 ? "issued" : "stored");
                std::vector<juce::String> typed;
                for (const auto& [caption, field] : fields)
                {
                    SCOPED_TRACE (caption);
                    typed.push_back (validText (*field, (int) typed.size() + 11 + 7 * issuing));
                    auto* keys = keysOf (caption);
                    ASSERT_NE (keys, nullptr);
                    ASSERT_TRUE (typeFieldKeys (*keys, typed.back()));
                }
                stored.update();
                const auto boxes = dialogs.getShown().size();
                const auto sent = requests();
                auto* button = issuing != 0 ? fiscalIssueButton (*window) : actingButton (*window);
                ASSERT_TRUE (issuing == 0 || button != nullptr);
                // The register's receipt is paid at the counter; an invoice is
                // issued unpaid.
                if (issuing != 0 && dynamic_cast<QRacun*> (window->getWindowAction()) != nullptr)
                    dialogs.thenAnswer (1);
                else if (issuing != 0)
                    dialogs.thenAnswer (2).thenAnswer (1);
                if (button != nullptr)
                    clickWithPointer (*button);
                pump (100);
                for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                    for (size_t f = 0; f < fields.size(); ++f)
                        if (dialogs.getShown()[b].text.startsWith (fields[f].first + ": "))
                            ADD_FAILURE() << "\"" << typed[f] << "\" refused: " << dialogs.getShown()[b].text;
                const auto change = stored.update();
                for (size_t f = 0; !change.added.empty() && f < fields.size(); ++f)
                {
                    const auto& field = *fields[f].second;
                    if (juce::String (field.stored) == "-")
                        continue;
                    const auto expected = field.stored[0] != 0 ? juce::String (field.stored) : typed[f];
                    bool kept = false;
                    for (const auto& row : change.added)
                        for (const auto& value : row.fields)
                            kept = kept || (value.has_value() && FormRows::storesTyped (*value, expected, field.kind));
                    EXPECT_TRUE (kept) << fields[f].first << ": \"" << typed[f]
                                       << "\" is not what is stored: " << change.describe();
                }
                if (!change.added.empty())
                    stores.add (entry + (issuing != 0 ? " issued" : ""));
                else
                    for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                        stores.add (entry + " stores nothing: " + dialogs.getShown()[b].text);
                if (issuing == 0)
                    continue;

                const auto records = service->getPeer().getRecords();
                ASSERT_EQ (records.size(), sent + 1) << "the issue is sent once";
                ASSERT_NE (window, nullptr);
                auto* document = dynamic_cast<Racun*> (window->getWindowAction());
                auto* final = rowCaptioned<RTextPropertyComponent> (*window, "Final");
                ASSERT_TRUE (document != nullptr && final != nullptr);
                const auto shownFinal = Decimal::fromText (final->getText()).toString2();
                const auto amounts = sentAmounts (records.back());
                EXPECT_EQ (amounts.invoiceAmount, shownFinal) << "what is sent is the screen's Final";
                EXPECT_EQ ((amounts.bases + amounts.taxes).toString2(), shownFinal)
                    << "the sent bases and taxes add up to the Final";
                const auto key = std::to_string (document->getId());
                EXPECT_EQ (
                    text ("SELECT i.skupniznesek, CAST(SUM(s.vattaxamounth) AS DECIMAL(20,2)) FROM fuinvoice AS i "
                          "JOIN fuseller AS s ON s.id=i.seller WHERE i.racunid="
                          + key + " GROUP BY i.id"),
                    (amounts.invoiceAmount + ":" + amounts.taxes.toString2()).toStdString())
                    << "what is stored is what is sent";
                if (auto* printing = document->childWindow.get())
                    printing->closeMW();
            }
            if (window != nullptr)
                window->closeMW();
            pump (50);
        });

    for (const auto& field : unknown)
        ADD_FAILURE() << "the walk has no texts for " << field;
    std::cout << "walked " << walked.joinIntoString ("; ") << "\n";
    std::cout << "stored by " << stores.joinIntoString ("; ") << "\n";
    std::cout << "walked " << walked.size() << " fields of " << screens.entries.size() << " windows in "
              << (juce::Time::getMillisecondCounter() - started) / 1000.0 << " s; not opened "
              << notOpened.joinIntoString ("; ") << "\n";
}
