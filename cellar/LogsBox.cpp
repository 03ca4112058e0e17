/*
 * Sets up the journal tab as a viewport over a text area and passes reload requests on to that
 * area, which does the reading and the layout.
 */
#include "LogsBox.h"
#include "LogsBoxLogsText.h"

#include "data/system/MostrelLog.h"

LogsBox::LogsBox()
{
    setSize (800, 600);
    MostrelLog::writeFormatted ("LogsBox::LogsBox", "wx %d wy:%d", getWidth(), getHeight());

    addAndMakeVisible (viewport);
    text = std::make_unique<LogsText> (*this);
    text->setVisible (true);
    addChildComponent (text.get());
    // The false keeps the viewport from deleting the text area, which the unique_ptr owns.
    viewport.setViewedComponent (text.get(), false);
}

LogsBox::~LogsBox()
{
    // The text area goes first: it stops its loader before anything it uses goes.
    text.reset();
}

void LogsBox::reload()
{
    if (auto* shown = dynamic_cast<LogsText*> (viewport.getViewedComponent()))
        shown->reload();
}

void LogsBox::paint (juce::Graphics& g)
{
    // Looked up at the first paint and kept from then on.
    if (!background.has_value())
        background = findColour (juce::TabbedComponent::backgroundColourId);
    g.fillAll (*background);
}

void LogsBox::resized()
{
    viewport.setBounds (getLocalBounds());
}
