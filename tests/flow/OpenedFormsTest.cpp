#include "tests/flow/ScreenWindows.h"

#include "tests/support/FormRows.h"
#include "tests/support/StoredRows.h"

#include "partners/PartnerSettingKeys.h"
#include "data/settings/SettingsStore.h"
#include "partners/SortaListener.h"
#include "tests/support/TestDocument.h"
#include "warehouse/WarehouseSettingKeys.h"
#include "records/ValUnitPropertyComponent.h"
#include "records/sorta.h"
#include "ui/browser/PickerRow.h"
#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/forms/ValButtonPropertyComponent.h"
#include "ui/windows/MWManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>

namespace openedForms
{
    void pickerRowsIn (juce::Component& c, juce::Array<juce::Component*>& rows)
    {
        for (auto* child : c.getChildren())
        {
            if (dynamic_cast<PickerRow*> (child) != nullptr && child->isShowing() && child->isEnabled())
                rows.add (child);
            pickerRowsIn (*child, rows);
        }
    }

    void clickPickerRow (juce::Component& row)
    {
        if (auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (&row))
            button->buttonClicked();
        else if (auto* value = dynamic_cast<ValButtonPropertyComponent*> (&row))
            value->buttonClicked();
    }

    using Kind = FormRows::Kind;

    /** A row of a form that a user types into, and what it means. */
    struct Row
    {
        juce::Component* row;
        juce::Component* keys; ///< the row, or a date row's button
        juce::String caption;
        Kind kind;
        bool negative = false; ///< its value may be below 0
        bool needed = false;   ///< the form cannot do without it
        juce::String valid;    ///< a text it takes, and how it is stored
        juce::String stored;
        juce::String emptyBox; ///< what the form's own box says when it is left empty
    };

    /** Where a row's meaning differs from what its kind says. */
    struct Meaning
    {
        const char* form; ///< the window's title; "" for every form
        const char* caption;
        Kind kind;
        bool negative, needed;
        const char* valid;    ///< "" for the kind's own
        const char* stored;   ///< "" for as typed
        const char* emptyBox; ///< the form's own words when it needs the row and it is empty
    };

    /** Every row of the form a user can type into now, each with its meaning. */
    std::vector<Row> rowsToType (juce::Component& form, const juce::String& title, const std::vector<Meaning>& meanings)
    {
        std::vector<Row> rows;
        for (auto& typed : FormRows::typedRowsOf (form))
            rows.push_back ({typed.row, typed.keys, typed.row->getName(), typed.kind});
        for (auto& r : rows)
            for (auto& m : meanings)
                if ((juce::String (m.form).isEmpty() || title == juce::String::fromUTF8 (m.form))
                    && r.row->getName() == juce::String::fromUTF8 (m.caption))
                {
                    r.kind = m.kind;
                    r.negative = m.negative;
                    r.needed = m.needed;
                    r.valid = juce::String::fromUTF8 (m.valid).replace (
                        "{year}", juce::String (juce::Time::getCurrentTime().getYear()));
                    r.stored = juce::String::fromUTF8 (m.stored);
                    r.emptyBox = juce::String::fromUTF8 (m.emptyBox);
                }
        rows.erase (std::remove_if (rows.begin(), rows.end(), [] (const Row& r) { return r.valid == "{asks}"; }),
                    rows.end());
        return rows;
    }

    /** The texts a row must refuse, by what it means: those of its kind, an
        empty one where the form cannot do without it. */
    juce::StringArray refusedBy (const Row& r)
    {
        FormRows::TypedRow typed{r.row, r.keys, {}, r.kind, {}};
        FormRows::textsOf (typed);
        if (r.negative)
            typed.refused.removeString ("-5");
        if (r.needed && r.kind != Kind::date)
            typed.refused.add ("");
        return typed.refused;
    }

    /** The form being walked, counted from the walk's start: its texts are
        its own, so a form that refuses a name another form stored (a batch
        of the same label) is not taken for one that refuses a valid text. */
    int formWalked = 0;

