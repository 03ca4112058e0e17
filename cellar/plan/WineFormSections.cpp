#include "WineFormSections.h"

#include "partners/DDVChoicePropertyComponent.h"
#include "partners/ParcelaButtonPropertyComponent.h"
#include "partners/SortaButtonPropertyComponent.h"
#include "records/KvalitetaChoicePropertyComponent.h"
#include "ui/forms/MostrelNumberPropertyComponent.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

MostrelNumberPropertyComponent::Limits WineFormSections::priceLimits()
{
    return {2, 0.0, {}, true};
}

MostrelNumberPropertyComponent::Limits WineFormSections::vintageLimits()
{
    // The years DateTime::checkLetnik takes.
    return {0, 1.0, 2499.0, true};
}

WineFormSections::Typing WineFormSections::addTyping (MostrelPropertyPanel& panel, juce::Component* owner, int slot,
                                                      juce::Value& letnik, juce::Value& kvaliteta)
{
    juce::Array<juce::PropertyComponent*> rows;
    Typing typing;
    typing.picker = MostrelPropertyPanel::addRow (rows, std::make_unique<SortaButtonPropertyComponent> (
                                                            TRANS ("Izberi sorto"), TRANS ("Tipizacija"), owner, slot));
    MostrelPropertyPanel::addRow (rows, std::make_unique<MostrelNumberPropertyComponent> (
                                            letnik, TRANS ("Tipizacija letnik vina"), 200,
                                            MostrelNumberPropertyComponent::Kind::whole, vintageLimits()));
    typing.quality = MostrelPropertyPanel::addRow (
        rows, KvalitetaChoicePropertyComponent::loadAndCreate (kvaliteta, TRANS ("Kvaliteta")));
    panel.addSection (TRANS ("Tipizacija"), rows, false);
    return typing;
}

SortaButtonPropertyComponent* WineFormSections::addVarietyAndVintage (juce::Array<juce::PropertyComponent*>& section,
                                                                      juce::Component* owner, juce::Value& letnik)
{
    auto* picker = MostrelPropertyPanel::addRow (
        section, std::make_unique<SortaButtonPropertyComponent> (TRANS ("Izberi sorto"), TRANS ("Sorta"), owner, 1));
    MostrelPropertyPanel::addRow (
        section, std::make_unique<MostrelTextPropertyComponent> (letnik, TRANS ("Letnik"), 200, false));
    return picker;
}

DDVChoicePropertyComponent* WineFormSections::addVatPriceAndNotes (juce::Array<juce::PropertyComponent*>& section,
                                                                   juce::Value& ddv, juce::Value& cena,
                                                                   juce::Value& notes)
{
    DDVChoicePropertyComponent* vatRow = nullptr;
    if (auto vat = DDVChoicePropertyComponent::loadAndCreate (ddv, TRANS ("DDV izdelka")))
        vatRow = MostrelPropertyPanel::addRow (section, std::move (vat));
    MostrelPropertyPanel::addRow (
        section, std::make_unique<MostrelNumberPropertyComponent> (
                     cena, TRANS ("Cena izdelka"), 200, MostrelNumberPropertyComponent::Kind::decimal, priceLimits()));
    MostrelPropertyPanel::addRow (section,
                                  std::make_unique<MostrelTextPropertyComponent> (notes, TRANS ("Opombe"), 2000, true));
    return vatRow;
}

ParcelaButtonPropertyComponent* WineFormSections::addPlotAndNotes (MostrelPropertyPanel& panel, juce::Component* owner,
                                                                   juce::Value& opomba)
{
    juce::Array<juce::PropertyComponent*> rows;
    auto* picker = MostrelPropertyPanel::addRow (
        rows, std::make_unique<ParcelaButtonPropertyComponent> (TRANS ("Izberi parcelo"), TRANS ("Parcela"), owner));
    MostrelPropertyPanel::addRow (
        rows, std::make_unique<MostrelTextPropertyComponent> (opomba, TRANS ("Opombe"), 2000, true));
    panel.addSection (TRANS ("Dodatno"), rows, false);
    return picker;
}
