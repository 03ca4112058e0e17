/*
 * Turns the general document browser into one for delivery notes. The constructor sets the
 * document type, legend, search button and visible columns, and loads the list last, when all of
 * these are in place. Painting reads a row's status and maps it to a colour; the due date plays no
 * part.
 */
#include "PregledPrenosnic.h"

#include "RStatusColorsPrenosnica.h"

PregledPrenosnic::PregledPrenosnic()
{
    setName ("PregledPrenosnic");
    printSettings.setPrefix ("PregledPrenosnic");
    setTipPrenosnica();
    // Inside a constructor this virtual call resolves to this class's version; installStatusColors
    // drops a legend that is already there.
    createRStatusColors();

    // Button, command and window are appended together, so that the three arrays keep a common
    // index.
    auto* search = buttons.add (new juce::TextButton (TRANS ("IsciRacun")));
    buttonCommands.add (1);
    buttonWindows.add (nullptr);
    search->addListener (this);
    addAndMakeVisible (search);

    auto& header = table.getHeader();
    const auto show = [this, &header] (const char* column, bool visible)
    {
        const int id = getColumnIdForAttributeName (column);
        if (id > 0 && header.isColumnVisible (id) != visible)
            header.setColumnVisible (id, visible);
    };
    show ("Rok", false);
    show ("Naslov", true);
    show ("Skupaj", false);
    show ("Placano", false);

    reload();
}

PregledPrenosnic::~PregledPrenosnic() = default;

juce::Colour PregledPrenosnic::getRowColour (int status)
{
    switch (status)
    {
        case 10:
            return juce::Colour (0x660000ffu);
        case 20:
            return juce::Colour (0x4c0000ffu);
        case 30:
            return juce::Colour (0x4c008000u);
        default:
            return juce::Colours::white;
    }
}

void PregledPrenosnic::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (0xffadd8e6u));

    const auto* element = getRow (row);
    if (element == nullptr)
        return;

    g.fillAll (getRowColour (element->getIntAttribute ("status", 0)));
}

RStatusColors* PregledPrenosnic::createRStatusColors()
{
    return installStatusColors (std::make_unique<RStatusColorsPrenosnica>());
}
