/*
 * Adapts the invoice editor to claims. The constructor sets the booking mode, hides the label row
 * and adds a reference row whose text valueChanged copies into the document. OK first runs the
 * fiscal check and reaches the editor's own issue only when that passes.
 */
#include "Terjatev.h"

#include "DocumentFormRows.h"

#include "records/CompanyRecord.h"
#include "data/system/MostrelLog.h"
#include "ui/forms/MostrelPropertyPanel.h"
#include "ui/forms/MostrelTextPropertyComponent.h"

namespace
{
    constexpr int issuedInvoice = 0;
} // namespace

Terjatev::Terjatev() : Racun (0, issuedInvoice)
{
    m_terjatevobveznost = claimOrLiability;

    // A hidden row takes no height in its panel.
    if (oznakaField != nullptr)
    {
        oznakaField->setVisible (false);
        oznakaField->setPreferredHeight (0);
    }

    if (headPanel != nullptr)
    {
        juce::Array<juce::PropertyComponent*> rows;
        sklicField =
            MostrelPropertyPanel::addRow (rows, DocumentFormRows::textRow (sklicValue, TRANS ("izdaniracuni_sklic")));
        headPanel->addProperties (rows);
    }
    sklicValue.addListener (this);
    resized();
}

bool Terjatev::okAction (const racun& document, MostrelWindowAction& action, const std::function<bool()>& issue)
{
    action.setCloseWindow (false);
    // Both conditions are needed for a refusal: with tipdavka 0, even a method marked for fiscal
    // verification goes on to issue.
    if (document.nacinplacilafurs && CompanyRecord::getPodjetje().facts.tipdavka != 0)
    {
        MostrelLog::write ("Terjatev::okAction", "nacin placila zahteva davcno potrjevanje");
        action.setErrorMessage (TRANS ("Terjatev nacin placila furs ne dela"));
        return false;
    }
    return issue();
}

bool Terjatev::okAction()
{
    // The base is named explicitly, since a plain okAction() would come back here and recurse.
    return okAction (head, *this, [this] { return Racun::okAction(); });
}

void Terjatev::valueChanged (juce::Value& value)
{
    // Changes of the other fields must be passed on, or the editor would miss them.
    if (value.refersToSameSourceAs (sklicValue))
        head.sklic = value.toString();
    else
        Racun::valueChanged (value);
}
