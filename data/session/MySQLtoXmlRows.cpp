// MySQLtoXml: the rows of the current result, their index and their flags.

#include "MySQLtoXml.h"
#include "MySQLtoXmlParts.h"
#include "data/system/MostrelLog.h"

#include <algorithm>

using namespace MySQLtoXmlParts;

void MySQLtoXml::attachData (std::unique_ptr<juce::XmlElement> tree)
{
    if (tree != nullptr && tree.get() == root.get())
    {
        // The caller wrapped the tree this object already owns, and letting the pointer go keeps
        // it from being deleted twice. Only the index is rebuilt, so the journal and the rows set
        // aside survive.
        tree.release();
        reindexRows();
        return;
    }
    replaceRoot (std::move (tree));
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::releaseData()
{
    journal.clear();
    removedInSection.clear();
    auto tree = std::move (root);
    // root is already empty here; the call also drops columns, data and the index, which would
    // otherwise point into a tree the caller now owns.
    replaceRoot (nullptr);
    return tree;
}

int MySQLtoXml::copyData (const juce::XmlElement* tree)
{
    // Null keeps the present result and returns 0, which a tree without rows returns too.
    if (tree == nullptr)
        return 0;

    replaceRoot (std::make_unique<juce::XmlElement> (*tree));
    return getNumRows();
}

void MySQLtoXml::replaceRoot (std::unique_ptr<juce::XmlElement> newRoot)
{
    // Rows kept for a rollback belong to the tree that goes.
    journal.clear();
    removedInSection.clear();

    root = std::move (newRoot);
    // Both are borrowed pointers into root and must be looked up again whenever it changes; either
    // is null when the tree lacks that child.
    columns = root != nullptr ? root->getChildByName ("COLUMNS") : nullptr;
    data = root != nullptr ? root->getChildByName ("DATA") : nullptr;
    reindexRows();
}

int MySQLtoXml::getNumRows() const
{
    return (int) rowIndex.size();
}

//==============================================================================
juce::XmlElement* MySQLtoXml::getRow (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) rowIndex.size()) ? rowIndex[(size_t) index] : nullptr;
}

int MySQLtoXml::indexOfRow (const juce::XmlElement* row) const noexcept
{
    if (row == nullptr)
        return -1;
    const auto it = std::find (rowIndex.begin(), rowIndex.end(), row);
    return it == rowIndex.end() ? -1 : (int) (it - rowIndex.begin());
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::createRow()
{
    return std::make_unique<juce::XmlElement> (ResultTreeIds::item);
}

juce::XmlElement* MySQLtoXml::appendRow (std::unique_ptr<juce::XmlElement> row)
{
    return insertRow (-1, std::move (row));
}

// Owns the row from the call on: when there is no DATA to hold it, the row is deleted on return.
// The pointer returned belongs to the tree.
juce::XmlElement* MySQLtoXml::insertRow (int index, std::unique_ptr<juce::XmlElement> row)
{
    if (data == nullptr || row == nullptr)
        return nullptr;

    // An index out of range means the end: with three rows, -1, 3 and 7 all become 3. appendRow
    // relies on this.
    if (!juce::isPositiveAndBelow (index, (int) rowIndex.size()))
        index = (int) rowIndex.size();

    auto* added = row.release();
    if (index == 0)
        data->prependChildElement (added);
    else if (index == (int) rowIndex.size())
        data->addChildElement (added);
    else
        data->insertChildElement (added, index);

    rowIndex.insert (rowIndex.begin() + index, added);
    return added;
}

bool MySQLtoXml::removeRow (juce::XmlElement* row)
{
    const int index = indexOfRow (row);
    if (index < 0)
        return false;

    // The journal holds bare pointers that breakSession writes through, so the entries go before
    // the row is deleted.
    forgetJournalFor (row);
    rowIndex.erase (rowIndex.begin() + index);
    data->removeChildElement (row, true);
    return true;
}

int MySQLtoXml::removeRows (const std::function<bool (const juce::XmlElement&)>& shouldRemove)
{
    std::vector<juce::XmlElement*> kept, gone;
    kept.reserve (rowIndex.size());
    for (auto* row : rowIndex)
        (shouldRemove (*row) ? gone : kept).push_back (row);

    if (gone.empty())
        return 0;

    // relinkRows rebuilds DATA from the index, so the index must hold just the kept rows first.
    // Afterwards the others hang in no tree and are deleted by hand.
    rowIndex.swap (kept);
    relinkRows();
    for (auto* row : gone)
    {
        forgetJournalFor (row);
        delete row;
    }
    return (int) gone.size();
}

void MySQLtoXml::relinkRows()
{
    // Unlinking the first child finds it at once and prepending costs nothing,
    // so the whole list is rebuilt in the index's order in one pass.
    while (auto* first = data->getFirstChildElement())
        data->removeChildElement (first, false);
    // Prepending from the back gives the index's order: for A, B, C it links C, then B, then A.
    for (auto it = rowIndex.rbegin(); it != rowIndex.rend(); ++it)
        data->prependChildElement (*it);
}

void MySQLtoXml::reindexRows()
{
    rowIndex.clear();
    if (data == nullptr)
        return;
    for (auto* row = data->getFirstChildElement(); row != nullptr; row = row->getNextElement())
        if (row->hasTagName ("ITEM"))
            rowIndex.push_back (row);
}

//==============================================================================
void MySQLtoXml::setInserted (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    if (isFlagSet (row, ResultTreeIds::deleted))
        row->removeAttribute (ResultTreeIds::deleted);

    // A modified row keeps its flag and is not marked inserted, so it still goes out as an UPDATE
    // and not as an INSERT.
    if (isFlagSet (row, ResultTreeIds::modified))
        MostrelLog::write ("MySQLtoXml::setInserted",
                           "ta row je modified in bi rad postavil na inserted - a si cist nor");
    else if (!isFlagSet (row, ResultTreeIds::inserted))
        row->setAttribute (ResultTreeIds::inserted, 1);
}

void MySQLtoXml::setModified (juce::XmlElement* row)
{
    if (row == nullptr)
        return;
    if (isFlagSet (row, ResultTreeIds::deleted))
        row->removeAttribute (ResultTreeIds::deleted);

    if (isFlagSet (row, ResultTreeIds::inserted))
        MostrelLog::write ("MySQLtoXml::setModified",
                           "ta row je inserted in bi rad postavil na modified - a si cist nor");
    else if (!isFlagSet (row, ResultTreeIds::modified))
        row->setAttribute (ResultTreeIds::modified, 1);
}

bool MySQLtoXml::isInserted (const juce::XmlElement* row)
{
    // deleted wins over inserted, the same test saveFlagged uses to pick its rows.
    return isFlagSet (row, ResultTreeIds::inserted) && !isFlagSet (row, ResultTreeIds::deleted);
}