    /** The k-th row's own valid text and how the database keeps it, for the
        first (0) or the second (1) valid text of its kind. */
    std::pair<juce::String, juce::String> validText (const Row& r, int k, int which)
    {
        const auto n = juce::String (k + 1);
        if (r.valid.isNotEmpty() && (which == 0 || r.kind != Kind::date))
            return {r.valid, r.stored.isNotEmpty() ? r.stored : r.valid};
        switch (r.kind)
        {
            case Kind::date:
                return which == 0 ? std::pair<juce::String, juce::String> ("2024-06-" + n.paddedLeft ('0', 2),
                                                                           "2024-06-" + n.paddedLeft ('0', 2))
                                  : std::pair<juce::String, juce::String> (
                                      n + ".6.2024 14:30", "2024-06-" + n.paddedLeft ('0', 2) + " 14:30");
            case Kind::number:
                return {juce::String (10 + k) + ",25", juce::String (10 + k) + ".25"};
            case Kind::whole:
                return {juce::String (10 + k), juce::String (10 + k)};
            case Kind::text:
                break;
        }
        // Eight characters at most (a house number's addition keeps no more),
        // and after the seeded records' names, which the lists' Edit opens.
        const auto text = "Vrh" + juce::String (formWalked) + "-" + n;
        return {text, text};
    }

} // namespace openedForms

using namespace openedForms;

