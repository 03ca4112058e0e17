#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The settings row of the printer (setting `printer`): the default queue or
    one of the print server's queues by name. The server is asked for its
    queues only when the user opens the list, never while the settings page is
    built, so an unreachable server cannot hold up the start; until then the
    list holds the default and the stored printer. Message thread only.
*/
class PrinterChoicePropertyComponent : public juce::PropertyComponent, private juce::Value::Listener
{
public:
    /** printer: the Value that holds the chosen queue's name, empty for the default. */
    PrinterChoicePropertyComponent (const juce::Value& printer, const juce::String& name);
    ~PrinterChoicePropertyComponent() override;

    /** Reads the print server's queues into the list (what opening it does). */
    void loadPrinters();

    /** The texts of the list as it stands: the default first, then the queues. */
    juce::StringArray getChoices() const;

    juce::ComboBox& getComboBox() noexcept { return box; }

    void refresh() override;

private:
    class Box : public juce::ComboBox
    {
    public:
        explicit Box (PrinterChoicePropertyComponent& o) : owner (o) {}
        void showPopup() override;

    private:
        PrinterChoicePropertyComponent& owner;
    };

    void valueChanged (juce::Value&) override;
    void fill (const juce::StringArray& queues);

    juce::Value printer;
    Box box{*this};
    juce::StringArray queues;
};
