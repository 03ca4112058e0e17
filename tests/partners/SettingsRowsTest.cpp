/*
 * Tests how the settings page follows the screens that registerPartnersScreens puts into
 * MainScreens. A PropertiesMostrel page is built inside a parent component, and its rows are found
 * by walking the panel's sections and casting to the wanted row type. A row whose screen is not
 * registered appears as a DisabledPropertyComponent, so the registration has to come before the
 * page is built. The default-variety rows also read and write SettingsStore::current(), which the
 * tests prepare before building the page and read again afterwards.
 */
#include "PartnersFixture.h"

#include "data/upgrades/UpgradeSettingKeys.h"
#include "ui/forms/DisabledPropertyComponent.h"
#include "ui/windows/MainScreens.h"
#include "app/PropertiesMostrel.h"
#include "data/settings/SettingsStore.h"
#include "partners/DDVTableButtonPropertyComponent.h"
#include "partners/DefaultSortaPropertyComponent.h"
#include "partners/DrzavaTableButtonPropertyComponent.h"
#include "partners/KlavzuleTableButtonPropertyComponent.h"
#include "partners/PartnersScreens.h"
#include "partners/PregledBazeDDV.h"
#include "partners/PregledBazeSorta.h"

namespace
{
    // Returns the first row of the wanted type in page order, or nullptr when the page has none,
    // for instance while a disabled row stands in its place. The page owns the row, so the pointer
    // dies with the page.
    template <typename Row> Row* rowOnPage (PropertiesMostrel& page)
    {
        for (auto* section : page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<Row*> (section->getProperty (i)))
                    return row;
        return nullptr;
    }

    // Keeps the order of the page, which the tests rely on: index 0 is the white default, index 1
    // the red one.
    juce::Array<DefaultSortaPropertyComponent*> varietyRows (PropertiesMostrel& page)
    {
        juce::Array<DefaultSortaPropertyComponent*> rows;
        for (auto* section : page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<DefaultSortaPropertyComponent*> (section->getProperty (i)))
                    rows.add (row);
        return rows;
    }

    // A default variety is stored as a pair of id and name, so the two rows use four keys.
    const SettingKey defaultVarietyKeys[] = {
        UpgradeSettingKeys::beloBrezOznakeId, UpgradeSettingKeys::beloBrezOznakeSorta,
        UpgradeSettingKeys::rdeceBrezOznakeId, UpgradeSettingKeys::rdeceBrezOznakeSorta};

    // The texts are copied, so the list can still be compared after its page is destroyed.
    juce::StringArray disabledButtonTexts (PropertiesMostrel& page)
    {
        juce::StringArray texts;
        for (auto* section : page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<DisabledPropertyComponent*> (section->getProperty (i)))
                    texts.add (row->getButtonText());
        return texts;
    }
} // namespace

class SettingsRows : public PartnersTest
{
protected:
    // The page goes first, while the registry and the base fixture it was built on still stand.
    // Clearing MainScreens keeps registered screens from enabling rows in a later test.
    void TearDown() override
    {
        page.reset();
        MainScreens::clear();
        PartnersTest::TearDown();
        PropertiesMostrel::releaseStartLook();
    }

    // Registry and settings must be ready before this call, because the tests judge the rows as
    // they come out of the construction. It can be called again once the old page is reset.
    void makePage()
    {
        parent.setSize (900, 700);
        page = std::make_unique<PropertiesMostrel> (&parent);
        parent.addAndMakeVisible (page.get());
        page->setBounds (parent.getLocalBounds());
        pump();
    }

    // Declared before the page, so it outlives the page that was given its address.
    juce::Component parent;
    std::unique_ptr<PropertiesMostrel> page;
};

