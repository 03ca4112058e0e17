#pragma once

#include "data/system/OutsideXml.h"

#include <juce_core/juce_core.h>

#include <libxml/tree.h>

#include <memory>
#include <vector>

/**
    A bank statement file as the import reads it: its bytes checked and parsed
    into one libxml2 document, and the few ways the import finds its way
    around in that document.

    Statement files come from outside, so they are parsed by OutsideXml (no
    document type declaration, no network, elements nested at most maxDepth
    levels); files above maxFileBytes and text that is not valid UTF-8 (or
    valid UTF-16 behind its byte-order mark) are refused too. The encoding named in the XML declaration is
    never consulted.

    The XML library is held through XmlLibraries; no process-wide parser
    setting is changed. Any thread; each call works on its own parser.
*/
class StatementXml
{
public:
    /** A parsed statement, owned by the caller. */
    using Document = OutsideXml::Document;

    /** The largest file read: 64 MB. */
    static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

    /** The deepest nesting of elements accepted, the document element being 1. */
    static constexpr int maxDepth = OutsideXml::maxDepth;

    /** Reads and parses the file. A UTF-16 text (bytes FF FE or FE FF first) is
        converted, a UTF-8 signature skipped, anything else taken as UTF-8.
        Throws myexceptions::BankaException "error getting xml from file: "
        followed by the reason when the file cannot be read, breaks one of the
        limits above or is not well-formed XML. */
    static Document read (const juce::File& file);

    /** The element's whole name, a namespace prefix included ("ns:Ntry"). */
    static juce::String nameOf (const xmlNode& element);

    /** Whether the element's whole name equals the name, letter case ignored
        or (exact) not. Reads the name in place, so a walk over a large file
        costs no copies. */
    static bool isNamed (const xmlNode& element, const char* name, bool exact = false) noexcept;

    /** The first child element whose whole name equals the name without regard
        to letter case; null when there is none (or no parent). */
    static const xmlNode* child (const xmlNode* parent, const char* name);

    /** Every child element whose whole name equals the name without regard to
        letter case, in document order; none without a parent. */
    static std::vector<const xmlNode*> children (const xmlNode* parent, const char* name);

    /** The element that a path such as "Bal/Dt/Dt" names below the parent, each
        step taking the first child of that name (as child()); null when a
        step is missing. */
    static const xmlNode* find (const xmlNode* parent, const char* path);

    /** The text an element contains (all its text, at any depth); empty for a
        missing element. Throws myexceptions::BankaException with the sentence
        of StorableText, naming the element by its path below the document
        element, when the text holds a character the database cannot store. */
    static juce::String textOf (const xmlNode* element);

    /** The value of the element's attribute of exactly that name; empty when
        the element or the attribute is missing. */
    static juce::String attributeOf (const xmlNode* element, const char* name);
};
