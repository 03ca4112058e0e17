/*
 * Types unusable texts into the number boxes of the harvest, transfer and cellar work forms and
 * then posts what the forms still hold. Three kinds of row are wrapped in a common Box with a way
 * to type and a way to read the held value, so one loop can put them all through the same texts.
 * Valid values are set first, since the last step checks that exactly these reach the database.
 */
#include "OperationsFixture.h"
#include "tests/cellar/plan/SliderTyping.h"

#include "cellar/operations/Pretok.h"
#include "cellar/operations/Trgatev.h"
#include "cellar/operations/VinskoOpravilo.h"
#include "cellar/plan/VolumeSliderPropertyComponent.h"
#include "cellar/treatments/TreatmentKind.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/ValChoicePropertyComponent.h"

namespace
{
    // Searches depth first and returns the first component that has both the wanted type and the
    // name, or null. A child with the right name but another type is not a match, yet its own
    // children are still searched.
    template <typename Row> Row* rowNamed (juce::Component& form, const juce::String& name)
    {
        for (auto* child : form.getChildren())
        {
            if (auto* row = dynamic_cast<Row*> (child); row != nullptr && row->getName() == name)
                return row;
            if (auto* found = rowNamed<Row> (*child, name))
                return found;
        }
        return nullptr;
    }

    /** One number box of a form: how to type into it and what it holds. */
    struct Box
    {
        juce::String name;
        std::function<void (const juce::String&)> type;
        std::function<juce::String()> held;
    };

    // The box keeps a bare pointer to the row, so it may be used only while the form exists. It
    // reads the slider's quantity, not its displayed text.
    Box sliderBox (VolumeSliderPropertyComponent* row)
    {
        return {row->getName(), [row] (const juce::String& text) { typeIntoSlider (row->getSlider(), text); },
                [row] { return juce::String (row->getQuantity().toSql()); }};
    }

    // A juce::Value copy shares its source with the original, so held() follows the form's value.
    // The synchronous notification makes setText run the label's listeners as an edit would.
    Box labelBox (ValChoicePropertyComponent* row, juce::Value value)
    {
        return {row->getName(),
                [row] (const juce::String& text) { row->getLabel().setText (text, juce::sendNotificationSync); },
                [value] { return value.toString(); }};
    }

    Box textBox (juce::TextPropertyComponent* row, juce::Value value)
    {
        return {row->getName(), [row] (const juce::String& text) { row->setText (text); },
                [value] { return value.toString(); }};
    }
} // namespace

// Every number box of the cellar operations' forms refuses a text that is not
// a number, with a box naming its row, and keeps what it held; a slider also
// refuses an empty text, a negative quantity and one past its end (which it
// used to cut to the end without a word). What the form posts afterwards is
// what it held before.
TEST_F (OperationsTest, aTypedTextThatIsNoNumberIsRefusedInEveryNumberBoxNamingItsRow)
{
    const auto zascita = TreatmentKind::find ("zascita");
    ASSERT_NE (zascita, nullptr);
    for (auto operation : {Filled::harvest, Filled::transfer, Filled::cellarWork})
    {
        auto* editor = openFilled (operation);
        ASSERT_NE (editor, nullptr);
        pump();
        // Sliders are kept apart from the other rows because some of the texts are tried on
        // sliders alone.
        std::vector<Box> sliders, rows;
        if (auto* harvest = dynamic_cast<Trgatev*> (editor))
            sliders.push_back (sliderBox (harvest->getJuiceSlider()));
        if (auto* transfer = dynamic_cast<Pretok*> (editor))
        {
            sliders.push_back (sliderBox (transfer->getQuantitySlider()));
            sliders.push_back (sliderBox (transfer->getLossSlider()));
        }
        if (auto* work = dynamic_cast<VinskoOpravilo*> (editor))
            sliders.push_back (sliderBox (work->getLossSlider()));

        sredstvo protection;
        // The operation's number in the name gives every round an agent of its own.
        protection.id = addAgent ("Zascita " + std::to_string ((int) operation));
        editor->setSredstvoIDN (protection, zascita->slot);
        auto& agent = editor->getTreatment (zascita->slot);
        // The starting values are written with a decimal comma; they must survive all the refused
        // texts below.
        agent.kolicina = "2,5";
        editor->analysis.value[analiza::skis] = "6,2";
        editor->analysis.value[analiza::ph] = "3,4";
        pump();
        auto* agentRow = rowNamed<ValChoicePropertyComponent> (*editor, juce::translate ("zascita_kolicina"));
        auto* acidRow = rowNamed<ValChoicePropertyComponent> (*editor, juce::translate ("analiza_skis"));
        auto* phRow = rowNamed<juce::TextPropertyComponent> (*editor, juce::translate ("analiza_ph"));
        ASSERT_NE (agentRow, nullptr);
        ASSERT_NE (acidRow, nullptr);
        ASSERT_NE (phRow, nullptr);
        rows.push_back (labelBox (agentRow, agent.kolicina));
        rows.push_back (labelBox (acidRow, editor->analysis.value[analiza::skis]));
        rows.push_back (textBox (phRow, editor->analysis.value[analiza::ph]));

        struct Typed
        {
            const char* text;
            const char* refusal;
            bool slidersOnly;
        };
        // "3a0", "6a2" and "1,5e2" all begin with a valid number, so a parser that stops at the
        // first bad character would accept part of them. The empty text, -1 and 1200 are tried on
        // sliders only; 1200 lies past the end of each slider in these forms.
        const Typed texts[] = {
            {"3a0", "ni stevilo", false}, {"6a2", "ni stevilo", false}, {"1,5e2", "ni stevilo", false},
            {"", "ni stevilo", true},     {"-1", "ni v obsegu", true},  {"1200", "ni v obsegu", true},
        };
        for (const auto* boxes : {&sliders, &rows})
            for (const auto& box : *boxes)
                for (const auto& t : texts)
                {
                    if (t.slidersOnly && boxes != &sliders)
                        continue;
                    SCOPED_TRACE ((box.name + " typed \"" + t.text + "\"").toStdString());
                    const auto before = box.held();
                    // Counting the boxes first makes sure the text read below belongs to this
                    // typing and not to an earlier refusal.
                    const auto shown = dialogs.getShown().size();
                    box.type (t.text);
                    pump();
                    EXPECT_EQ (box.held(), before);
                    ASSERT_GT (dialogs.getShown().size(), shown);
                    EXPECT_TRUE (dialogs.getShown().back().text.startsWith (box.name + ": "))
                        << dialogs.getShown().back().text;
                    EXPECT_TRUE (dialogs.getShown().back().text.contains (juce::translate (t.refusal)))
                        << dialogs.getShown().back().text;
                }

        ASSERT_TRUE (pressOk()) << lastError();
        {
            // The newest row of each table is the one just posted. The commas have become points,
            // and ph is rounded to one decimal in the query so that an inexact stored value still
            // compares equal.
            EXPECT_EQ (data.db.value ("SELECT kolicina FROM zascita ORDER BY id DESC LIMIT 1"), "2.5");
            EXPECT_EQ (data.db.value ("SELECT skis FROM analiza ORDER BY id DESC LIMIT 1"), "6.2");
            EXPECT_EQ (data.db.value ("SELECT ROUND(ph,1) FROM analiza ORDER BY id DESC LIMIT 1"), "3.4");
        }
    }
}
