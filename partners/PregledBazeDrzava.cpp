/*
 * Lists the active countries and opens their editor, while the nested Listener keeps chosen
 * records in numbered slots that setIDN fills and getDrzava reads back.
 */
#include "PregledBazeDrzava.h"

#include "DrzavaEditor.h"

#include "data/system/MostrelLog.h"

namespace
{
    const char* const drzavaQuery = "SELECT id,ime,kratica,eu,active FROM drzava WHERE active=1";
    constexpr int drzavaImeColumn = 2;
} // namespace

PregledBazeDrzava::Listener::Listener() : slots (1) {}

PregledBazeDrzava::Listener::~Listener() = default;

void PregledBazeDrzava::Listener::setIDN (const drzava& record, int which)
{
    // Slots count from 1, so with the single initial slot only 1 passes; 0 would wrap to a huge
    // index in the subtraction below.
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("PregledBazeDrzava::Listener::setIDN", "ERROR idn is wrong");
        return;
    }
    slots[(size_t) which - 1] = record;
}

drzava PregledBazeDrzava::Listener::getDrzava() const
{
    // front() on an empty vector is undefined, and a subclass can empty the protected slots.
    return slots.empty() ? drzava() : slots.front();
}

const ColumnSpec& PregledBazeDrzava::getLayout()
{
    static const ColumnSpec layout ("drzava_", {"id", "active"}, {"ime", "kratica", "eu"}, {6, 2, 25}, {15, 10, 5});
    return layout;
}

PregledBazeDrzava::PregledBazeDrzava (int editFlags) : CodeListBrowser (drzavaQuery, editFlags, getLayout(), "ime")
{
    searchColumn = "ime";
    table.getHeader().setSortColumnId (drzavaImeColumn, false);
}

std::unique_ptr<MostrelWindowAction> PregledBazeDrzava::createEditor (const juce::XmlElement* row, bool isNew)
{
    return std::make_unique<DrzavaEditor> (drzava::fromXml (row), isNew);
}

juce::String PregledBazeDrzava::getEditorTitle (bool) const
{
    return TRANS ("drzava_editaction");
}
