/*
 * Switches the language for the object's lifetime; the destructor restores only a positive code
 * read before the switch.
 */
#include "PrintLanguage.h"

#include "data/settings/MostrelLanguage.h"

PrintLanguage::PrintLanguage (int code) : language (MostrelLanguage::getInstance())
{
    if (code <= 0 || language == nullptr)
        return;
    configured = language->getCurrent();
    language->setLanguage (code);
}

PrintLanguage::~PrintLanguage()
{
    if (configured > 0)
        language->setLanguage (configured);
}
