#pragma once

#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelPropertyPanel.h"

class DDVChoicePropertyComponent;
class KvalitetaChoicePropertyComponent;
class ParcelaButtonPropertyComponent;
class SortaButtonPropertyComponent;

/**
    The rows and sections that the cellar's wine, vessel and operation forms
    share. The panel owns every row; the pieces hand back the rows the forms
    read again. The values given are the form's and must outlive the rows.
    Message thread only.
*/
struct WineFormSections
{
    /** The rows of the section "Tipizacija" that the forms read again. */
    struct Typing
    {
        SortaButtonPropertyComponent* picker = nullptr;      ///< owned by the panel
        KvalitetaChoicePropertyComponent* quality = nullptr; ///< owned by the panel
    };

    /** Appends the closed section "Tipizacija": a variety picker for the
        owner's slot (the owner, not owned, is the component over which the
        variety list opens and which the picker tells), the typing vintage (a
        whole number) and the quality. */
    static Typing addTyping (MostrelPropertyPanel& panel, juce::Component* owner, int slot, juce::Value& letnik,
                             juce::Value& kvaliteta);

    /** Adds to a section being built the wine's variety picker (for the
        owner's slot 1) and its vintage as text; hands back the picker. */
    static SortaButtonPropertyComponent* addVarietyAndVintage (juce::Array<juce::PropertyComponent*>& section,
                                                               juce::Component* owner, juce::Value& letnik);

    /** What a product's price row takes: a price in cents, never below
        nought, and never emptied (the form would sell at nought). */
    static MostrelNumberPropertyComponent::Limits priceLimits();

    /** What a vintage row takes: a year from 1 to 2499, never emptied. */
    static MostrelNumberPropertyComponent::Limits vintageLimits();

    /** Adds to a section being built the product's VAT rate (when the rates
        load), its price and the notes; hands back the VAT row or null. */
    static DDVChoicePropertyComponent* addVatPriceAndNotes (juce::Array<juce::PropertyComponent*>& section,
                                                            juce::Value& ddv, juce::Value& cena, juce::Value& notes);

    /** Appends the closed section "Dodatno" of the stock forms: the plot
        picker and the notes; hands back the picker. */
    static ParcelaButtonPropertyComponent* addPlotAndNotes (MostrelPropertyPanel& panel, juce::Component* owner,
                                                            juce::Value& opomba);
};
