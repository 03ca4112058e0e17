// MySQLtoXml: building the result tree of a stored result set.

#include "MySQLtoXml.h"
#include "data/system/MostrelLog.h"
#include "ResultTreeIds.h"

#include <mysql.h>

#include <cstdint>
#include <cstring>

namespace
{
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

    /** Whether two byte runs of the same length are equal. Most values are a few
        bytes long, where a call of memcmp costs more than the comparison. */
    inline bool sameBytes (const char* a, const char* b, size_t length) noexcept
    {
        while (length >= 8)
        {
            std::uint64_t x, y;
            std::memcpy (&x, a, 8);
            std::memcpy (&y, b, 8);
            if (x != y)
                return false;
            a += 8;
            b += 8;
            length -= 8;
        }
        for (size_t i = 0; i < length; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    /** The values of one column while a tree is built. A value equal to one met
        before in the column shares that one's text instead of taking memory of
        its own: lists repeat dates, codes, names, units and amounts on row after
        row, and every text saved is an allocation saved too, which is most of
        what building a tree costs. The row before is compared first (sorted
        lists); then a small hash table of the values seen, which a column that
        turns out to hold mostly different values (keys, sums) stops using. */
    class ColumnValues
    {
    public:
        /** The value to store; the reference lives until the next call. */
        const juce::String& get (const char* text, size_t length)
        {
            static const juce::String empty;
            if (text == nullptr || length == 0)
                return empty;

            if (length == previousLength && sameBytes (text, previousText, length))
                return *previous;

            if (pooling && lookups >= trialLookups && hits * 4 < lookups)
            {
                // Mostly values met once: the table would cost more than it saves.
                pooling = false;
                slots = {};
            }

            // Long texts (notes, documents) seldom repeat and would cost their
            // whole length in hashing. The first value has nothing to be shared
            // with, and a result of one row (a lookup, an id read back) would pay
            // for a whole table per column for nothing.
            const bool pooled = pooling && length <= longestPooled && !firstValue;
            firstValue = false;
            const juce::String* found = pooled ? find (text, length) : nullptr;
            if (found == nullptr)
            {
                const bool clean = isCleanText (text, length);
                scratch = clean ? juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length))
                                : decodeDamagedUtf8 (text, length);
                // The table is keyed by the server's bytes, which only a clean
                // text holds as its own.
                found = pooled && clean ? add (scratch, length) : &scratch;
            }

            previousText = found->toRawUTF8();
            previousLength = length;
            previous = found;
            return *found;
        }

    private:
        /** A value of the table with its first bytes beside it: most values are
            compared without a look into the string's own memory, which for a
            table larger than the cache is a second miss on every look-up. */
        struct Entry
        {
            static constexpr size_t headSize = 20;

            std::uint64_t hash = 0;
            std::uint32_t length = 0; // 0: a free slot
            char head[headSize];
            juce::String value;

            bool holds (std::uint64_t h, const char* text, size_t n) const noexcept
            {
                if (hash != h || length != n)
                    return false;
                if (n <= headSize)
                    return sameBytes (head, text, n);
                return sameBytes (head, text, headSize)
                       && sameBytes (value.toRawUTF8() + headSize, text + headSize, n - headSize);
            }
        };

        // A table of up to 16384 values; the use of the table is judged after
        // 8192 look-ups, so that a column of a few thousand different values
        // repeating (articles, customers) keeps it.
        static constexpr size_t firstSize = 256, largestSize = 1 << 15;
        static constexpr int trialLookups = 8192;
        static constexpr size_t longestPooled = 1024;

        /** A hash over eight bytes at a time: the values are short, and the
            table only needs them spread, not a hash that resists attack (the
            table is at most 16384 values and lives while one tree is built). */
        static std::uint64_t hashOf (const char* text, size_t length) noexcept
        {
            std::uint64_t h = 0x9e3779b97f4a7c15ull ^ length;
            while (length >= 8)
            {
                std::uint64_t word;
                std::memcpy (&word, text, 8);
                h = (h ^ word) * 0xff51afd7ed558ccdull;
                text += 8;
                length -= 8;
            }
            std::uint64_t tail = 0;
            for (size_t i = 0; i < length; ++i)
                tail |= (std::uint64_t) (unsigned char) text[i] << (8 * i);
            h = (h ^ tail) * 0xc4ceb9fe1a85ec53ull;
            return h ^ (h >> 32);
        }

        const juce::String* find (const char* text, size_t length)
        {
            if (slots.empty())
                slots.resize (firstSize);

            ++lookups;
            lastHash = hashOf (text, length);
            const size_t mask = slots.size() - 1;
            for (size_t i = (size_t) lastHash & mask;; i = (i + 1) & mask)
            {
                auto& e = slots[i];
                if (e.length == 0)
                    return nullptr;
                if (e.holds (lastHash, text, length))
                {
                    ++hits;
                    return &e.value;
                }
            }
        }

        const juce::String* add (const juce::String& value, size_t length)
        {
            if ((used + 1) * 2 > slots.size())
            {
                if (slots.size() >= largestSize)
                    return &value; // full: the values met so far go on being shared
                grow();
            }

            const size_t mask = slots.size() - 1;
            size_t i = (size_t) lastHash & mask;
            while (slots[i].length != 0)
                i = (i + 1) & mask;
            auto& e = slots[i];
            e.hash = lastHash;
            e.length = (std::uint32_t) length;
            std::memcpy (e.head, value.toRawUTF8(), juce::jmin (length, Entry::headSize));
            e.value = value;
            ++used;
            return &slots[i].value;
        }

        void grow()
        {
            std::vector<Entry> bigger (slots.size() * 2);
            const size_t mask = bigger.size() - 1;
            for (auto& e : slots)
            {
                if (e.length == 0)
                    continue;
                size_t i = (size_t) e.hash & mask;
                while (bigger[i].length != 0)
                    i = (i + 1) & mask;
                bigger[i] = std::move (e);
            }
            slots.swap (bigger);
            previous = nullptr; // may have pointed into the old table
            previousLength = 0;
        }

        std::vector<Entry> slots;
        size_t used = 0;
        std::uint64_t lastHash = 0;
        int lookups = 0, hits = 0;
        bool pooling = true;
        bool firstValue = true;

        juce::String scratch;
        const char* previousText = nullptr; // the bytes of *previous
        size_t previousLength = 0;
        const juce::String* previous = nullptr;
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
    auto tree = std::make_unique<juce::XmlElement> (ResultTreeIds::root);
    auto* columnsElement = new juce::XmlElement (ResultTreeIds::columns);
    auto* dataElement = new juce::XmlElement (ResultTreeIds::data);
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
        auto* column = new juce::XmlElement (ResultTreeIds::column);
        column->setAttribute (ResultTreeIds::columnId, (int) i + 1);
        column->setAttribute (ResultTreeIds::name, label);
        column->setAttribute (ResultTreeIds::orgName, decodeName (f.org_name, f.org_name_length));
        column->setAttribute (ResultTreeIds::table, decodeName (f.table, f.table_length));
        column->setAttribute (ResultTreeIds::orgTable, decodeName (f.org_table, f.org_table_length));
        column->setAttribute (ResultTreeIds::type, typeCodeOf (f.type));
        column->setAttribute (ResultTreeIds::width, widthOf (label, f.length));
        if ((f.flags & NOT_NULL_FLAG) == 0)
            column->setAttribute (ResultTreeIds::nullable, 1);
        if (isDateOrTime (f.type))
            column->setAttribute (ResultTreeIds::date, 1);
        columnElements.push_back (column);
        labels.emplace_back (label);

        if (rowNumberColumn < 0 && label.contains ("_rownumber_"))
            rowNumberColumn = (int) i;
    }

    for (auto it = columnElements.rbegin(); it != columnElements.rend(); ++it)
        columnsElement->prependChildElement (*it);

    std::vector<juce::XmlElement*> rows;
    rows.reserve ((size_t) mysql_num_rows (result)); // 0 for rows that are still arriving
    const auto& itemTag = ResultTreeIds::item;
    std::vector<ColumnValues> values (numFields);

    while (MYSQL_ROW row = mysql_fetch_row (result))
    {
        const unsigned long* lengths = mysql_fetch_lengths (result);
        auto* item = new juce::XmlElement (itemTag);

        for (unsigned int i = 0; i < numFields; ++i)
            item->setAttribute (labels[i], values[i].get (row[i], lengths[i]));

        if (rowNumberColumn >= 0)
            item->setAttribute (ResultTreeIds::rowNumber, (int) rows.size() + 1);

        rows.push_back (item);
    }

    MostrelLog::write ("MySQLtoXml::sqlFetch", "query returned " + juce::String ((juce::int64) rows.size()) + " rows");

    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        dataElement->prependChildElement (*it);

    return tree;
}
