#include "PartnersFixture.h"

#include "app/DisabledPropertyComponent.h"
#include "app/MainScreens.h"
#include "app/PropertiesMostrel.h"
#include "partners/DDVTableButtonPropertyComponent.h"
#include "partners/DrzavaTableButtonPropertyComponent.h"
#include "partners/KlavzuleTableButtonPropertyComponent.h"
#include "partners/PartnersScreens.h"
#include "partners/PregledBazeDDV.h"

namespace
{
    template <typename Row> Row* rowOnPage (PropertiesMostrel& page)
    {
        for (auto* section : page.getPanel().getHolder().sections)
            for (int i = 0; i < section->getNumProperties(); ++i)
                if (auto* row = dynamic_cast<Row*> (section->getProperty (i)))
                    return row;
        return nullptr;
    }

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
    void TearDown() override
    {
        page.reset();
        MainScreens::clear();
        PartnersTest::TearDown();
        PropertiesMostrel::releaseStartLook();
    }

    void makePage()
    {
        parent.setSize (900, 700);
        page = std::make_unique<PropertiesMostrel> (&parent);
        parent.addAndMakeVisible (page.get());
        page->setBounds (parent.getLocalBounds());
        pump();
    }

    juce::Component parent;
    std::unique_ptr<PropertiesMostrel> page;
};

TEST_F (SettingsRows, thePageBuiltAfterTheRegistrationEnablesTheThreeRows)
{
    MainScreens::clear();
    makePage();
    const auto before = disabledButtonTexts (*page);
    for (auto* key : {"ddv_naslov_okna", "drzava_naslov_okna", "DDV klavzule"})
        EXPECT_TRUE (before.contains (juce::translate (key))) << key << " is disabled before";
    page.reset();

    registerPartnersScreens();
    makePage();
    const auto after = disabledButtonTexts (*page);
    EXPECT_EQ (after.size(), before.size() - 3);

    auto* vat = rowOnPage<DDVTableButtonPropertyComponent> (*page);
    auto* countries = rowOnPage<DrzavaTableButtonPropertyComponent> (*page);
    auto* clauses = rowOnPage<KlavzuleTableButtonPropertyComponent> (*page);
    ASSERT_TRUE (vat != nullptr && countries != nullptr && clauses != nullptr);
    EXPECT_EQ (vat->getButtonText(), "Stopnje DDV");
    EXPECT_EQ (countries->getButtonText(), u8 ("Države"));
    EXPECT_EQ (clauses->getButtonText(), "Klavzule DDV");
    EXPECT_EQ (vat->getName(), juce::translate ("Edit"));
    for (auto* row :
         {static_cast<MostrelButtonPropertyComponent*> (vat), static_cast<MostrelButtonPropertyComponent*> (countries),
          static_cast<MostrelButtonPropertyComponent*> (clauses)})
        EXPECT_TRUE (row->getButton()->isEnabled());

    vat->getButton()->triggerClick();
    pump();
    auto* browser = screenOf<PregledBazeDDV> (vat->childWindow.get());
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (browser->isEditing());
    EXPECT_EQ (dynamic_cast<MostrelWindow*> (vat->childWindow.get())->getTitle(), "Stopnje DDV");
}
