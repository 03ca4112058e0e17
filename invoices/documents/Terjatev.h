#pragma once

#include "invoices/Racun.h"

#include <functional>

/**
    The claim: a new issued invoice (type 0) booked under the journal operation
    of claims and liabilities. Its label is not shown; its payment reference is
    typed by the user. Opened from the settings page; otherwise the invoice
    editor. Owned by its window's button bar; message thread only.
*/
class Terjatev : public Racun
{
public:
    Terjatev();

    /** Issues the claim through the editor, unless okAction (document, ...)
        refuses it. */
    bool okAction() override;

    /** The typed payment reference goes into the document; the other fields
        are the editor's. */
    void valueChanged (juce::Value& value) override;

    /** The OK of claims and liabilities: keeps the window open; a payment
        method that needs fiscal verification is refused in a company
        registered for VAT ("Terjatev nacin placila furs ne dela" as the
        action's error, nothing written); otherwise the answer of issue (the
        editor's issue of the window). */
    static bool okAction (const racun& document, MostrelWindowAction& action, const std::function<bool()>& issue);

    /** The claim and liability mode of the claim and liability windows. */
    static constexpr int claimOrLiability = 2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Terjatev)
};
