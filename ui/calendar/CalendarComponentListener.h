#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CalendarComponent;
class ColouredTextComponent;

/** Hears what the user does in a CalendarComponent. Every operation does
    nothing by default; the two questions answer true, and false from any
    listener cancels the change. */
class CalendarComponentListener
{
public:
    virtual ~CalendarComponentListener() = default;
    virtual void dayEntered (CalendarComponent*, ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void dayExited (CalendarComponent*, ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void dayClicked (CalendarComponent*, ColouredTextComponent*, const juce::MouseEvent&) {}
    virtual void selectedDateChanged (CalendarComponent*) {}
    virtual bool monthChanging (CalendarComponent*, juce::Time /*firstDayOfNewMonth*/) { return true; }
    virtual void monthChanged (CalendarComponent*) {}
    virtual bool yearChanging (CalendarComponent*, juce::Time /*firstDayOfMonthInNewYear*/) { return true; }
    virtual void yearChanged (CalendarComponent*) {}
};
