/*
 * Builds the statements for table checks and changes that upgrade steps share, and passes each to
 * the caller's step, whose stopped state carries any failure on to the calls that follow.
 */
#include "UpgradeStepTools.h"

#include "data/system/MostrelLog.h"

bool UpgradeStepTools::tableExists (UpgradeStep& step, const juce::String& table)
{
    const auto count = step.firstValue ("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=DATABASE() "
                                        "AND TABLE_NAME="
                                        + UpgradeStep::quoted (table));
    // COUNT(*) yields a row even for an absent table, so an empty result here means the query
    // failed or the step had stopped.
    return count && count->getIntValue() > 0;
}

bool UpgradeStepTools::addColumn (UpgradeStep& step, const juce::String& table, const juce::String& column,
                                  const juce::String& definition, const juce::String& after)
{
    // A column that an older database lacks would otherwise make the step
    // impossible to run: the new one then goes at the end.
    const bool placed = after.isNotEmpty() && step.hasColumn (table, after);
    // Once the step has stopped, `placed` being false no longer shows that the column is missing.
    if (step.hasStopped())
        return false;

    // A column already there keeps its type and position, even if they differ from those given;
    // `definition` goes in unquoted, as SQL.
    return step.send ("ALTER TABLE " + UpgradeStep::identifier (table) + " ADD COLUMN IF NOT EXISTS "
                      + UpgradeStep::identifier (column) + " " + definition
                      + (placed ? " AFTER " + UpgradeStep::identifier (after) : juce::String()));
}

bool UpgradeStepTools::setForeignKeys (UpgradeStep& step, const juce::String& table,
                                       const std::vector<UpgradeStep::ForeignKey>& keys)
{
    // With no columns listed, `keep` is what preserves the existing ones; an empty `keys` drops
    // every foreign key of the table.
    return step.reshape (table, {{}, {}, keys}, UpgradeStep::OtherColumns::keep);
}

void UpgradeStepTools::logDefinition (UpgradeStep& step, const char* tag, const char* format, const juce::String& table)
{
    auto tree = step.fetch ("SHOW CREATE TABLE " + UpgradeStep::identifier (table));
    const auto rows = UpgradeStep::rowsOf (tree.get());
    // A failed query gives no rows, so the line is still logged, with an empty definition.
    const auto definition = rows.empty() ? juce::String() : rows.front()->getStringAttribute ("Create Table");
    MostrelLog::writeFormatted (tag, format, definition.toRawUTF8());
}
