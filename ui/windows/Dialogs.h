#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The few ways the program talks to the user in a modal box.

    Every message box, question and file chooser of the program goes through
    these functions, so that a test can answer them from a script (see
    DialogScript) instead of a person. All of them are called on the message
    thread only. Icon kinds are the alert window's: 0 none, 1 question,
    2 warning, 3 information.

    A box is about the component it is asked over (over), and the code that
    asked goes on with that component once it is answered. When the component
    is deleted while the box is up, the box answers as refused (Cancel, false,
    0, no file) and showMessage returns false, so that the code that
    asked stores nothing and returns without touching it.
*/

/** A box with the title, the text, the icon and one button reading the
    translation of "OK". Returns when the user has closed it: false when over
    was given and has been deleted meanwhile. */
bool showMessage (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over = nullptr);

/** The same box without waiting: it returns at once and the box stays until
    the user closes it. A script records it as a message. */
void showMessageAsync (int iconKind, const juce::String& title, const juce::String& text,
                       juce::Component* over = nullptr);

/** A box with buttons "Yes", "No", "Cancel" (translated): 1 Yes, 2 No, 0 Cancel
    or Escape. */
int askYesNoCancel (int iconKind, const juce::String& title, const juce::String& text, juce::Component* over = nullptr);

/** A question box with "OK" and "Cancel" (translated): true for OK. */
bool askOkCancel (const juce::String& title, const juce::String& text, juce::Component* over = nullptr);

/** A form box with one text field per entry: fieldNames name the fields,
    fieldLabels are shown beside them (may be empty), values holds the initial
    texts. The confirming button answers Return, the cancelling one Escape.
    Returns 1 for the confirming button, 0 for the other or a closed box; on 1
    values receives the texts as typed. The fields named in maskedFields show
    a bullet for every character typed (passwords). */
int askForTexts (int iconKind, const juce::String& title, const juce::String& text, const juce::StringArray& fieldNames,
                 const juce::StringArray& fieldLabels, juce::StringArray& values, const juce::String& confirmLabel,
                 const juce::String& cancelLabel, juce::Component* over = nullptr,
                 const juce::StringArray& maskedFields = {});

/** Called after each box or question has been answered (shown or scripted):
    the window layer restacks its windows there, as closing a box hands the
    front to whichever window the system picks. An empty function removes it. */
void setBoxClosedHandler (std::function<void()> handler);

/** A chooser for an existing file; an empty File when the user cancels. */
juce::File chooseFileToOpen (const juce::String& title, const juce::File& initial, const juce::String& patterns,
                             juce::Component* over = nullptr);

/** A chooser for several existing files at once, of any name, starting in
    the folder initial; an empty list when the user cancels. */
juce::Array<juce::File> chooseFilesToOpen (const juce::String& title, const juce::File& initial,
                                           juce::Component* over = nullptr);

/** A chooser for a file to write; an empty File when the user cancels. */
juce::File chooseFileToSave (const juce::String& title, const juce::File& initial, const juce::String& patterns,
                             juce::Component* over = nullptr);

/** A chooser for a folder; an empty File when the user cancels. */
juce::File chooseFolder (const juce::String& title, const juce::File& initial, juce::Component* over = nullptr);

/**
    Answers the program's boxes in place of the user.

    While a script is installed, no box is shown: each call is handed to the
    script, which records it and gives the answer. Installed and removed on the
    message thread (tests do it around a case).
*/
class DialogScript
{
public:
    enum class Kind
    {
        message,
        yesNoCancel,
        okCancel,
        textEntry,
        openFile,
        saveFile,
        folder,
        openFiles
    };

    virtual ~DialogScript() = default;

    /** Called for every box; for a question returns the answer code (1/2/0 for
        Yes/No/Cancel, 1/0 for OK/Cancel), ignored for a message. */
    virtual int answer (Kind kind, int iconKind, const juce::String& title, const juce::String& text) = 0;

    /** Called for the form boxes of askForTexts: values holds the initial texts
        and may be changed to the texts the script types; returns 1 or 0. */
    virtual int answerTexts (int iconKind, const juce::String& title, const juce::String& text,
                             juce::StringArray& values)
    {
        juce::ignoreUnused (values);
        return answer (Kind::textEntry, iconKind, title, text);
    }

    /** Called for the file choosers; an empty File stands for cancel. */
    virtual juce::File chooseFile (Kind kind, const juce::String& title, const juce::File& initial) = 0;

    /** Called for the chooser of several files; an empty list stands for
        cancel. Without an override the single-file answer is taken. */
    virtual juce::Array<juce::File> chooseFiles (const juce::String& title, const juce::File& initial)
    {
        const auto file = chooseFile (Kind::openFiles, title, initial);
        if (file == juce::File())
            return {};
        return {file};
    }

    /** Installs a script (not owned; null removes it). */
    static void install (DialogScript* script);
    static DialogScript* getInstalled();
};
