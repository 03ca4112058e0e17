/*
 * Parses a text with libxml2 under handlers of its own, then judges the result. The handlers run
 * inside the parser and leave their findings in a state object on the caller's stack; afterwards
 * those findings, the parser's verdict and the depth of the tree decide whether the document is
 * handed out or freed.
 */
#include "OutsideXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <limits>
#include <mutex>

namespace
{
    // What the handlers learn during one parse. The parser context points to it through _private,
    // so it must live until parsing has ended.
    struct ParseState
    {
        bool sawDocumentType = false;
        juce::String firstError;
    };

    ParseState& stateOf (void* context)
    {
        return *static_cast<ParseState*> (static_cast<xmlParserCtxtPtr> (context)->_private);
    }

    // Called when the parser has read the name of a document type declaration,
    // before anything of its subset: the parse ends there.
    void stopAtDocumentType (void* context, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        stateOf (context).sawDocumentType = true;
        xmlStopParser (static_cast<xmlParserCtxtPtr> (context));
    }

    // Keeps the first error as the reason and nothing else: no error of an
    // outside file goes to the standard error output.
    void keepFirstError (void* context, xmlErrorPtr error)
    {
        auto& state = stateOf (context);
        if (error != nullptr && error->level >= XML_ERR_ERROR && state.firstError.isEmpty()
            && error->message != nullptr)
            state.firstError = juce::String::fromUTF8 (error->message).trim();
    }

    struct ContextDeleter
    {
        void operator() (xmlParserCtxt* context) const noexcept { xmlFreeParserCtxt (context); }
    };

    // Walks the elements with a loop instead of recursion, so deep input costs no stack. For a
    // holding b and c, with d inside c, the depths visited are 1, 2, 2, 3 and the result is 3.
    int depthOf (const xmlNode* root)
    {
        int deepest = 0, depth = 1;
        for (const xmlNode* node = root; node != nullptr;)
        {
            deepest = juce::jmax (deepest, depth);

            const xmlNode* firstChild = nullptr;
            for (auto* c = node->children; c != nullptr; c = c->next)
                if (c->type == XML_ELEMENT_NODE)
                {
                    firstChild = c;
                    break;
                }
            if (firstChild != nullptr)
            {
                node = firstChild;
                ++depth;
                continue;
            }

            // On to the next element sibling, climbing up as long as there is none.
            while (node != nullptr)
            {
                // Tested before looking for siblings, so the climb ends at the root and never
                // leaves its subtree.
                if (node == root)
                    return deepest;
                const xmlNode* next = node->next;
                while (next != nullptr && next->type != XML_ELEMENT_NODE)
                    next = next->next;
                if (next != nullptr)
                {
                    node = next;
                    break;
                }
                node = node->parent;
                --depth;
            }
        }
        return deepest;
    }
} // namespace

OutsideXml::Document OutsideXml::parse (const char* text, size_t size, int options, juce::String& problem)
{
    static std::once_flag initialised;
    std::call_once (initialised, [] { xmlInitParser(); });

    problem.clear();
    // libxml2 takes the length as an int; a larger size would change value in the cast below.
    if (size > (size_t) std::numeric_limits<int>::max())
    {
        problem = "the text is too long";
        return {};
    }
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context (xmlCreateMemoryParserCtxt (text, (int) size));
    if (context == nullptr)
    {
        problem = "the parser cannot be made";
        return {};
    }

    ParseState state;
    // The options go first because some of them alter the handler table as well; the two handlers
    // set below must have the last word.
    xmlCtxtUseOptions (context.get(), options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    context->_private = &state;
    context->sax->internalSubset = stopAtDocumentType;
    context->sax->serror = keepFirstError;

    xmlParseDocument (context.get());
    // Freeing a parser context does not free its document, so ownership moves to the smart pointer
    // here, and each refusal below releases the tree through it.
    Document document (context->myDoc);
    context->myDoc = nullptr;

    // Asked first: a parse stopped at the declaration has no document element either and would
    // otherwise be reported as lacking one.
    if (state.sawDocumentType)
        problem = "document type declaration";
    else if (!context->wellFormed || document == nullptr || xmlDocGetRootElement (document.get()) == nullptr)
        problem = state.firstError.isNotEmpty() ? state.firstError : juce::String ("no document element");
    else if (depthOf (xmlDocGetRootElement (document.get())) > maxDepth)
        problem = "elements nested deeper than " + juce::String (maxDepth) + " levels";
    // The caller gets either a document or a reason, never both.
    if (problem.isNotEmpty())
        document.reset();
    return document;
}
