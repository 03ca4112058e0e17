/*
 * Turns a bank statement file into an XML tree and gives the import a few ways to walk it. read
 * sends the bytes through a fixed chain: size limit, conversion to UTF-8 without a byte-order
 * mark, then OutsideXml, so the parser is handed only checked UTF-8. Refusals on that way go
 * through refuse and share one message prefix. The walkers return pointers into the tree, which
 * hold only while the Document lives. A null element gives a null or empty answer, so lookups can
 * be nested without a check at each step.
 */
#include "StatementXml.h"

#include "data/system/MyExceptions.h"
#include "data/session/StorableText.h"
#include "fiscal/XmlLibraries.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cctype>
#include <string>

namespace
{
    // Does not return, so the code after a call can count on the condition having been met.
    [[noreturn]] void refuse (const juce::String& reason)
    {
        throw myexceptions::BankaException ("error getting xml from file: " + reason);
    }

    /** The file's bytes; refused when it cannot be read or holds more than the limit. */
    juce::MemoryBlock readBytes (const juce::File& file)
    {
        // Checked before opening, so an oversized file costs no reading.
        if (file.getSize() > StatementXml::maxFileBytes)
            refuse ("the file is larger than 64 MB");

        juce::FileInputStream in (file);
        if (in.failedToOpen())
            refuse ("the file cannot be read");

        // Read one byte past the limit, so a file that grew since its size was
        // looked at is still refused rather than read whole.
        juce::MemoryBlock bytes;
        in.readIntoMemoryBlock (bytes, StatementXml::maxFileBytes + 1);
        if ((juce::int64) bytes.getSize() > StatementXml::maxFileBytes)
            refuse ("the file is larger than 64 MB");
        return bytes;
    }

    bool isValidUtf8 (const unsigned char* text, size_t size)
    {
        // The lead byte gives the number of continuation bytes, its own share of the value and the
        // smallest value that length may hold. E2 82 AC starts with extra 2 and value 2, grows to
        // 0x82 and then to 0x20AC, which is above 0x800 and passes.
        for (size_t i = 0; i < size;)
        {
            const unsigned int lead = text[i];
            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            int extra = 0;
            unsigned int value = 0, smallest = 0;
            // The gaps between the ranges are deliberate: 80 to BF are continuation bytes, C0 and
            // C1 could only start overlong forms, and F5 upwards would pass U+10FFFF.
            if (lead >= 0xc2 && lead <= 0xdf)
                extra = 1, value = lead & 0x1f, smallest = 0x80;
            else if (lead >= 0xe0 && lead <= 0xef)
                extra = 2, value = lead & 0x0f, smallest = 0x800;
            else if (lead >= 0xf0 && lead <= 0xf4)
                extra = 3, value = lead & 0x07, smallest = 0x10000;
            else
                return false;

            // size - i counts the lead byte too, so a sequence needs extra + 1 bytes: E2 with two
            // bytes left gives 2 <= 2 and is refused before the loop could read past the end.
            if (size - i <= (size_t) extra)
                return false;
            for (int k = 1; k <= extra; ++k)
            {
                const unsigned int next = text[i + (size_t) k];
                if ((next & 0xc0) != 0x80)
                    return false;
                value = (value << 6) | (next & 0x3f);
            }
            // Overlong forms, UTF-16 surrogates and values past Unicode's end.
            if (value < smallest || (value >= 0xd800 && value <= 0xdfff) || value > 0x10ffff)
                return false;
            i += (size_t) extra + 1;
        }
        return true;
    }

