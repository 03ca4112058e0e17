/*
 * Keeps two replaceable maker functions and calls them when a screen is wanted. Installing, asking
 * and creating go through the same two statics, so a newly installed maker serves the next call.
 */
#include "PrenosnicaFactory.h"

#include "ui/windows/MostrelWindowAction.h"

PrenosnicaFactory::BrowserMaker& PrenosnicaFactory::browserMaker()
{
    // Constructed at the first call, so it exists even for an installer that runs during static
    // initialisation.
    static BrowserMaker maker;
    return maker;
}

PrenosnicaFactory::NoteMaker& PrenosnicaFactory::noteMaker()
{
    static NoteMaker maker;
    return maker;
}

void PrenosnicaFactory::installBrowser (BrowserMaker maker)
{
    browserMaker() = std::move (maker);
}

void PrenosnicaFactory::installNote (NoteMaker maker)
{
    noteMaker() = std::move (maker);
}

bool PrenosnicaFactory::hasBrowser()
{
    return browserMaker() != nullptr;
}

bool PrenosnicaFactory::hasNote()
{
    return noteMaker() != nullptr;
}

std::unique_ptr<MostrelWindowAction> PrenosnicaFactory::createBrowser()
{
    auto& maker = browserMaker();
    // Calling an empty std::function would throw, so null is returned instead.
    return maker ? maker() : nullptr;
}

std::unique_ptr<MostrelWindowAction> PrenosnicaFactory::createNote (int id, int kind, int mode)
{
    auto& maker = noteMaker();
    return maker ? maker (id, kind, mode) : nullptr;
}
