#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/**
    A scrollable column of sections of property rows, like juce::PropertyPanel,
    except that the section titles are as high as one row of the program's font,
    a click anywhere on a title opens or closes its section, the cursor over a
    section is a pointing hand, and an owner component is told (its resized) once
    for every section that opens or closes.

    The panel owns its sections and their rows. Message thread only.
*/
class MostrelPropertyPanel : public juce::Component
{
public:
    /** The owner (not owned) is told when a section opens or closes; may be null. */
    explicit MostrelPropertyPanel (juce::Component* ownerToNotify = nullptr);
    ~MostrelPropertyPanel() override;

    /** Adds a row to a section being built and hands back the row, for the
        caller to point at: the section owns nothing, so addProperties or
        addSection must take it over (the panel then owns the row). */
    template <typename Row>
    static Row* addRow (juce::Array<juce::PropertyComponent*>& section, std::unique_ptr<Row> row)
    {
        auto* added = row.get();
        section.add (row.release());
        return added;
    }

    /** Appends an open, unnamed section; the panel takes ownership of the rows. */
    void addProperties (const juce::Array<juce::PropertyComponent*>& properties);

    /** Appends a named section (the title must not be empty); takes ownership. */
    void addSection (const juce::String& title, const juce::Array<juce::PropertyComponent*>& properties,
                     bool shouldBeOpen = true);

    /** Named sections only, counted from 0 in panel order; no such section: nothing / false. */
    void setSectionOpen (int sectionIndex, bool shouldBeOpen);
    bool isSectionOpen (int sectionIndex) const;
    juce::StringArray getSectionNames() const;

    /** Deletes every section and row. */
    void clear();
    bool isEmpty() const;

    /** The height of all sections as laid out. */
    int getTotalContentHeight() const;

    const juce::String& getMessageWhenEmpty() const noexcept { return messageWhenEmpty; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    class SectionComponent : public juce::Component
    {
    public:
        SectionComponent (const juce::String& title, const juce::Array<juce::PropertyComponent*>& properties,
                          bool open);
        ~SectionComponent() override;

        void setOpen (bool open);
        bool isOpen() const noexcept { return open; }
        int getPreferredHeight() const;
        int getTitleHeight() const noexcept { return titleHeight; }
        int getNumProperties() const noexcept { return properties.size(); }
        juce::PropertyComponent* getProperty (int index) const { return properties[index]; }

        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        juce::MouseCursor getMouseCursor() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        juce::OwnedArray<juce::PropertyComponent> properties;
        int titleHeight = 0;
        bool open = true;
    };

    class PropertyHolderComponent : public juce::Component
    {
    public:
        void updateLayout (int width);
        void addSection (std::unique_ptr<SectionComponent> section);
        void clear();

        juce::OwnedArray<SectionComponent> sections;
    };

    PropertyHolderComponent& getHolder() noexcept { return *holder; }

private:
    void layoutHolder();
    SectionComponent* getNamedSection (int index) const;
    void addSectionComponent (std::unique_ptr<SectionComponent> section);

    juce::Viewport viewport;
    PropertyHolderComponent* holder;
    juce::String messageWhenEmpty;
    juce::Component* owner;
    juce::Array<bool> openStates;
};

/** The preferred row height of a property row: with LookAndFeel_Mostrel as the
    default look round(default font height / 0.7), four times that for text rows
    of 26 pixels or more; with any other look the row's own preferred height, or
    22 without a row. Every property row of the program calls it at construction. */
int getPropertyHeight (juce::PropertyComponent* component);
