/*
 * Seeds varieties and plots for the tests and works the colour button of a variety form through
 * its real windows. The inserting helpers return the new row's id; the colour helpers both go
 * through the button in the form's colour row.
 */
#include "VineyardFixture.h"

#include "ui/forms/SelectorBarve.h"
#include "tests/support/TestCellar.h"

int VineyardTest::addVariety (const std::string& name, int barva, int tip)
{
    return TestCellar::Variety (db, name).okrajsano (name.substr (0, 3)).barva (barva).tip (tip).active().insert();
}

int VineyardTest::addPlot (const std::string& name, int grower, int country)
{
    db.exec ("INSERT INTO parcela(ime,vinogradnik,gerkpid,drzava,active) VALUES('" + name + "',"
             + std::to_string (grower) + ",'G-" + name + "'," + (country > 0 ? std::to_string (country) : "NULL")
             + ",1)");
    // The row just inserted has the largest id as long as ids ascend.
    return std::stoi (db.value ("SELECT MAX(id) FROM parcela"));
}

void VineyardTest::chooseColour (SortaEdit& form, juce::Colour colour)
{
    auto& button = form.getColourRow().getColourButton();
    button.triggerClick();
    // triggerClick() only posts the click, so messages must run before the child window can be
    // there.
    pump();
    auto* window = button.childWindow.get();
    ASSERT_NE (window, nullptr);
    auto* selector = screenOf<SelectorBarve> (window);
    ASSERT_NE (selector, nullptr);
    selector->setCurrentColour (colour);
    click (window, 1);
}

juce::uint32 VineyardTest::shownColour (SortaEdit& form)
{
    return form.getColourRow().getColourButton().getColour().getARGB();
}
