#pragma once

#include "AddStranka.h"

/**
    The form of an existing partner: AddStranka over one row of the partner
    browser, whose kind boxes show the partner's own kinds. Save stores the
    bank accounts found meanwhile and the partner row in one locked section.
    When the partner is the company, the application's company record is read
    again; when it is the current user, the user's long name and tax number
    settings are written. Message thread only; the window's button bar owns it.
*/
class EditStranka : public AddStranka
{
public:
    /** row: the partner's row of the browser (copied); kindMask: the opener's. */
    EditStranka (const juce::XmlElement& row, int kindMask, juce::Component* opener);

    juce::Result save() override;
};
