/*
 * Fills a wine with its nested variety and plot from one query row. Parts not read here, such as
 * the variety's colour or the plot's country, keep their empty values.
 */
#include "vino.h"

#include "data/system/MostrelLog.h"

vino vino::interpretXml (const juce::XmlElement* row)
{
    vino wine;
    if (row == nullptr)
    {
        MostrelLog::write ("PregledBazeVino::interpretXml", "ERROR: ni podane vrstice");
        return wine;
    }

    wine.id = row->getIntAttribute ("vinoid", 0);
    wine.active = row->getBoolAttribute ("vactive", false);
    wine.sorta.id = row->getIntAttribute ("sortaid", 1);
    wine.sorta.sorta = row->getStringAttribute ("sorta");
    wine.sorta.active = row->getBoolAttribute ("sactive", false);
    wine.letnik = row->getIntAttribute ("letnik", 0);
    wine.volumen = row->getDoubleAttribute ("volumen", 0.0);
    wine.razmerje = row->getDoubleAttribute ("razmerje", 0.0);
    // Only the grower's name is read; the id stays -1, so getText on this grower gives an empty
    // text.
    wine.parcela.vinogradnik.ime = row->getStringAttribute ("vime");
    wine.parcela.id = row->getIntAttribute ("parcelaid", 1);
    wine.parcela.ime = row->getStringAttribute ("parcela");
    wine.parcela.active = row->getBoolAttribute ("pactive", false);
    return wine;
}
