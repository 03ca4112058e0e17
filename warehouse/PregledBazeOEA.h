#pragma once

#include "OdprtoEditArtikel.h"

#include "cellar/plan/PregledBazeVino.h"

/**
    The share grid of a line that brings bulk wine into a vessel: the vessel's
    wines and the wines the line adds (flagged inserted), each with its share
    and its litres in the line (see WineShares for the arithmetic). Insert and
    Edit open the wine-entry form for an added wine, Delete takes one out
    again; wines the vessel held cannot be changed. On save it writes one child
    article per wine of the line. Owned by its form; message thread only.
*/
class OdprtoEditArtikel::PregledBazeOEA : public PregledBazeVino
{
public:
    explicit PregledBazeOEA (OdprtoEditArtikel& owner);

    bool insertAction() override;
    bool editAction() override;
    bool deleteAction() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void updateRazmerje();
    double updateVolumen();
    double updateDodano (double requested);

    /** One child article per wine with litres in the line (a `vino` row first
        for an added wine that has none), on the caller's data object, stopping
        at the first failure, which names the wine. Ok without writing anything
        when the line adds no wine. */
    juce::Result shraniNovoVinoVArtikle (const ::artikel& line, SQLtoXml& data);

    /** The row last added, edited or deleted (owned by the tree). */
    juce::XmlElement* currentRow = nullptr;
    OdprtoEditArtikel& owner;

private:
    void openEntry (juce::XmlElement* row, double maximum);
    void refresh();
};
