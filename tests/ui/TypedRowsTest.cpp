#include "UiFixture.h"

#include "ui/calendar/CalendarButtonPropertyComponent.h"
#include "ui/windows/Gumbi.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowAction.h"
#include "ui/windows/WindowCommand.h"

namespace
{
    /** A form of a number row, a text row and a date row whose OK records
        what the rows hold at the moment it acts, the number and the text as
        the form's listeners of their values heard them (as a form works out
        a vintage or the bottles of a volume from a row). */
    class TypedForm : public juce::Component, public MostrelWindowAction, private juce::Value::Listener
    {
    public:
        explicit TypedForm (std::vector<juce::String>& actedOn) : taken (actedOn)
        {
            quantityValue.addListener (this);
            noteValue.addListener (this);
            juce::Array<juce::PropertyComponent*> rows;
            quantity = MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                                               quantityValue, "Kolicina", 20,
                                                               MostrelNumberPropertyComponent::Kind::decimal,
                                                               MostrelNumberPropertyComponent::Limits{2, 0.0, 1000.0}));
            note = MostrelPropertyPanel::addRow (
                rows, std::make_unique<MostrelTextPropertyComponent> (noteValue, "Opomba", 10, false));
            date = MostrelPropertyPanel::addRow (rows,
                                                 std::make_unique<CalendarButtonPropertyComponent> ("Datum", this, 1));
            setCalendarDate (*date, "2020-01-01 10:00:00");
            panel.addProperties (rows);
            addAndMakeVisible (panel);
            setSize (400, 300);
        }

        void resized() override { panel.setBounds (getLocalBounds()); }

        void valueChanged (juce::Value& value) override
        {
            (value.refersToSameSourceAs (quantityValue) ? heardQuantity : heardNote) = value.toString();
        }

        bool okAction() override
        {
            taken.push_back (heardQuantity + "|" + heardNote + "|" + date->getDateValue().toString());
            setCloseWindow (true);
            return true;
        }

        juce::Value quantityValue{juce::var ("100")}, noteValue{juce::var ("stara")};
        juce::String heardQuantity{"100"}, heardNote{"stara"};
        MostrelPropertyPanel panel;
        juce::PropertyComponent *quantity = nullptr, *note = nullptr;
        CalendarButtonPropertyComponent* date = nullptr;
        std::vector<juce::String>& taken;
    };

} // namespace

class TypedRowsTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings ("\"decimalna_vejica\" = \",\"\n", false));
    }

    void TearDown() override
    {
        UiTest::TearDown();
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
};

// A user who types into a row and goes straight for OK with the pointer: OK
// acts on what the box shows, and the form's listeners of the row's value
// have heard of it before, or, when the row refuses it, does not act at
// all, keeps the window open and says in one box which row refused what and
// why, with the focus back on that row.
TEST_F (TypedRowsTest, okActsOnlyOnWhatEveryRowShowsAndARefusalStopsItNamingTheRow)
{
    struct Case
    {
        const char* row;
        const char* typed;
        const char* taken; ///< what OK acts on; null: refused
        const char* why;   ///< translation key the refusal gives
    };
    const Case cases[] = {
        {"Kolicina", "250,5", "250,5|stara|2020-01-01 10:00:00", nullptr},
        {"Kolicina", "3a0", nullptr, "ni stevilo"},
        {"Kolicina", "0,001", nullptr, "ima vec decimalk kot"},
        {"Kolicina", "-5", nullptr, "ni v obsegu"},
        {"Kolicina", "1000,01", nullptr, "ni v obsegu"},
        {"Kolicina", "", "|stara|2020-01-01 10:00:00", nullptr},
        {"Opomba", "nova", "100|nova|2020-01-01 10:00:00", nullptr},
        {"Datum", "2024-06-01", "100|stara|2024-06-01 12:00:00", nullptr},
        {"Datum", "1.6.2024 14:30", "100|stara|2024-06-01 14:30:00", nullptr},
        {"Datum", "31.02.2026", nullptr, "ni datum"},
        {"Datum", "1.6.24", nullptr, "ni datum"},
        {"Datum", "1.6.2024 14", nullptr, "ni datum"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.row) + " typed \"" + c.typed + "\"");
        std::vector<juce::String> actedOn;
        auto owned = std::make_unique<TypedForm> (actedOn);
        auto* form = owned.get();
        juce::Component::SafePointer<MostrelWindow> window (
            MostrelWindow::launchNormal ("typed rows", std::move (owned), nullptr, nullptr));
        ASSERT_NE (window, nullptr);
        pump();

        auto* row = juce::String (c.row) == "Kolicina" ? form->quantity
                    : juce::String (c.row) == "Opomba" ? form->note
                                                       : static_cast<juce::PropertyComponent*> (form->date);
        if (row == form->date)
        {
            auto* button = rowsOf<juce::Button> (*row).getFirst();
            ASSERT_TRUE (button != nullptr && focusOn (*button));
            pressKeys (*button, c.typed);
        }
        else
            ASSERT_TRUE (typeKeysInto (*row, c.typed));

        const auto boxes = dialogs.getShown().size();
        auto* ok = barButton (*window, WindowCommand::ok);
        ASSERT_NE (ok, nullptr);
        clickWithPointer (*ok);
        pump();

        if (c.taken != nullptr)
        {
            EXPECT_EQ (actedOn, std::vector<juce::String>{c.taken});
            EXPECT_EQ (window, nullptr) << "OK closes the window";
            EXPECT_EQ (dialogs.getShown().size(), boxes);
            continue;
        }
        if (window == nullptr)
        {
            ADD_FAILURE() << "the window closed, OK acted on " << actedOn.front();
            continue;
        }
        EXPECT_TRUE (actedOn.empty()) << "OK acted on " << actedOn.front();
        ASSERT_EQ (dialogs.getShown().size(), boxes + 1) << "one box";
        const auto& text = dialogs.getShown().back().text;
        EXPECT_TRUE (text.startsWith (juce::String (c.row) + ": ")) << text;
        EXPECT_TRUE (text.contains ("\"" + juce::String (c.typed) + "\"")) << text;
        EXPECT_TRUE (text.contains (juce::translate (c.why))) << text;
        EXPECT_TRUE (row->hasKeyboardFocus (true)) << "the focus is back on the row";
        EXPECT_EQ (form->quantityValue.toString(), "100");
        EXPECT_EQ (form->date->getDateValue().toString(), "2020-01-01 10:00:00");
        window->closeMW();
        pump();
    }
}

// A form writes into a row's value what it holds (an empty vessel's vintage
// 0); the row shows it and refuses nothing, and still refuses a typed text.
TEST_F (TypedRowsTest, aValueTheFormWritesIsShownWithoutARefusal)
{
    juce::Value held (juce::var ("2020"));
    MostrelNumberPropertyComponent row (held, "Letnik", 20, MostrelNumberPropertyComponent::Kind::whole,
                                        MostrelNumberPropertyComponent::Limits{0, 1.0, 2499.0, true});
    row.setSize (300, 25);
    const auto boxes = dialogs.getShown().size();
    held = "0";
    pump();
    EXPECT_EQ (dialogs.getShown().size(), boxes);
    EXPECT_EQ (held.toString(), "0");

    EXPECT_EQ (typeInto (&row, "2500"), "0");
    pump();
    ASSERT_EQ (dialogs.getShown().size(), boxes + 1);
    EXPECT_TRUE (dialogs.getShown().back().text.startsWith ("Letnik: ")) << dialogs.getShown().back().text;
    EXPECT_EQ (held.toString(), "0");
}
