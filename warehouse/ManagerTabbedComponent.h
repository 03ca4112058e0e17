#pragma once

#include "Hramba.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ArtikelManager;
class PregledBazeArtikel;

/**
    The tabs of the article manager, built once from its lot: stock, details,
    bill of materials, the batch composition (bottled wine only) and sales.
    The tab set owns every tab's content. Message thread only.
*/
class ManagerTabbedComponent : public juce::TabbedComponent
{
public:
    explicit ManagerTabbedComponent (ArtikelManager* owner);

    /** Every active lot of the article, in every warehouse. */
    static std::unique_ptr<PregledBazeArtikel> createZaloga (Hramba lot);
    /** The article row. */
    static std::unique_ptr<PregledBazeArtikel> createDetails (Hramba lot);
    /** The issued lines (status 30 and above) of every document but
        quotations that carry the article, newest first. */
    static std::unique_ptr<PregledBazeArtikel> createProdaja (Hramba lot);

    /** Closes the windows the tabs' screens opened. */
    void closeChildWindows();

    ArtikelManager* owner;
};
