/*
 * Builds the free-text blocks of the invoice. Both public builders start from makeBlock, which
 * makes the kind and label, and then append the text to the element it hands back, either cut into
 * lines or whole.
 */
#include "EracunBesedilo.h"

namespace
{
    std::unique_ptr<juce::XmlElement> makeBlock (const juce::String& vrsta, const juce::String& oznaka,
                                                 juce::XmlElement*& besedilo)
    {
        auto block = std::make_unique<juce::XmlElement> ("PoljubnoBesedilo");
        block->addChildElement (EracunBesedilo::textElement ("VrstaBesedila", vrsta).release());
        // The block owns this element once it is added; the caller's pointer is valid only as long
        // as the block lives.
        besedilo = new juce::XmlElement ("Besedilo");
        block->addChildElement (besedilo);
        besedilo->addChildElement (EracunBesedilo::textElement ("Tekst1", oznaka).release());
        return block;
    }
} // namespace

std::unique_ptr<juce::XmlElement> EracunBesedilo::textElement (const juce::String& name, const juce::String& text)
{
    auto element = std::make_unique<juce::XmlElement> (name);
    element->addTextElement (text);
    return element;
}

std::unique_ptr<juce::XmlElement> EracunBesedilo::create (const juce::String& vrsta, const juce::String& oznaka,
                                                          const juce::String& text)
{
    juce::XmlElement* besedilo = nullptr;
    auto block = makeBlock (vrsta, oznaka, besedilo);
    const auto length = text.length(); // code points
    besedilo->addChildElement (textElement ("Tekst2", text.substring (0, lineLength)).release());
    // With 150 characters, Tekst2 holds 0 to 69, Tekst3 70 to 139 and Tekst4 the last 10; 150 >
    // 210 fails, so there is no Tekst5. Exactly 70 characters give only Tekst2.
    for (int line = 1; line < 4 && length > line * lineLength; ++line)
        besedilo->addChildElement (
            textElement ("Tekst" + juce::String (line + 2), text.substring (line * lineLength, (line + 1) * lineLength))
                .release());
    return block;
}

std::unique_ptr<juce::XmlElement> EracunBesedilo::createWhole (const juce::String& vrsta, const juce::String& oznaka,
                                                               const juce::String& text)
{
    juce::XmlElement* besedilo = nullptr;
    auto block = makeBlock (vrsta, oznaka, besedilo);
    besedilo->addChildElement (textElement ("Tekst2", text).release());
    return block;
}
