// MySQLtoXml: building the result tree of a stored result set.

#include "MySQLtoXml.h"
#include "MostrelLog.h"

#include <mysql.h>

#include <cstdint>
#include <cstring>

namespace
{
    namespace ids
    {
        const juce::Identifier root ("MYSQL_DATA"), columns ("COLUMNS"), column ("COLUMN"), data ("DATA"),
            item ("ITEM"), columnId ("columnId"), name ("name"), orgName ("org_name"), table ("table"),
            orgTable ("org_table"), type ("type"), width ("width"), nullable ("nullable"), date ("date"),
            rowNumber ("_rownumber_");
    }

    /** The type code of a column: 1 integer, 2 decimal, 3 bit, 0 anything else. */
    int typeCodeOf (enum_field_types type)
    {
        switch (type)
        {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_LONGLONG:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_ENUM:
                return 1;
            case MYSQL_TYPE_DECIMAL:
            case MYSQL_TYPE_FLOAT:
            case MYSQL_TYPE_DOUBLE:
            case MYSQL_TYPE_NEWDECIMAL:
                return 2;
            case MYSQL_TYPE_BIT:
                return 3;
            default:
                return 0;
        }
    }

    bool isDateOrTime (enum_field_types type)
    {
        switch (type)
        {
            case MYSQL_TYPE_DATE:
            case MYSQL_TYPE_NEWDATE:
            case MYSQL_TYPE_DATETIME:
            case MYSQL_TYPE_DATETIME2:
            case MYSQL_TYPE_TIMESTAMP:
            case MYSQL_TYPE_TIMESTAMP2:
            case MYSQL_TYPE_TIME:
            case MYSQL_TYPE_TIME2:
            case MYSQL_TYPE_YEAR:
                return true;
            default:
                return false;
        }
    }

    /** Bytes that are not UTF-8 (a binary column) become U+FFFD rather than a
        string JUCE cannot walk safely. */
    juce::String decodeDamagedUtf8 (const char* text, size_t length)
    {
        juce::String out;
        out.preallocateBytes (length + 8);
        size_t i = 0;
        while (i < length)
        {
            const auto c = (unsigned char) text[i];
            int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
            bool valid = extra >= 0 && i + (size_t) extra < length;
            juce::juce_wchar code = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
            for (int k = 1; valid && k <= extra; ++k)
            {
                const auto next = (unsigned char) text[i + (size_t) k];
                valid = (next & 0xc0) == 0x80;
                code = (code << 6) | (next & 0x3f);
            }
            if (valid && c != 0)
            {
                out += juce::String::charToString (code);
                i += (size_t) extra + 1;
            }
            else
            {
                out += juce::String::charToString ((juce::juce_wchar) 0xfffd);
                ++i;
            }
        }
        return out;
    }

    /** Whether the bytes are UTF-8 text without NUL, so that the string holds
        exactly these bytes. */
    bool isCleanText (const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
        {
            const auto c = (unsigned char) text[i];
            if (c >= 0x80 || c == 0)
                return std::memchr (text + i, 0, length - i) == nullptr
                       && juce::CharPointer_UTF8::isValidString (text + i, (int) (length - i));
        }
        return true;
    }

    /** The suggested display width: ten points per character of the label, or per
        character of the declared length when that is short and longer than the label. */
    int widthOf (const juce::String& label, unsigned long declaredLength)
    {
        const auto n = (unsigned long) label.length();
        return (int) (10 * ((n < declaredLength && declaredLength < 20) ? declaredLength : n));
    }

    /** A value equal to the one the row before held in the same column shares
        its text instead of taking memory of its own: sorted lists repeat dates,
        codes and names on row after row. Comparing with the row before costs
        one memcmp and no look-up structure that would spoil the cache. */
    struct PreviousValue
    {
        const char* text = nullptr; // into the stored result, alive while the tree is built
        size_t length = 0;
        juce::String value;

