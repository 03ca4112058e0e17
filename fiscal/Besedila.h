#pragma once

#include "ui/printdialog/myPrint.h"

#include <memory>

/**
    The header and footer text blocks of an e-invoice, from the company's own
    partner record: name, address, post, country and the contacts it has; the
    footer adds the setting `b_drugo`. A slot is empty when its text is.
*/
class Besedila
{
public:
    /** From the company record of the running program. */
    Besedila();

    /** From the given company facts. */
    explicit Besedila (const myPrint::Company& company);

    std::unique_ptr<juce::XmlElement> glava, noga;

    /** The company line both blocks carry. */
    static juce::String companyText (const myPrint::Company& company);
};
