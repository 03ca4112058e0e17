/*
 * Gives the mouse callbacks of a text component empty bodies, so that a listener overrides just
 * those it needs; the sender comes first in each call.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/* A declaration is enough for pointers, and the component's own header includes this one. */
class ColouredTextComponent;

/** Hears the mouse on a ColouredTextComponent; every operation does nothing by default. */
class ColouredTextComponentListener
{
public:
    virtual ~ColouredTextComponentListener() = default;
    virtual void colouredTextMouseEnter (ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void colouredTextMouseExit (ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void colouredTextMouseDown (ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void colouredTextMouseWheelMove (ColouredTextComponent*, const juce::MouseEvent&, float deltaX,
                                             float deltaY)
    {
    }
    virtual void colouredTextDoubleClick (ColouredTextComponent*, const juce::MouseEvent&) {}
};
