#pragma once

#include "ui/windows/MostrelWindowSetup.h"
#include "ui/browser/PregledBaze.h"

/**
    The list of the standard texts documents carry (VAT exemption clauses and
    similar notes, table `ddv_klavzule`), deleted ones too. Insert and Edit
    write one text in an EditWindow; OK there changes only the list in memory
    (a new row is flagged inserted and selected, an edited one modified), and
    Save in the window that declares it writes every change. Cancel changes
    nothing. The texts are taken as typed, empty ones too.

    At most one text window at a time. Message thread only; the window's
    button bar owns the browser.
*/
class PregledBazeKlavzule : public PregledBaze, public MostrelWindowSetup
{
public:
    /** The window in which one clause text is written (600 x 400). */
    class EditWindow : public MostrelWindowAction, public juce::Component
    {
    public:
        /** text: the text to edit; isNew: start empty instead. */
        EditWindow (const juce::String& text, bool isNew);
        ~EditWindow() override;

        /** The text as typed. */
        juce::String getText() const;

        /** Both close the window; the browser tells them apart by the exit value. */
        bool okAction() override;
        bool cancelAction() override;

        void resized() override;

    private:
        juce::TextEditor editor;
    };

    /** editFlags 0 for choosing, 1 for editing. Loads the rows at once. */
    explicit PregledBazeKlavzule (int editFlags);

    /** The column layout: header keys "klavzule_" + column. */
    static const ColumnSpec& getLayout();

    /** Opens an empty text window for a new clause. Always true. */
    bool insertAction() override;

    /** Opens the text window of the selected clause; nothing without one. Always true. */
    bool editAction() override;

    /** The text window reports: OK takes its text into the list. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void openEditWindow (const juce::String& title, const juce::String& text, bool isNew);

    juce::XmlElement* editedRow = nullptr; ///< the row the open text window writes; null for a new one
};