// Every form that a screen of the main window opens from its list, from a
// list its form's pickers open or from a list of the settings page, by Insert
// or Edit, walked as a user who types and goes straight for the button: each
// row a user types into is given, with key events, the texts it refuses, and
// the form's OK or Save is clicked with the pointer; each time the window
// stays open, one box names the row and the text, and no stored row changes.
// Then every row is given a text it takes, and the rows the click changed
// hold each as typed; an Edit form then given nothing in the rows that may
// stay empty keeps none of what they held. A form found but not in the walk's
// list fails it, and so does one in the list that was not found.
TEST_F (ScreenWindows, everyOpenedFormStoresWhatItsRowsTakeAndNothingTheyRefuse)
{
    if (std::getenv ("MOSTREL_SKIP_FORM_WALK") != nullptr)
        GTEST_SKIP() << "the walks of the forms run on the smaller screens";
    // Forms that store nothing from their rows alone (a document without
    // lines): their refusals are walked here, what they take in their Edit.
    // A line of wine (a document's own button) stores nothing without a
    // vessel of wine picked on a plan: its rows' refusals are walked.
    const juce::StringArray refusalsOnly (juce::String::fromUTF8 ("Izdani računi > Insert: Račun"),
                                          juce::String::fromUTF8 ("Prejeti računi > Insert: Račun"));
    // Every form the walk knows, by the way it is opened: a form found and
    // not listed here has rows nobody decided the meaning of.
    juce::StringArray walkedForms;
    for (const char* name :
         {"Steklenice > Serija > Insert: Nova serija", "Zaloga > Insert: Dodaj artikel",
          "Izdani računi > Insert: Račun", "Izdani računi > Insert: Račun > Dodaj vino: Dodaj vino",
          "Izdani računi > Edit: Račun", "Prejeti računi > Insert: Račun",
          "Prejeti računi > Insert: Račun > Dodaj vino: Dodaj novo vino", "Prejeti računi > Edit: Račun",
          "Stranke > Insert: Dodajanje stranke", "Stranke > Edit: Urejanje stranke",
          "Nastavitve > Serija > Insert: Nova serija", "Nastavitve > Serija > Edit: Uredi serija",
          "Nastavitve > Države > Insert: Država", "Nastavitve > Države > Edit: Država",
          "Nastavitve > Stopnje DDV > Insert: Stopnja DDV", "Nastavitve > Stopnje DDV > Edit: Stopnja DDV"})
        walkedForms.add (juce::String::fromUTF8 (name));
    // What a row means where its kind does not say it all.
    const std::vector<Meaning> meanings = {
        {"", "Rok plačila (dni)", Kind::whole, false, false, "", "", ""},
        {"Dodaj artikel", "Ime", Kind::text, false, true, "", "", "Vnesite ime artikla"},
        {"Dodaj artikel", "Količina", Kind::whole, false, true, "", "", "Količina artikla ni podana"},
        {"Dodaj artikel", "Cena izdelka", Kind::number, false, true, "", "", "Cena artikla ni podana"},
        {"Nova serija", "Letnik", Kind::whole, false, true, "2023", "", "etnik"},
        {"Uredi serija", "Letnik", Kind::whole, false, true, "2023", "", "etnik"},
        {"Nova serija", "Serija", Kind::text, false, true, "", "", "serije ni"},
        {"Uredi serija", "Serija", Kind::text, false, true, "", "", "serije ni"},
        {"", "Število steklenic", Kind::whole, false, true, "", "", "Število steklenic ni podano"},
        {"Dodajanje stranke", "Ime", Kind::text, false, true, "", "", "»Ime«"},
        {"Urejanje stranke", "Ime", Kind::text, false, true, "", "", "»Ime«"},
        {"Dodajanje stranke", "Davčna številka", Kind::text, false, false, "SI55667788", "", ""},
        // The seeded partner is registered for VAT: its form asks whether to
        // mend an emptied tax number, which a walk of texts does not answer.
        {"Urejanje stranke", "Davčna številka", Kind::text, false, false, "{asks}", "", ""},
        {"Dodajanje stranke", "E-pošta", Kind::text, false, false, "klet@breg.si", "", ""},
        {"Dodajanje stranke", "Splet", Kind::text, false, false, "www.breg.si", "", ""},
        {"Stopnja DDV", "Opis", Kind::text, false, true, "", "", "nima opisa"},
        {"Država", "Ime", Kind::text, false, true, "", "", "nima imena"},
        {"Račun", "Leto", Kind::whole, false, true, "{year}", "", "etnik"},
        {"Država", "Kratica", Kind::text, false, true, "", "", "nima kratice"},
        {"Stopnja DDV", "Stopnja (%)", Kind::number, false, true, "", "", "Stopnja DDV ni podana"},
    };

    auto& settings = SettingsStore::current();
    for (const auto& screen : MainContentComponent::getScreenButtons())
        settings.removeValue (MostrelWindow::positionKey (juce::translate (screen.title)));
    // The choices an earlier test left for the next one: the user of a
    // database gone (the journal names the user), a new article's kind, unit
    // and rate, the invoice lists' filter.
    for (const auto& key : {PartnerSettingKeys::uporabnikId, WarehouseSettingKeys::hrambaTipizdelka,
                            WarehouseSettingKeys::hrambaEnotaizdelka, WarehouseSettingKeys::hrambaDdvizdelka})
        settings.removeValue (key);
    for (const char* name : {"tip", "tip2", "oznaka", "usecalendar", "startdate", "enddate", "drzava", "trg",
                             "usedrzava", "strankaid", "usestranka", "rokplacila", "userok", "leto"})
        settings.removeValue (SettingKey::composed ("PregledBazeRacun", name));
    // A warehouse, so that Zaloge adds an article in a window of its own, and
    // a record in each list for its Edit.
    db->exec ("INSERT INTO skladisce(ime,konsig,active) VALUES('Glavno',1,1)");
    db->exec ("INSERT INTO model(oznaka,volumen,enota,active) VALUES('Buteljka',0.75,7,1)");
    db->exec ("INSERT INTO serija(oznaka,letnik,stevilo,sorta,model,kvaliteta,datum,active) "
              "VALUES('S1',2023,120,2,2,2,'2024-05-02 10:00:00',1)");
    db->exec ("INSERT INTO stranka(ime,drzava,rokplacila,popust,tipstranke,iban,active) "
              "VALUES('Vinoteka Breg',1,15,3,31,1,1)");
    const int buyer = lastId();
    // The workstation's premises and register, without which the lists of
    // invoices show none; the settings are put back for the tests after this.
    db->exec ("INSERT INTO fubprem(taxnumber,oznakapp,tip,status,active) VALUES('55667788','VK','N',1,1)");
    const int premises = lastId();
    db->exec ("INSERT INTO blagajna(oznaka,prostor,active) VALUES('K1'," + std::to_string (premises) + ",1)");
    const int cashRegister = lastId();
    struct Workstation
    {
        Workstation (int premisesId, int registerId)
        {
            auto& settings = SettingsStore::current();
            settings.setValue (WarehouseSettingKeys::oznakappId, premisesId);
            settings.setValue (WarehouseSettingKeys::blagajnaid, registerId);
        }
        ~Workstation()
        {
            SettingsStore::current().removeValue (WarehouseSettingKeys::oznakappId);
            SettingsStore::current().removeValue (WarehouseSettingKeys::blagajnaid);
        }
    } workstation (premises, cashRegister);
    // A draft of each kind of invoice, each with a line: a document without
    // lines is not stored.
    for (const int kind : {0, 10})
    {
        const auto today = sqlDate (0);
        const int invoice = TestDocument (*db)
                                .tip (kind)
                                .fubprem (premises)
                                .blagajna (cashRegister)
                                .status (10)
                                .leto (day (0).getYear())
                                .kupec (buyer)
                                .nacinplacila (1)
                                .datum (today)
                                .datumopravila (today)
                                .datumprejeto (today)
                                .insert();
        TestDocument::freeLine (*db, invoice).kolicina ("2").cena ("10.00").ddv (std::stoi (vatRate22())).insert();
    }

    auto* manager = MWManager::getInstance();
    const auto newWindowAfter = [manager] (const std::function<void()>& action) -> MostrelWindow*
    {
        auto* before = manager->getActiveWindow (0);
        action();
        pump (100);
        auto* now = manager->getActiveWindow (0);
        auto* window = now != before ? dynamic_cast<MostrelWindow*> (now) : nullptr;
        standStill (window);
        return window;
    };

    // The way to a form: the list it is opened from (a screen, a picker of a
    // screen's form, a list of the settings page) and the command.
    struct Route
    {
        juce::String name;
        int screen = -1, settingsRow = -1, picker = -1, command = 0;
        juce::String title;
        juce::String lineButton; ///< the form's own button that opens this form from it, if any
    };
    // A document's own buttons that open a form of its line.
    const juce::StringArray lineButtons (TRANS ("DodajVino"), TRANS ("DodajArtikel"), TRANS ("DodajDrugo"));
    const auto ownButton = [] (MostrelWindow& form, const juce::String& caption) -> juce::Button*
    {
        for (auto* button : rowsOf<juce::TextButton> (*form.getWindowAction()->getComponent()))
            if (button->getButtonText() == caption && button->isShowing() && button->isEnabled())
                return button;
        return nullptr;
    };
    const auto isForm = [&meanings] (MostrelWindow* form)
    {
        auto* action = form != nullptr ? form->getWindowAction() : nullptr;
        return action != nullptr && action->getComponent() != nullptr
               && (barButton (*form, WindowCommand::ok) != nullptr || barButton (*form, WindowCommand::save) != nullptr)
               && !rowsToType (*action->getComponent(), form->getTitle(), meanings).empty();
    };
    std::vector<juce::Component::SafePointer<MostrelWindow>> opened;
    const auto closeOpened = [&]
    {
        for (auto w = opened.rbegin(); w != opened.rend(); ++w)
            if (*w != nullptr)
                (*w)->closeMW();
        opened.clear();
        main->closeAllChildWindows();
        pump (100);
    };
    const auto started = juce::Time::getMillisecondCounter();
    // The list window of a route, opened afresh.
    const auto openList = [&] (const Route& route) -> MostrelWindow*
    {
        closeOpened();
        MostrelWindow* list = nullptr;
        if (route.screen >= 0)
            list = openScreen (route.screen);
        else if (auto* page = showSettings())
        {
            juce::Array<juce::Component*> rows;
            pickerRowsIn (*page, rows);
            if (auto* row = rows[route.settingsRow])
                list = newWindowAfter ([row] { clickPickerRow (*row); });
        }
        opened.push_back (list);
        if (list != nullptr && route.picker >= 0)
        {
            juce::Array<juce::Component*> rows;
            pickerRowsIn (*list->getWindowAction()->getComponent(), rows);
            auto* row = rows[route.picker];
            list = row != nullptr ? newWindowAfter ([row] { clickPickerRow (*row); }) : nullptr;
            opened.push_back (list);
        }
        return list;
    };
    const auto openForm = [&] (MostrelWindow& list, int command) -> MostrelWindow*
    {
        if (command == WindowCommand::edit)
        {
            auto* table = rowsOf<juce::TableListBox> (*list.getWindowAction()->getComponent()).getFirst();
            // Some lists read their rows a while after they show.
            for (int turns = 0;
                 table != nullptr && table->getModel() != nullptr && table->getModel()->getNumRows() == 0 && turns < 20;
                 ++turns)
                pump (50);
            if (table == nullptr || table->getModel() == nullptr || table->getModel()->getNumRows() == 0)
                return nullptr;
            table->selectRow (0);
        }
        auto* form = newWindowAfter ([&list, command] { year::clickCommand (list, command); });
        opened.push_back (form);
        return form;
    };

    // Every list and the forms its Insert and Edit open.
    std::vector<Route> forms;
    juce::StringArray found;
    const auto formsOf = [&] (MostrelWindow& window, const Route& list)
    {
        juce::Component::SafePointer<MostrelWindow> alive (&window);
        for (int command : {WindowCommand::insert, WindowCommand::edit})
        {
            if (alive == nullptr || !window.hasButton (command))
                continue;
            juce::Component::SafePointer<MostrelWindow> form (openForm (window, command));
            if (isForm (form))
            {
                auto route = list;
                route.command = command;
                route.title = form->getTitle();
                route.name = list.name + (command == WindowCommand::insert ? " > Insert: " : " > Edit: ") + route.title;
                found.add (route.name);
                forms.push_back (route);
                // A new document's line forms are those of a stored one.
                for (const auto& caption : lineButtons)
                    if (auto* button =
                            form != nullptr && command == WindowCommand::insert ? ownButton (*form, caption) : nullptr)
                    {
                        juce::Component::SafePointer<MostrelWindow> line (
                            newWindowAfter ([button] { clickWithPointer (*button); }));
                        if (isForm (line))
                        {
                            auto lineRoute = route;
                            lineRoute.lineButton = caption;
                            lineRoute.title = line->getTitle();
                            lineRoute.name = route.name + " > " + caption + ": " + lineRoute.title;
                            found.add (lineRoute.name);
                            forms.push_back (lineRoute);
                        }
                        if (line != nullptr)
                        {
                            line->closeMW();
                            pump (50);
                        }
                    }
            }
            if (form != nullptr)
            {
                form->closeMW();
                pump (50);
            }
        }
    };
    for (int i = 0; i < main->getNumButtons(); ++i)
    {
        const Route screen{main->getButton (i)->getButtonText(), i};
        juce::Component::SafePointer<MostrelWindow> window (openScreen (i));
        if (window == nullptr)
            continue;
        formsOf (*window, screen);
        juce::Array<juce::Component*> rows;
        if (window != nullptr)
            pickerRowsIn (*window->getWindowAction()->getComponent(), rows);
        for (int r = 0; r < rows.size() && window != nullptr; ++r)
        {
            juce::Component::SafePointer<MostrelWindow> picker (newWindowAfter ([&] { clickPickerRow (*rows[r]); }));
            if (picker == nullptr)
                continue;
            formsOf (*picker, {screen.name + " > " + rows[r]->getName(), i, -1, r});
            if (picker != nullptr)
                picker->closeMW();
            pump (50);
        }
        closeOpened();
    }
    if (auto* page = showSettings())
    {
        juce::Array<juce::Component*> rows;
        pickerRowsIn (*page, rows);
        for (int r = 0; r < rows.size(); ++r)
        {
            auto* button = dynamic_cast<juce::ButtonPropertyComponent*> (rows[r]);
            const Route list{"Nastavitve > " + (button != nullptr ? button->getButtonText() : rows[r]->getName()), -1,
                             r};
            juce::Component::SafePointer<MostrelWindow> window (newWindowAfter ([&] { clickPickerRow (*rows[r]); }));
            if (window == nullptr)
                continue;
            formsOf (*window, list);
            if (window != nullptr)
                window->closeMW();
            pump (50);
        }
    }
    closeOpened();

    StoredRows stored (*db);
    // What a form needs beside its typed rows before it stores anything.
    const std::map<juce::String, std::function<void (MostrelWindowAction&)>> prepare = {
        {"Nova serija",
         [] (MostrelWindowAction& form)
         {
             sorta white;
             white.id = 2;
             white.sorta = "Belo";
             white.active = true;
             if (auto* listener = dynamic_cast<SortaListener*> (&form))
                 listener->setSortaIDN (white, 1);
         }},
        {"Stopnja DDV",
         [] (MostrelWindowAction& form)
         {
             // The kind of a new rate, as a user picks it.
             if (auto* kind = rowsOf<juce::ComboBox> (*form.getComponent()).getFirst())
                 if (kind->getSelectedItemIndex() < 1)
                     kind->setSelectedItemIndex (1, juce::sendNotificationSync);
         }},
    };
    const auto open = [&] (const Route& route) -> MostrelWindow*
    {
        auto* list = openList (route);
        auto* form = list != nullptr ? openForm (*list, route.command) : nullptr;
        if (form != nullptr && route.lineButton.isNotEmpty())
        {
            auto* button = ownButton (*form, route.lineButton);
            form = button != nullptr ? newWindowAfter ([button] { clickWithPointer (*button); }) : nullptr;
            opened.push_back (form);
        }
        if (auto step = prepare.find (route.title); form != nullptr && step != prepare.end())
            step->second (*form->getWindowAction());
        // A user fills what the form needs before typing a wrong text into a row.
        if (form != nullptr)
        {
            const auto rows = rowsToType (*form->getWindowAction()->getComponent(), route.title, meanings);
            for (size_t k = 0; k < rows.size(); ++k)
                if (auto* label = rowsOf<juce::Label> (*rows[k].row).getFirst();
                    rows[k].needed && rows[k].kind != Kind::date && label != nullptr && label->getText().isEmpty())
                    ::typeInto (rows[k].row, validText (rows[k], (int) k, 0).first);
        }
        return form;
    };
    // Types a text into a row with the keys, the row scrolled into view first as a user does.
    const auto typeKeys = [] (const Row& r, const juce::String& text)
    {
        if (auto* view = r.row->findParentComponentOfClass<juce::Viewport>())
            if (auto* content = view->getViewedComponent())
            {
                view->setViewPosition (0, content->getLocalPoint (r.row, juce::Point<int>()).y);
                pump (20);
            }
        if (r.keys == r.row)
            return typeKeysInto (*r.keys, text);
        if (!focusOn (*r.keys))
            return false;
        pressKeys (*r.keys, text);
        return dynamic_cast<CalendarButtonPropertyComponent*> (r.row)->getTypedText() == text;
    };
    // A document's Save stores its head; its OK issues it.
    const auto buttonOf = [] (MostrelWindow& window)
    {
        auto* save = barButton (window, WindowCommand::save);
        return save != nullptr ? save : barButton (window, WindowCommand::ok);
    };

    // A form at fault ends its own walk, not the others'.
    const auto walkForm = [&] (const Route& route)
    {
        SCOPED_TRACE (route.name);
        ++openedForms::formWalked;
        juce::Component::SafePointer<MostrelWindow> window (open (route));
        ASSERT_NE (window, nullptr);
        auto* form = window->getWindowAction()->getComponent();
        auto rows = rowsToType (*form, route.title, meanings);
        stored.update();

        // What each row refuses: the window stays open, one box names the
        // row and the text, nothing stored changes.
        for (auto& r : rows)
            for (const auto& typed : refusedBy (r))
            {
                SCOPED_TRACE (r.caption + " typed \"" + typed + "\"");
                auto* shownLabel = r.keys == r.row ? rowsOf<juce::Label> (*r.row).getFirst() : nullptr;
                const auto held = shownLabel != nullptr ? shownLabel->getText() : juce::String();
                ASSERT_TRUE (typeKeys (r, typed)) << "the keys reach the row";
                const auto boxes = dialogs.getShown().size();
                clickWithPointer (*buttonOf (*window));
                pump (50);
                ASSERT_NE (window, nullptr) << "the window stays open";
                const auto change = stored.update();
                EXPECT_EQ (StoredRows::describe (change.added), "") << "nothing is stored";
                EXPECT_EQ (StoredRows::describe (change.removed), "");
                juce::StringArray shown;
                for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                    shown.add (dialogs.getShown()[b].text);
                ASSERT_EQ (shown.size(), 1) << "one box: " << shown.joinIntoString (" | ");
                if (typed.isEmpty() && r.emptyBox.isNotEmpty())
                    EXPECT_TRUE (shown[0].contains (r.emptyBox)) << shown[0];
                else
                {
                    EXPECT_TRUE (shown[0].startsWith (r.caption + ": ")) << shown[0];
                    EXPECT_TRUE (shown[0].contains ("\"" + typed.trim() + "\"")) << shown[0];
                }
                // The user gives up on the row the focus went back to, and
                // puts back what it held where the form, not the row, refused.
                for (auto* label : rowsOf<juce::Label> (*form))
                    label->hideEditor (true);
                if (shownLabel != nullptr && shownLabel->getText() != held)
                    ::typeInto (r.row, held);
                pump (20);
            }

        // What the rows take, typed into all of them and stored as typed: the
        // first valid text of each, then the dates with a time.
        const bool hasDates =
            std::any_of (rows.begin(), rows.end(), [] (const Row& r) { return r.kind == Kind::date; });
        for (int which = 0;
             which < (hasDates ? 2 : 1) && !refusalsOnly.contains (route.name) && route.lineButton.isEmpty(); ++which)
        {
            SCOPED_TRACE (which == 0 ? "valid texts" : "dates with a time");
            if (window == nullptr)
            {
                window = open (route);
                ASSERT_NE (window, nullptr);
                form = window->getWindowAction()->getComponent();
                rows = rowsToType (*form, route.title, meanings);
                stored.update();
            }
            for (size_t k = 0; k < rows.size(); ++k)
                ASSERT_TRUE (typeKeys (rows[k], validText (rows[k], (int) k, which).first)) << rows[k].caption;
            const auto boxes = dialogs.getShown().size();
            clickWithPointer (*buttonOf (*window));
            pump (100);
            juce::StringArray shown;
            for (auto b = boxes; b < dialogs.getShown().size(); ++b)
                shown.add (dialogs.getShown()[b].text);
            EXPECT_EQ (shown.joinIntoString (" | "), "") << "no box";
            const auto change = stored.update();
            for (size_t k = 0; k < rows.size(); ++k)
            {
                const auto expected = validText (rows[k], (int) k, which);
                bool kept = false;
                for (auto& row : change.added)
                    for (auto& field : row.fields)
                        kept = kept || FormRows::storesTyped (field, expected.second, rows[k].kind);
                EXPECT_TRUE (kept) << rows[k].caption << ": \"" << expected.first << "\" stored as " << expected.second
                                   << "; stored: " << StoredRows::describe (change.added);
            }
            if (window != nullptr)
            {
                window->closeMW();
                pump (50);
            }
        }

        // A stored record emptied in every row that may stay empty keeps
        // nothing of what those rows held.
        if (route.command != WindowCommand::edit || route.lineButton.isNotEmpty())
            return;
        SCOPED_TRACE ("rows emptied");
        window = open (route);
        ASSERT_NE (window, nullptr);
        rows = rowsToType (*window->getWindowAction()->getComponent(), route.title, meanings);
        stored.update();
        std::vector<std::pair<juce::String, Row>> held;
        // A text the form shows twice (a label that is also the delivery
        // note's number) cannot say which column kept it.
        const auto shownOnce = [form = window->getWindowAction()->getComponent()] (juce::Label& own)
        {
            for (auto* other : rowsOf<juce::Label> (*form))
                if (other != &own && other->getText() == own.getText())
                    return false;
            return true;
        };
        for (auto& r : rows)
            if (auto* label = rowsOf<juce::Label> (*r.row).getFirst();
                !r.needed && r.kind != Kind::date && label != nullptr && label->getText().isNotEmpty()
                && shownOnce (*label))
            {
                held.push_back ({label->getText().replace (",", "."), r});
                ASSERT_TRUE (typeKeys (r, "")) << r.caption;
            }
        if (held.empty())
            return;
        const auto boxes = dialogs.getShown().size();
        clickWithPointer (*buttonOf (*window));
        pump (100);
        juce::StringArray shown;
        for (auto b = boxes; b < dialogs.getShown().size(); ++b)
            shown.add (dialogs.getShown()[b].text);
        EXPECT_EQ (shown.joinIntoString (" | "), "") << "no box";
        const auto change = stored.update();
        EXPECT_FALSE (change.added.empty()) << "the record is stored";
        for (auto& [text, r] : held)
            for (auto& row : change.added)
                for (auto& field : row.fields)
                    EXPECT_FALSE (FormRows::storesTyped (field, text, r.kind))
                        << r.caption << " keeps \"" << text << "\": " << StoredRows::describe ({row});
        if (window != nullptr)
        {
            window->closeMW();
            pump (50);
        }
    };
    for (const auto& route : forms)
        walkForm (route);
    closeOpened();
    std::cout << "walked " << found.size() << " forms in " << (juce::Time::getMillisecondCounter() - started)
              << " ms\n";
    EXPECT_EQ (found.joinIntoString ("\n"), walkedForms.joinIntoString ("\n"))
        << "every form found is walked, and every form of the walk is found";
}
