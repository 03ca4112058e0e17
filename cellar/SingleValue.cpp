#include "SingleValue.h"

SingleValue SingleValue::fetch (MySQLtoXml& data, const juce::String& sql)
{
    SingleValue result;
    const auto tree = data.sqlFetch (sql);
    if (tree == nullptr)
        return result;

    result.outcome = Outcome::none;
    const auto* rows = tree->getChildByName ("DATA");
    const auto* firstRow = rows != nullptr ? rows->getFirstChildElement() : nullptr;

    if (firstRow != nullptr)
    {
        result.outcome = Outcome::found;
        // Attributes follow the result columns in order, whatever the label of
        // an expression column looks like.
        if (firstRow->getNumAttributes() > 0)
            result.text = firstRow->getAttributeValue (0);
    }
    return result;
}
