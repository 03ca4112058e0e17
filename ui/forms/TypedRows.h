#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    What a form's rows hold before the form acts on them. A user who types into
    a row and goes straight for OK or Save has not ended the text; commitAll
    takes every such text through its row's own check first, and a form acts
    only when every row took what stands in it. Message thread only.
*/
class TypedRows
{
public:
    /** A row that keeps typed text of its own, outside a label's editor (the
        date row): it takes the text now, or refuses it through refuse(). */
    class Pending
    {
    public:
        virtual ~Pending() = default;
        virtual bool hasTypedText() const = 0;
        virtual void commitTypedText() = 0;
    };

    /** Ends every text being typed inside form (every open label editor and
        every Pending row with text), each through its own row's check, at
        once. True when every row took its text (or none was pending) and no
        row inside form refused a text whose box has not come up yet (the
        click that called this ended that text a moment before). Otherwise
        one box, shown before this returns, names the first row that refused
        (the row's caption, the text and why), the keyboard focus goes back to
        that row, and false tells the caller not to act: nothing is to be
        saved. A button that calls it should not take the focus on a click. */
    static bool commitAll (juce::Component& form);

    /** How a row refuses a typed text: message names the row, the text and
        why. While commitAll runs the refusal is kept for its one box;
        otherwise (Return or Tab ended the text, or a click elsewhere) the box
        comes up over the row once the current event is over, unless a form's
        commitAll takes it first. */
    static void refuse (juce::Component* row, const juce::String& message);

    /** A row took a typed text into value. The form's listeners of a value
        hear of it a moment later; a click on a form's button that ended the
        text comes before that moment, so commitAll tells them first, and
        the form acts on what follows from the text (a vintage, the bottles
        of a volume, a note). */
    static void took (const juce::Value& value);

    /** Whether commitAll is taking the texts at the moment. */
    static bool isCommitting() noexcept;
};