    void appendUtf8 (std::string& out, juce::uint32 c)
    {
        // The caller passes whole code points up to 0x10FFFF with surrogates already joined, so
        // four bytes are enough. U+010D takes the two-byte form: 0x10D >> 6 is 4, giving C4, and
        // the low six bits 0x0D give 8D.
        if (c < 0x80)
            out += (char) c;
        else if (c < 0x800)
        {
            out += (char) (0xc0 | (c >> 6));
            out += (char) (0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            out += (char) (0xe0 | (c >> 12));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
        else
        {
            out += (char) (0xf0 | (c >> 18));
            out += (char) (0x80 | ((c >> 12) & 0x3f));
            out += (char) (0x80 | ((c >> 6) & 0x3f));
            out += (char) (0x80 | (c & 0x3f));
        }
    }

    /** UTF-16 bytes after their byte-order mark as UTF-8; refused when a unit
        is cut off or a surrogate has no partner. */
    std::string utf16ToUtf8 (const unsigned char* bytes, size_t size, bool bigEndian)
    {
        if (size % 2 != 0)
            refuse ("the text is not valid UTF-16");

        auto unitAt = [&] (size_t i) -> juce::uint32
        {
            // The bytes 0D 01 give 0x010D in little-endian order and 0x0D01 in big-endian order.
            return bigEndian ? (juce::uint32) ((bytes[i] << 8) | bytes[i + 1])
                             : (juce::uint32) ((bytes[i + 1] << 8) | bytes[i]);
        };

        std::string out;
        // Only a starting size: ASCII needs half of it, but a two-byte unit can become three bytes
        // of UTF-8, and the string then grows.
        out.reserve (size);
        for (size_t i = 0; i < size; i += 2)
        {
            auto unit = unitAt (i);
            // A low surrogate met here has no high one before it, because a proper pair is
            // consumed together further down.
            if (unit >= 0xdc00 && unit <= 0xdfff)
                refuse ("the text is not valid UTF-16");
            if (unit >= 0xd800 && unit <= 0xdbff)
            {
                // i + 3 is the last byte of the second unit, so a high surrogate at the very end
                // is refused before unitAt reads beyond the text.
                if (i + 3 >= size)
                    refuse ("the text is not valid UTF-16");
                const auto low = unitAt (i + 2);
                if (low < 0xdc00 || low > 0xdfff)
                    refuse ("the text is not valid UTF-16");
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of i then skips the low half.
                unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                i += 2;
            }
            appendUtf8 (out, unit);
        }
        return out;
    }

    /** The text of the file as UTF-8, without any byte-order mark. */
    std::string toUtf8 (const juce::MemoryBlock& bytes)
    {
        const auto* data = static_cast<const unsigned char*> (bytes.getData());
        const size_t size = bytes.getSize();

        std::string text;
        // FF and FE cannot occur in UTF-8, so these marks are unambiguous. UTF-16 without a mark
        // falls to the last branch, where the zero bytes of its ASCII characters get it refused
        // below.
        if (size >= 2 && data[0] == 0xff && data[1] == 0xfe)
            text = utf16ToUtf8 (data + 2, size - 2, false);
        else if (size >= 2 && data[0] == 0xfe && data[1] == 0xff)
            text = utf16ToUtf8 (data + 2, size - 2, true);
        else
        {
            const size_t skip = (size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf) ? 3 : 0;
            if (!isValidUtf8 (data + skip, size - skip))
                refuse ("the text is not valid UTF-8");
            text.assign (reinterpret_cast<const char*> (data + skip), size - skip);
        }

        // XML allows no NUL character; refusing it here also leaves the parser
        // no pattern from which it could guess another encoding.
        if (text.find ('\0') != std::string::npos)
            refuse ("the text holds a NUL character");
        return text;
    }

} // namespace

//==============================================================================
StatementXml::Document StatementXml::read (const juce::File& file)
{
    XmlLibraries::ensure();

    const auto text = toUtf8 (readBytes (file));

    juce::String problem;
    // The text is UTF-8 by now whatever its XML declaration says. Without XML_PARSE_IGNORE_ENC, a
    // declared UTF-16 or single-byte encoding could make the parser decode it again.
    auto document = OutsideXml::parse (text.data(), text.size(), XML_PARSE_IGNORE_ENC, problem);
    if (document == nullptr)
        refuse (problem);
    return document;
}

juce::String StatementXml::nameOf (const xmlNode& element)
{
    const auto local = juce::String::fromUTF8 (reinterpret_cast<const char*> (element.name));
    // The prefix is compared as written, not the namespace it stands for, so the same element
    // under another prefix has another name.
    if (element.ns != nullptr && element.ns->prefix != nullptr)
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (element.ns->prefix)) + ":" + local;
    return local;
}

namespace
{
    /** Whether the ASCII name starts with the text; name is moved past it. */
    bool startsWithName (const char*& name, const char* text, bool exact) noexcept
    {
        // name may have moved part of the way when this returns false, so a caller must not go on
        // using it after a failure.
        for (; *text != 0; ++text, ++name)
        {
            if (*name == 0)
                return false;
            const auto a = (unsigned char) *name, b = (unsigned char) *text;
            // Only ASCII letters are folded; bytes from 0x80 up must match exactly, which keeps
            // the result free of case rules for other scripts.
            if (a != b && (exact || a >= 0x80 || b >= 0x80 || std::tolower (a) != std::tolower (b)))
                return false;
        }
        return true;
    }
} // namespace

bool StatementXml::isNamed (const xmlNode& element, const char* name, bool exact) noexcept
{
    if (element.name == nullptr)
        return false;
    if (element.ns != nullptr && element.ns->prefix != nullptr)
    {
        // For "ns:Ntry" the prefix uses up "ns", the colon is stepped over, and "Ntry" is left for
        // the last comparison.
        if (!startsWithName (name, reinterpret_cast<const char*> (element.ns->prefix), exact) || *name++ != ':')
            return false;
    }
    // The check for the end of name stops an element Ntry from matching the longer "NtryDtls".
    return startsWithName (name, reinterpret_cast<const char*> (element.name), exact) && *name == 0;
}

const xmlNode* StatementXml::child (const xmlNode* parent, const char* name)
{
    if (parent == nullptr)
        return nullptr;

    // Whitespace and comments between tags are nodes of this list as well, hence the type check
    // before the name.
    for (const xmlNode* c = parent->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE && isNamed (*c, name))
            return c;
    return nullptr;
}

std::vector<const xmlNode*> StatementXml::children (const xmlNode* parent, const char* name)
{
    std::vector<const xmlNode*> found;
    if (parent != nullptr)
        for (const xmlNode* c = parent->children; c != nullptr; c = c->next)
            if (c->type == XML_ELEMENT_NODE && isNamed (*c, name))
                found.push_back (c);
    return found;
}

const xmlNode* StatementXml::find (const xmlNode* parent, const char* path)
{
    const xmlNode* node = parent;
    // Each step is copied here to get its terminating zero, so a name in a path has to fit in 63
    // characters.
    char step[64];
    for (const char* p = path; node != nullptr;)
    {
        size_t n = 0;
        while (p[n] != 0 && p[n] != '/' && n + 1 < sizeof (step))
        {
            step[n] = p[n];
            ++n;
        }
        step[n] = 0;
        node = child (node, step);
        if (p[n] == 0)
            return node;
        // Steps over the name and its slash: in "Bal/Dt/Dt" p moves by 4, then by 3, and the third
        // step meets the end and returns its node.
        p += n + 1;
    }
    return nullptr;
}

namespace
{
    /** Where the element stands below the document element, as "Stmt/Ntry[2]/NtryDtls/..."
        (a position only among siblings of the same name). */
    juce::String pathOf (const xmlNode& element)
    {
        juce::StringArray steps;
        // The climb stops below the document element, whose parent is the document and not an
        // element; the path of the document element itself is therefore empty. Steps are found
        // from the innermost outwards, so each goes in at the front.
        for (const xmlNode* e = &element; e->parent != nullptr && e->parent->type == XML_ELEMENT_NODE; e = e->parent)
        {
            const auto name = StatementXml::nameOf (*e);
            // All siblings of the name are counted, even after the element is found, since the
            // total decides whether a position is shown: the second of three gives "Ntry[2]", a
            // lone one just "Ntry".
            int position = 0, same = 0;
            for (const xmlNode* s = e->parent->children; s != nullptr; s = s->next)
                if (s->type == XML_ELEMENT_NODE && StatementXml::nameOf (*s) == name)
                {
                    ++same;
                    if (s == e)
                        position = same;
                }
            steps.insert (0, same > 1 ? name + "[" + juce::String (position) + "]" : name);
        }
        return steps.joinIntoString ("/");
    }
} // namespace

juce::String StatementXml::textOf (const xmlNode* element)
{
    if (element == nullptr)
        return {};

    // libxml2 returns a copy that the caller owns, so it is freed as soon as the juce::String has
    // been made, before the check below can throw.
    xmlChar* content = xmlNodeGetContent (element);
    if (content == nullptr)
        return {};
    auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (content));
    xmlFree (content);

    // Refused here, where every text of the file is read, before any is
    // stored. The path is made only for a refusal: making it walks the
    // siblings of every step, which for each text of a large file would make
    // reading grow with the square of its entries.
    if (!StorableText::isStorable (text))
        throw myexceptions::BankaException (StorableText::check (pathOf (*element), text).getErrorMessage());
    return text;
}

juce::String StatementXml::attributeOf (const xmlNode* element, const char* name)
{
    if (element == nullptr)
        return {};

    // Finds only attributes without a namespace prefix, and the returned copy has to be freed
    // here. An attribute that is present but empty cannot be told from a missing one by the
    // result.
    xmlChar* value = xmlGetNoNsProp (element, reinterpret_cast<const xmlChar*> (name));
    if (value == nullptr)
        return {};
    auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (value));
    xmlFree (value);
    return text;
}
