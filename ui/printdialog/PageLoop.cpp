/*
 * Repeats a layout callback page by page, resetting the free area each time, while place fits
 * blocks into it. A false from place is the callback's cue to return false, which starts the next
 * page.
 */
#include "PageLoop.h"

#include "ClipTo.h"

#include "data/system/MostrelLog.h"

PageLoop::PageLoop (const char* layoutTag, juce::Rectangle<int> pageArea, myPrint* measuring, myPrint* drawing)
    : tag (layoutTag), area (pageArea), device (measuring), target (drawing)
{
}

int PageLoop::run (const std::function<bool()>& layOutPage)
{
    for (page = 0;; ++page)
    {
        if (page > 0 && target != nullptr)
        {
            MostrelLog::writeFormatted (tag, "starting a new page %d", page);
            target->newPage (page);
        }
        free = area;
        contentTop = free.getY();

        if (layOutPage())
            return page + 1;
    }
}

bool PageLoop::place (const char* what, const Block& block)
{
    // Measured on a copy, so a refused block leaves the free area untouched.
    auto trial = free;
    if (block (nullptr, trial))
    {
        if (target != nullptr)
            block (target, free);
        else
            free = trial;
        return true;
    }
    if (!isEmptyPage())
        return false;

    MostrelLog::write (tag, juce::String ("ERROR: ") + what + " does not fit an empty page, cut");
    {
        ClipTo clip (target, free);
        // A height of 1048576 lets the block accept the area, while the clip keeps the drawing
        // inside the real one.
        auto unlimited = free.withHeight (1 << 20);
        block (target, unlimited);
    }
    takeAll();
    return true;
}

void PageLoop::footer (juce::Font& font, int pageTotal)
{
    // A free height of 800 gives a band of 40. The top stays put, so isEmptyPage is unaffected.
    auto band = free.removeFromBottom ((int) (free.getHeight() * 0.05));
    myPrint::printFooter (target, font, band, device, page + 1, pageTotal);
}

bool PageLoop::header (juce::Font& font)
{
    return place ("the page header", [this, &font] (myPrint* to, juce::Rectangle<int>& a)
                  { return myPrint::printHeader (device, to, font, a, device); });
}

bool PageLoop::title (juce::Font& font, const juce::String& text)
{
    return place ("the title", [this, &font, &text] (myPrint* to, juce::Rectangle<int>& a)
                  { return myPrint::printTitle (to, font, a, device, text); });
}
