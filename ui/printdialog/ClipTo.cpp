/*
 * Pairs one saveState with one restoreState; a target that is no LowLevelGraphicsContext, or null,
 * skips both.
 */
#include "ClipTo.h"

ClipTo::ClipTo (myPrint* target, juce::Rectangle<int> area)
    : context (dynamic_cast<juce::LowLevelGraphicsContext*> (target))
{
    if (context == nullptr)
        return;
    context->saveState();
    context->clipToRectangle (area);
}

ClipTo::~ClipTo()
{
    if (context != nullptr)
        context->restoreState();
}
