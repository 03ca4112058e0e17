/*
 * Builds the browsers that show one article from several sides and puts them into tabs. The
 * constructor reads the lot from the owner once and passes it to the create functions, which
 * append their conditions to a base query of PregledBazeArtikel and then adjust sorting and
 * visible columns. Those functions are static and use nothing of the tab set, so they can also be
 * called without one.
 */
#include "ManagerTabbedComponent.h"
#include "ArticleType.h"
#include "ArtikelManager.h"
#include "PregledBazeArtikel.h"
#include "PregledBazeKosovnica.h"

#include "cellar/treatments/Kompozicija.h"

namespace
{
    constexpr int quotation = 1, issued = 30;

    // Columns named in neither list keep the visibility their layout gave them.
    void show (PregledBaze& browser, std::initializer_list<int> shown, std::initializer_list<int> hidden)
    {
        auto& header = browser.getTable().getHeader();
        for (int id : shown)
            header.setColumnVisible (id, true);
        for (int id : hidden)
            header.setColumnVisible (id, false);
    }
} // namespace

ManagerTabbedComponent::ManagerTabbedComponent (ArtikelManager* managerOwner)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), owner (managerOwner)
{
    setName ("ManagerTabbedComponent");
    const auto lot = owner->getHramba();
    const auto colour = findColour (juce::TabbedComponent::backgroundColourId);
    // release() gives up the pointer and the final true makes the tab set delete the content, so
    // ownership passes over without a gap.
    addTab (TRANS ("ArtikelManager_zaloga"), colour, createZaloga (lot).release(), true);
    addTab (TRANS ("ArtikelManager_details"), colour, createDetails (lot).release(), true);
    addTab (TRANS ("ArtikelManager_kosovnica"), colour, PregledBazeKosovnica::create (lot).release(), true);
    // This tab is conditional, so the index of the sales tab varies: 4 for a batch article, 3
    // otherwise.
    if (lot.artikel.tip.id == ArticleType::batch)
        addTab (TRANS ("ArtikelManager_kompozicija"), colour, createKompozicija (lot.serija).release(), true);
    addTab (TRANS ("ArtikelManager_prodaja"), colour, createProdaja (lot).release(), true);
}

std::unique_ptr<PregledBazeArtikel> ManagerTabbedComponent::createZaloga (Hramba lot)
{
    auto browser = std::make_unique<PregledBazeArtikel> (
        PregledBazeArtikel::getZalogaQuery() + " WHERE h.active=1 AND a.id=" + juce::String (lot.artikel.id), 0,
        PregledBazeArtikel::getArtikelStatsLayout());
    show (*browser, {1, 4, 5}, {2, 3});
    return browser;
}

std::unique_ptr<PregledBazeArtikel> ManagerTabbedComponent::createDetails (Hramba lot)
{
    auto browser = std::make_unique<PregledBazeArtikel> (PregledBazeArtikel::getArtikelQuery()
                                                             + " WHERE a.id=" + juce::String (lot.artikel.id),
                                                         0, PregledBazeArtikel::getArtikelLayout());
    // False sorts backwards, putting the highest value of column 1 on top.
    browser->getTable().getHeader().setSortColumnId (1, false);
    show (*browser, {1, 2, 3}, {});
    return browser;
}

std::unique_ptr<PregledBazeArtikel> ManagerTabbedComponent::createProdaja (Hramba lot)
{
    auto browser = std::make_unique<PregledBazeArtikel> (
        PregledBazeArtikel::getProdajaQuery() + " WHERE r.tip!=" + juce::String (quotation)
            + " AND a.id=" + juce::String (lot.artikel.id) + " AND r.status>=" + juce::String (issued),
        0, PregledBazeArtikel::getProdajaLayout());
    browser->getTable().getHeader().setSortColumnId (4, false);
    show (*browser, {1, 2, 3}, {7, 8});
    return browser;
}

void ManagerTabbedComponent::closeChildWindows()
{
    // Tab contents are plain components to the tab set, so the cast picks out those that can have
    // child windows and skips others.
    for (int i = 0; i < getNumTabs(); ++i)
        if (auto* screen = dynamic_cast<MostrelWindowAction*> (getTabContentComponent (i)))
            screen->closeAllChildWindows();
}
