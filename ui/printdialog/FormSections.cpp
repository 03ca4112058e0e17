/*
 * Builds the pieces of a printed form as functions that run later, take their room from the free
 * area and return whether they fitted. Those from text, gap and withFont use this object's font or
 * print as they stand at that moment, so it must outlive them. placeFrom hands such sections to a
 * PageLoop in order.
 */
#include "FormSections.h"

FormSections::FormSections (myPrint* device) : print (device) {}

void FormSections::setFont (double sizeMm, bool bold)
{
    font.setHeight (1.5f * (float) print->mmToPTS (sizeMm));
    font.setBold (bold);
}

FormSections::Section FormSections::text (const juce::String& content, int justification, bool fitted)
{
    return [this, content, justification, fitted] (myPrint* to, juce::Rectangle<int>& free)
    { return myPrint::printText (to, font, free, print, content, justification, fitted); };
}

FormSections::Section FormSections::gap (float mm)
{
    return [this, mm] (myPrint*, juce::Rectangle<int>& free) { return myPrint::printVSpace (free, print, mm); };
}

FormSections::Section FormSections::withFont (double sizeMm, bool bold, Section section)
{
    // The font is set when the section runs, not when it is built, and stays set for whatever runs
    // next.
    return [this, sizeMm, bold, section] (myPrint* to, juce::Rectangle<int>& free)
    {
        setFont (sizeMm, bold);
        return section (to, free);
    };
}

FormSections::Section FormSections::sequence (std::vector<Section> sections)
{
    return [sections] (myPrint* to, juce::Rectangle<int>& free)
    {
        // Sections after the first that does not fit are not run, and a new call starts again at
        // the first.
        for (auto& section : sections)
            if (!section (to, free))
                return false;
        return true;
    };
}

FormSections::Section FormSections::band (double fitHeight, int height,
                                          std::function<void (myPrint*, juce::Rectangle<int>)> draw)
{
    return [fitHeight, height, draw] (myPrint* to, juce::Rectangle<int>& free)
    {
        // fitHeight may differ from height: with 50 and 30, a free height of 40 is refused, while
        // 60 draws 30 and leaves 30. draw gets a null target as it comes, which cell accepts.
        if ((double) free.getHeight() < fitHeight)
            return false;
        draw (to, free.withHeight (height));
        free.removeFromTop (height);
        return true;
    };
}

void FormSections::cell (myPrint* to, juce::Rectangle<int> box, const juce::String& content, int justification,
                         bool inset, bool framed)
{
    if (to == nullptr)
        return;
    if (framed)
        myPrint::printBorders (to, to, box, print, 0.75f);
    // Insetting takes 3 units off each side, so a width of 100 becomes 94, and one below 6 becomes
    // 0 rather than negative.
    auto inside =
        inset ? juce::Rectangle<int> (box.getX() + 3, box.getY(), juce::jmax (0, box.getWidth() - 6), box.getHeight())
              : box;
    myPrint::printText (to, font, inside, print, content, justification, false);
}

bool FormSections::placeFrom (PageLoop& pages, const char* what, const std::vector<Section>& sections, size_t& next)
{
    // next is the caller's, and stays at the section that failed, so another call resumes there
    // instead of repeating those already placed.
    for (; next < sections.size(); ++next)
        if (!pages.place (what, sections[next]))
            return false;
    return true;
}
