#pragma once

#include "ui/windows/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>

/**
    Answers the program's boxes from a script while it lives: each question
    takes the next queued answer (a question with none left gets Cancel and is
    counted as unexpected); every box is recorded. A question asked while the
    program holds table locks fails the test: it would keep them held for as
    long as the user took to answer.
*/
class ScriptedDialogs : public DialogScript
{
public:
    struct Shown
    {
        Kind kind;
        int iconKind;
        juce::String title, text;
        juce::StringArray values; ///< the initial texts of a form box
        juce::File initial;       ///< the file a chooser starts at
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    /** Queues the answer of the next question (1/2/0 Yes/No/Cancel, 1/0 OK/Cancel). */
    ScriptedDialogs& thenAnswer (int answer);

    /** Queues the confirming answer of the next form box, typing these texts
        into its fields (fewer texts leave the other fields as they are). */
    ScriptedDialogs& thenEnter (const juce::StringArray& texts);

    /** Queues the file of the next chooser (an empty File cancels). */
    ScriptedDialogs& thenChoose (const juce::File& file);

    /** Queues the files of the next chooser of several files (an empty list cancels). */
    ScriptedDialogs& thenChooseFiles (const juce::Array<juce::File>& chosen);

    /** Runs for every box as it comes up, before it is answered: what the
        program holds while a user reads it. */
    ScriptedDialogs& whileShown (std::function<void (const Shown&)> check);

    const std::vector<Shown>& getShown() const noexcept { return shown; }
    int getUnexpected() const noexcept { return unexpected; }
    bool anyShownContaining (const juce::String& fragment) const;

    /** How many boxes so far have the fragment in their title or text. */
    int countShownContaining (const juce::String& fragment) const;

    int answer (Kind, int, const juce::String&, const juce::String&) override;
    int answerTexts (int, const juce::String&, const juce::String&, juce::StringArray&) override;
    juce::File chooseFile (Kind, const juce::String&, const juce::File&) override;
    juce::Array<juce::File> chooseFiles (const juce::String&, const juce::File&) override;

private:
    DialogScript* previous;
    struct Answer
    {
        int answer;
        std::optional<juce::StringArray> texts;
    };

    int takeAnswer (std::optional<juce::StringArray>* texts = nullptr);
    void record (Shown box);

    std::function<void (const Shown&)> onShown;

    std::deque<Answer> answers;
    std::deque<juce::File> files;
    std::deque<juce::Array<juce::File>> fileLists;
    std::vector<Shown> shown;
    int unexpected = 0;
};