TEST_F (SettingsRows, thePageBuiltAfterTheRegistrationEnablesItsRows)
{
    // Starts from an empty registry, so that the first page shows the disabled state whatever ran
    // earlier.
    MainScreens::clear();
    makePage();
    const auto before = disabledButtonTexts (*page);
    for (auto* key : {"ddv_naslov_okna", "drzava_naslov_okna", "DDV klavzule"})
        EXPECT_TRUE (before.contains (juce::translate (key))) << key << " is disabled before";
    // removeString drops every occurrence of the prompt, so a size smaller by exactly 2 means that
    // two disabled rows carried it.
    auto prompts = before;
    prompts.removeString (juce::translate ("Izberi sorto"));
    EXPECT_EQ (prompts.size(), before.size() - 2) << "both default-variety rows are disabled before";
    EXPECT_TRUE (varietyRows (*page).isEmpty());
    page.reset();

    registerPartnersScreens();
    makePage();
    const auto after = disabledButtonTexts (*page);
    // Five rows change: the three table buttons and the two default-variety rows.
    EXPECT_EQ (after.size(), before.size() - 5);
    EXPECT_FALSE (after.contains (juce::translate ("Izberi sorto")));
    const auto varieties = varietyRows (*page);
    ASSERT_EQ (varieties.size(), 2);
    EXPECT_EQ (varieties[0]->getName(), juce::translate ("Belo brez oznake sorte"));
    EXPECT_EQ (varieties[1]->getName(), juce::translate ("Rdece brez oznake sorte"));
    EXPECT_TRUE (varieties[0]->getButton()->isEnabled() && varieties[1]->getButton()->isEnabled());

    auto* vat = rowOnPage<DDVTableButtonPropertyComponent> (*page);
    auto* countries = rowOnPage<DrzavaTableButtonPropertyComponent> (*page);
    auto* clauses = rowOnPage<KlavzuleTableButtonPropertyComponent> (*page);
    // A nullptr here means the row is still a disabled one, and the checks below would dereference
    // it.
    ASSERT_TRUE (vat != nullptr && countries != nullptr && clauses != nullptr);
    EXPECT_EQ (vat->getButtonText(), "Stopnje DDV");
    EXPECT_EQ (countries->getButtonText(), u8 ("Države"));
    EXPECT_EQ (clauses->getButtonText(), "Klavzule DDV");
    EXPECT_EQ (vat->getName(), juce::translate ("Edit"));
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // three different row classes.
    for (auto* row :
         {static_cast<MostrelButtonPropertyComponent*> (vat), static_cast<MostrelButtonPropertyComponent*> (countries),
          static_cast<MostrelButtonPropertyComponent*> (clauses)})
        EXPECT_TRUE (row->getButton()->isEnabled());

    // triggerClick only posts the click, so the window exists after the messages have been pumped.
    vat->getButton()->triggerClick();
    pump();
    auto* browser = screenOf<PregledBazeDDV> (vat->childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (vat->childWindow.get())->getTitle(), "Stopnje DDV");
}

TEST_F (SettingsRows, missingDefaultVarietyKeysAreWrittenBackWhenThePageIsBuilt)
{
    auto& settings = SettingsStore::current();
    // With the keys gone, whatever is found below was written while the page was built.
    for (const auto& key : defaultVarietyKeys)
        settings.removeValue (key);

    registerPartnersScreens();
    makePage();
    for (const auto& key : defaultVarietyKeys)
        EXPECT_TRUE (settings.containsKey (key)) << key;
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::beloBrezOznakeId), "0");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeId), "0");
    // The fallback "missing" tells a stored empty text from an absent key, which would return the
    // fallback.
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::beloBrezOznakeSorta, "missing"), "");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeSorta, "missing"), "");
    for (auto* row : varietyRows (*page))
        EXPECT_EQ (row->getButtonText(), juce::translate ("Izberi sorto"));
}

TEST_F (SettingsRows, choosingTheWhiteDefaultVarietyWritesOnlyTheWhiteKeys)
{
    auto& settings = SettingsStore::current();
    // White starts with id 1 and no name, red with a full pair. Red's values differ from the ones
    // chosen below, so a write to the wrong keys would show.
    settings.setValue (UpgradeSettingKeys::beloBrezOznakeId, 1);
    settings.setValue (UpgradeSettingKeys::beloBrezOznakeSorta, "");
    settings.setValue (UpgradeSettingKeys::rdeceBrezOznakeId, 3);
    settings.setValue (UpgradeSettingKeys::rdeceBrezOznakeSorta, u8 ("Rdeče"));

    registerPartnersScreens();
    makePage();
    const auto rows = varietyRows (*page);
    ASSERT_EQ (rows.size(), 2);
    EXPECT_EQ (rows[1]->getButtonText(), u8 ("Rdeče")) << "the stored red variety is shown";

    rows[0]->buttonClicked();
    auto* browser = screenOf<PregledBazeSorta> (rows[0]->childWindow.get());
    ASSERT_NE (browser, nullptr);
    // The browser's rows have to be loaded before the search below can find id 2.
    settle();
    // Stays -1 when no row has id 2, and the assertion then stops the test before a row is
    // selected.
    int white = -1;
    for (int i = 0; i < browser->getNumRows(); ++i)
        if (browser->getRow (i)->getIntAttribute ("id") == 2)
            white = i;
    ASSERT_GE (white, 0);
    browser->getTable().selectRow (white);
    browser->cellClicked (white, 2, mouseEventAt (*browser, {5, 5}));

    // The choice closes the window within the click itself; no messages are pumped in between.
    EXPECT_EQ (rows[0]->childWindow.get(), nullptr);
    EXPECT_EQ (rows[0]->getButtonText(), "Belo");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::beloBrezOznakeId), "2");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::beloBrezOznakeSorta), "Belo");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeId), "3");
    EXPECT_EQ (settings.getValue (UpgradeSettingKeys::rdeceBrezOznakeSorta), u8 ("Rdeče"));
}
