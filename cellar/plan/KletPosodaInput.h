#pragma once

#include "KletInput.h"
#include "PosodaRecord.h"

#include "partners/SortaListener.h"

class DDVChoicePropertyComponent;
class KvalitetaChoicePropertyComponent;
class SortaButtonPropertyComponent;

/**
    What the new-vessel and edit-vessel forms share: the rows label, volume,
    vessel type, the section "Tipizacija" (variety, vintage, quality) and the
    section "Dodatno" (VAT, price, note), the price shown with two decimals,
    and the checks of the typing, the price and the VAT that both saves run
    first. The first row, the cellar, is the form's own.

    Message thread only.
*/
class KletPosodaInput : public KletInput, public SortaListener, public juce::Value::Listener
{
public:
    ~KletPosodaInput() override;

    /** The price is rewritten with two decimals and the translated separator. */
    void valueChanged (juce::Value& value) override;

    /** The cellar row's value: the cellar's name in the new-vessel form, its
        id in the edit form. */
    juce::Value kletValue;
    juce::Value oznaka, volumen, tip, letnik, kvaliteta, cena, ddv, opomba;

    SortaButtonPropertyComponent* getSortaPicker() const noexcept { return sortaPicker; }

protected:
    /** Makes the form's first row, bound to the cellar value. */
    using CellarRowMaker = std::unique_ptr<juce::PropertyComponent> (*) (juce::Value& cellar);

    /** Builds the rows below the cellar row (the panel takes it). */
    explicit KletPosodaInput (CellarRowMaker makeCellarRow);

    /** The typing the form asks for: from the open section "Tipizacija" a new
        typing (id -1), or present's when it is the same typing with an id of 2
        or more; from a closed section untyped (id 1), or in the edit form
        present's when present is untyped. False with the error text when the
        open section lacks a variety or a vintage. */
    bool readTyping (bool editForm, const tipizacija& present, tipizacija& typing);

    /** The price (cut to two decimals) and the VAT id; remembers them for the
        next form. False with the error text for a negative price. */
    bool readPriceAndVat (double& price, int& vatId);

    /** The label as it will be stored, or the refusal naming the row: a
        label longer than its column is refused whole, so that the label
        check compares what the vessel row will hold. */
    static juce::Result checkLabel (const juce::String& label);

    SortaButtonPropertyComponent* sortaPicker = nullptr;
    KvalitetaChoicePropertyComponent* kvalitetaChoice = nullptr;
    DDVChoicePropertyComponent* ddvChoice = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KletPosodaInput)
};