        /** The value to store; the reference lives until the next call. */
        const juce::String& get (const char* newText, size_t newLength)
        {
            static const juce::String empty;
            if (newText == nullptr || newLength == 0)
                return empty;
            if (newLength == length && std::memcmp (newText, text, newLength) == 0)
                return value;
            text = newText;
            length = newLength;
            value = isCleanText (newText, newLength)
                        ? juce::String (juce::CharPointer_UTF8 (newText), juce::CharPointer_UTF8 (newText + newLength))
                        : decodeDamagedUtf8 (newText, newLength);
            return value;
        }
    };
} // namespace

juce::String MySQLtoXml::decodeValue (const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return {};
    if (isCleanText (text, length))
        return juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length));
    return decodeDamagedUtf8 (text, length);
}

std::unique_ptr<juce::XmlElement> MySQLtoXml::buildTree (st_mysql_res* result)
{
    // Rows are linked into "DATA" by prepending them from the last, so no list
    // is ever walked.
    auto tree = std::make_unique<juce::XmlElement> (ids::root);
    auto* columnsElement = new juce::XmlElement (ids::columns);
    auto* dataElement = new juce::XmlElement (ids::data);
    tree->prependChildElement (dataElement);
    tree->prependChildElement (columnsElement);

    const unsigned int numFields = mysql_num_fields (result);
    MYSQL_FIELD* fields = mysql_fetch_fields (result);
    auto decodeName = [] (const char* text, unsigned int length)
    { return decodeValue (text, text == nullptr ? 0 : (size_t) length); };

    std::vector<juce::Identifier> labels;
    std::vector<juce::XmlElement*> columnElements;
    labels.reserve (numFields);
    columnElements.reserve (numFields);
    int rowNumberColumn = -1;

    for (unsigned int i = 0; i < numFields; ++i)
    {
        const MYSQL_FIELD& f = fields[i];
        const auto label = decodeName (f.name, f.name_length);
        auto* column = new juce::XmlElement (ids::column);
        column->setAttribute (ids::columnId, (int) i + 1);
        column->setAttribute (ids::name, label);
        column->setAttribute (ids::orgName, decodeName (f.org_name, f.org_name_length));
        column->setAttribute (ids::table, decodeName (f.table, f.table_length));
        column->setAttribute (ids::orgTable, decodeName (f.org_table, f.org_table_length));
        column->setAttribute (ids::type, typeCodeOf (f.type));
        column->setAttribute (ids::width, widthOf (label, f.length));
        if ((f.flags & NOT_NULL_FLAG) == 0)
            column->setAttribute (ids::nullable, 1);
        if (isDateOrTime (f.type))
            column->setAttribute (ids::date, 1);
        columnElements.push_back (column);
        labels.emplace_back (label);

        if (rowNumberColumn < 0 && label.contains ("_rownumber_"))
            rowNumberColumn = (int) i;
    }

    for (auto it = columnElements.rbegin(); it != columnElements.rend(); ++it)
        columnsElement->prependChildElement (*it);

    const auto numRows = (size_t) mysql_num_rows (result);
    MostrelLog::write ("MySQLtoXml::sqlFetch", "query returned " + juce::String ((juce::int64) numRows) + " rows");

    std::vector<juce::XmlElement*> rows;
    rows.reserve (numRows);
    const auto& itemTag = ids::item;
    std::vector<PreviousValue> previous (numFields);

    while (MYSQL_ROW row = mysql_fetch_row (result))
    {
        const unsigned long* lengths = mysql_fetch_lengths (result);
        auto* item = new juce::XmlElement (itemTag);

        for (unsigned int i = 0; i < numFields; ++i)
            item->setAttribute (labels[i], previous[i].get (row[i], lengths[i]));

        if (rowNumberColumn >= 0)
            item->setAttribute (ids::rowNumber, (int) rows.size() + 1);

        rows.push_back (item);
    }

    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        dataElement->prependChildElement (*it);

    return tree;
}
