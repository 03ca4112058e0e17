/*
 * Lists the active bank accounts of one partner and opens an editor for them. The constructor
 * narrows the query to that partner and keeps a copy of the record, which createEditor needs when
 * there is no row to start from. When the editor window reports, changeListenerCallback notes a
 * newly stored account, reloads the list around it and passes the selection on to the opener.
 */
#include "PregledBazeIBAN.h"

#include "ui/windows/WindowCommand.h"

#include "IBANEditor.h"

#include "data/system/MostrelLog.h"

namespace
{
    // The text ends inside the WHERE clause with no semicolon, because the constructor appends to
    // it: partner 12 adds " AND iban.stranka=12". The LEFT JOINs keep an account in the list even
    // if its bank record is missing.
    const char* const ibanQuery =
        "SELECT  nosilec.ime AS nosilecime,iban.iban AS iban,banka.swift AS swift,iban.id AS id,nosilec.id AS "
        "nosilecid,banka.id AS bankaid FROM iban LEFT JOIN stranka AS nosilec ON nosilec.id=iban.stranka  LEFT JOIN "
        "banka ON banka.id=iban.banka WHERE iban.active=1";
    constexpr int nosilecimeColumn = 1;
    constexpr int ibanColumn = 2;
} // namespace

PregledBazeIBAN::Listener::Listener() : slots (1) {}

PregledBazeIBAN::Listener::~Listener() = default;

void PregledBazeIBAN::Listener::setIDN (const iban& account, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("PregledBazeIBAN::Listener::setIDN", "ERROR idn is wrong");
        return;
    }
    slots[(size_t) which - 1] = account;
}

iban PregledBazeIBAN::Listener::getIBAN() const
{
    return slots.empty() ? iban() : slots.front();
}

const ColumnSpec& PregledBazeIBAN::getLayout()
{
    static const ColumnSpec layout ("iban_", {"id", "active", "nosilecid", "bankaid"}, {"nosilecime", "iban", "swift"},
                                    {6, 3, 2}, {15, 15, 10});
    return layout;
}

PregledBazeIBAN::PregledBazeIBAN (const stranka& partner, int editFlags)
    : CodeListBrowser (ibanQuery + juce::String (" AND iban.stranka=") + juce::String (partner.id), editFlags,
                       getLayout(), "iban"),
      holder (partner)
{
    auto& header = table.getHeader();
    header.setSortColumnId (ibanColumn, true);
    // The query is limited to one partner, so this column would show the same name in each row.
    header.setColumnVisible (nosilecimeColumn, false);
    header.setStretchToFitActive (true);
}

std::unique_ptr<MostrelWindowAction> PregledBazeIBAN::createEditor (const juce::XmlElement* row, bool isNew)
{
    iban account;
    if (row != nullptr)
        account = iban (*row);
    else
        account.holder = holder;
    return std::make_unique<IBANEditor> (account, isNew);
}

juce::String PregledBazeIBAN::getEditorTitle (bool isNew) const
{
    return isNew ? TRANS ("Dodaj IBAN") : TRANS ("Uredi IBAN");
}

bool PregledBazeIBAN::deleteAction()
{
    // The qualified call goes straight to PregledBaze and bypasses any delete behaviour of
    // CodeListBrowser.
    return PregledBaze::deleteAction();
}

void PregledBazeIBAN::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;

    if (child->getExitValue() == WindowCommand::close)
    {
        childWindow = nullptr;
        return;
    }

    // Stays 0 unless the window holds an IBANEditor. An edited account, or a new one without a
    // positive id, is not added to the list of added accounts.
    int stored = 0;
    if (auto* editor = dynamic_cast<IBANEditor*> (child->getWindowAction()))
    {
        stored = editor->getIBAN().id;
        if (editor->isNewAccount() && stored > 0)
            added.push_back (stored);
    }

    reloadSelectingStored ("id", stored);
    repaint();
    childWindow = nullptr;

    // Tested after the reload, since the stored account may not be among the rows that came back.
    if (getSelectedRow() != nullptr)
        handSelectionToOpener();
}
