#pragma once

#include <juce_core/juce_core.h>

#include <libxml/tree.h>

#include <memory>

/**
    The one way of parsing XML that comes from outside (bank statements, the
    update feed): nothing in such a text may reach further than the text.
    A document type declaration is refused as soon as the parser meets it (no
    DTD is read, no entity is defined or expanded, no file or address is
    opened), nothing is loaded from the network, and elements nested deeper
    than maxDepth are refused. The parser's errors go nowhere but into the
    reason; no process-wide parser setting is changed.

    Any thread; each call works on its own parser.
*/
class OutsideXml
{
public:
    struct DocumentDeleter
    {
        void operator() (xmlDoc* document) const noexcept { xmlFreeDoc (document); }
    };

    /** A parsed document, owned by the caller. */
    using Document = std::unique_ptr<xmlDoc, DocumentDeleter>;

    /** The deepest nesting of elements accepted, the document element being 1. */
    static constexpr int maxDepth = 64;

    /** Parses the text with the given further libxml2 options; null, with the
        reason in problem ("document type declaration", "elements nested
        deeper than 64 levels" or the parser's first error), when it breaks a
        rule or is not well-formed. */
    static Document parse (const char* text, size_t size, int options, juce::String& problem);
};
