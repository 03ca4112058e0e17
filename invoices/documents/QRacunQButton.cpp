/*
 * Keeps the rows of one quick button as a parsed XML element and takes its caption from them. Rows
 * arrive as text, through setArtikel or a drop, and both replace the whole element before
 * updateText rebuilds the caption. Text that does not parse leaves no element, which getNumArtikel
 * reports as 0, so the old caption stays.
 */
#include "QRacun.h"

#include "data/system/MostrelLog.h"

QRacun::QButton::QButton (const juce::String& caption) : juce::TextButton (caption) {}

QRacun::QButton::~QButton() = default;

bool QRacun::QButton::setArtikel (const juce::String& xmlText)
{
    if (xmlText.isEmpty())
        return false;
    artikel = juce::parseXML (xmlText);
    return updateText();
}

juce::XmlElement* QRacun::QButton::getArtikel (int n) const
{
    // An n past the last row also gives null. The row belongs to the button, so the pointer is
    // good only until the rows are next replaced.
    if (artikel == nullptr || n < 0)
        return nullptr;
    return artikel->getChildElement (n);
}

int QRacun::QButton::getNumArtikel() const
{
    return artikel != nullptr ? artikel->getNumChildElements() : 0;
}

bool QRacun::QButton::updateText()
{
    if (getNumArtikel() < 1)
        return false;

    juce::StringArray names;
    for (auto* row : artikel->getChildIterator())
        names.add (row->getStringAttribute ("Naziv"));
    setButtonText (names.joinIntoString ("+"));
    return true;
}

bool QRacun::QButton::isInterestedInDragSource (const SourceDetails&)
{
    return true;
}

void QRacun::QButton::itemDragEnter (const SourceDetails&)
{
    repaint();
}

void QRacun::QButton::itemDragMove (const SourceDetails&) {}

void QRacun::QButton::itemDragExit (const SourceDetails&)
{
    repaint();
}

void QRacun::QButton::itemDropped (const SourceDetails& details)
{
    artikel = juce::parseXML (details.description.toString());
    MostrelLog::write ("QRacun::QButton::itemDropped", "rows stored: " + juce::String (getNumArtikel()));
    if (updateText())
        repaint();
}
