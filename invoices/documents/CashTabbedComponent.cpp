/*
 * Fills the tab bar with the tables of one mode and keeps them alive. The tabs only point at the
 * tables, while contents owns them; addTable extends both together, so an index means the same
 * table in either.
 */
#include "CashTabbedComponent.h"

#include "data/values/DocumentChoices.h"
#include "ui/browser/ClosingTabFactory.h"
#include "ui/browser/PregledBaze.h"

CashTabbedComponent::CashTabbedComponent (int mode, int premisesId, int registerId)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    setTabBarDepth (tabDepth);
    // Another mode would index outside methodsOfMode below.
    if (mode != 1 && mode != 2)
        return;

    // Row mode - 1, in tab order: mode 2 gives methods 5, 6 and 7.
    static const int methodsOfMode[2][3] = {{2, 3, 1}, {5, 6, 7}};
    const auto methods = nacinPlacilaChoices();
    for (int method : methodsOfMode[mode - 1])
        addTable (ClosingTabFactory::create (ClosingTabFactory::Kind::cash, method, premisesId, registerId),
                  methods.getCaptionFor (method));
    addTable (ClosingTabFactory::create (ClosingTabFactory::Kind::vatByRate, mode, premisesId, registerId),
              TRANS ("DDVPregledRacuni"));
}

CashTabbedComponent::~CashTabbedComponent()
{
    // The tabs go first, since they hold plain pointers to the tables deleted next.
    clearTabs();
    while (!contents.empty())
        contents.pop_back();
}

void CashTabbedComponent::addTable (std::unique_ptr<PregledBaze> table, const juce::String& caption)
{
    if (table == nullptr)
        return;
    // The false keeps the tab from deleting a table that contents owns.
    addTab (caption, findColour (juce::TabbedComponent::backgroundColourId), table.get(), false);
    contents.push_back (std::move (table));
}

PregledBaze* CashTabbedComponent::getContent (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, contents.size()) ? contents[(size_t) index].get() : nullptr;
}

void CashTabbedComponent::lookAndFeelChanged()
{
    // Only the shown tab is a child; the others hear of the change from here.
    for (auto it = contents.rbegin(); it != contents.rend(); ++it)
        if ((*it)->getParentComponent() == nullptr)
            (*it)->sendLookAndFeelChange();

    const auto background = findColour (juce::TabbedComponent::backgroundColourId);
    for (int i = 0; i < getNumTabs(); ++i)
        setTabBackgroundColour (i, background);

    juce::Label scratch;
    const int depth = (int) (2.0f * juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (scratch).getHeight());
    // Lays out again only on a real change: a label font 15 high gives 30, the initial depth.
    if (depth != tabDepth)
    {
        tabDepth = depth;
        setTabBarDepth (depth);
        resized();
    }
}
