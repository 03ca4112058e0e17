#pragma once

// What the sources of MySQLtoXml share: the records of its write-back and two
// small readers. Not for other callers; they see MySQLtoXml.h.

#include "MySQLtoXml.h"
#include "ResultTreeIds.h"

#include <cstring>

namespace MySQLtoXmlParts
{
    /** The length in bytes of a text as the client library takes it. The text
        is held as UTF-8 already, so this is the end of its bytes, found at once
        instead of by walking its characters (every statement sent needs it). */
    inline size_t byteLength (const juce::String& text) noexcept
    {
        return std::strlen (text.toRawUTF8());
    }

    inline bool isFlagSet (const juce::XmlElement* row, const juce::Identifier& flag)
    {
        return row != nullptr && row->getBoolAttribute (flag, false);
    }
} // namespace MySQLtoXmlParts

struct MySQLtoXml::SaveTarget
{
    struct Column
    {
        juce::String label;
        juce::String orgName;
        int type = 0;
        bool emptyIsNull = false;
    };

    juce::String table;
    std::vector<Column> written;
};

struct MySQLtoXml::JournalEntry
{
    juce::XmlElement* row = nullptr;
    juce::Identifier flag;
    juce::Identifier keyName; // set for a row whose new key was stored
    bool hadKey = false;
    juce::String oldKey;
};

struct MySQLtoXml::RemovedRow
{
    std::unique_ptr<juce::XmlElement> row;
    int index = 0;
};
