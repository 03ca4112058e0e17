/*
 * Wraps JUCE's table so that its browser follows what happens in it. Refreshes and column resizes
 * are passed on through owner, while keys are passed on through the parent component, so the table
 * has to be a direct child of the browser for Delete, Backspace and Return to reach it. Base class
 * handling runs before the browser is told, except for Delete and Backspace.
 */
#include "MostrelTableListBox.h"

#include "data/system/MostrelLog.h"
#include "ui/browser/PregledBaze.h"

MostrelTableListBox::MostrelTableListBox (const juce::String& name) : juce::TableListBox (name, nullptr)
{
    setRowHeight (rowHeightForLookAndFeel());
    setRowSelectedOnMouseDown (false);
}

MostrelTableListBox::~MostrelTableListBox() = default;

int MostrelTableListBox::rowHeightForLookAndFeel()
{
    juce::Label plain;
    const auto height = juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont (plain).getHeight();
    // The fraction is cut off: a font height of 15 gives 21.4 and so 21 pixels. The lower limit
    // keeps the height positive for a tiny font.
    return juce::jmax (1, (int) (height / 0.7f));
}

void MostrelTableListBox::setOwner (PregledBaze* browser)
{
    owner = browser;
    setModel (browser);
}

void MostrelTableListBox::updateContent()
{
    MostrelLog::write ("MostrelTableListBox::updateContent", "---- updating table content");

    if (owner != nullptr && owner->lastEditor != nullptr)
    {
        // Cleared before the refresh, which may replace the cell components together with the
        // editor. A nested call meanwhile finds no editor and takes the plain branch, so the
        // editor is reopened once.
        owner->lastEditor = nullptr;
        juce::TableListBox::updateContent();
        owner->showEditor();
    }
    else
    {
        juce::TableListBox::updateContent();
    }

    if (owner != nullptr)
        owner->resized();

    MostrelLog::write ("MostrelTableListBox::updateContent", "done");
}

bool MostrelTableListBox::keyPressed (const juce::KeyPress& key)
{
    MostrelLog::write ("MostrelTableListBox::keyPressed", "a key was pressed");

    if (key.isKeyCode (juce::KeyPress::deleteKey) || key.isKeyCode (juce::KeyPress::backspaceKey))
    {
        // The browser edits its type-ahead text here; when it did, the key is
        // consumed, so that the browser does not get it a second time.
        bool handledByBrowser = false;
        if (auto* browser = dynamic_cast<PregledBaze*> (getParentComponent()))
            handledByBrowser = browser->keyPressed (key);
        // Called even when the browser used the key, because the base class reports it to the
        // model for a selected row.
        const bool handled = juce::TableListBox::keyPressed (key);
        return handled || handledByBrowser;
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        MostrelLog::write ("MostrelTableListBox::keyPressed", "ne consumiramo, samo naredimo");
        // The selection moves first; returning false then lets the browser receive the key with
        // the new row already selected.
        juce::TableListBox::keyPressed (key);
        return false;
    }

    return juce::TableListBox::keyPressed (key);
}

void MostrelTableListBox::returnKeyPressed (int row)
{
    if (auto* browser = dynamic_cast<PregledBaze*> (getParentComponent()))
        browser->returnKeyPressed (row);
}

void MostrelTableListBox::tableColumnsResized (juce::TableHeaderComponent* header)
{
    MostrelLog::write ("MostrelTableListBox::tableColumnsResized", "here");
    juce::TableListBox::tableColumnsResized (header);
    // After the base class, so that the statistics bar is laid out from the new column widths.
    if (owner != nullptr)
        owner->updateStatistikaLayout();
}

void MostrelTableListBox::tableColumnsChanged (juce::TableHeaderComponent* header)
{
    MostrelLog::write ("MostrelTableListBox::tableColumnsChanged", "here");
    juce::TableListBox::tableColumnsChanged (header);
}

void MostrelTableListBox::resized()
{
    MostrelLog::write ("MostrelTableListBox::resized", "here");
    juce::TableListBox::resized();
}

void MostrelTableListBox::childBoundsChanged (juce::Component*)
{
    MostrelLog::write ("MostrelTableListBox::childBoundsChanged", "here");
}

void MostrelTableListBox::parentSizeChanged()
{
    MostrelLog::write ("MostrelTableListBox::parentSizeChanged", "here");
}
