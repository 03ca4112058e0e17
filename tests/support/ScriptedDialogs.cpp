/*
 * Installs itself as the DialogScript and answers boxes from three separate queues: answers for
 * questions and forms, single files, and lists of files. Each box first goes through record(),
 * which keeps it and runs the whileShown() check, and only then is the front of its queue taken.
 * Order therefore matters within a queue but not between them. Nested instances must end in
 * reverse order, since each puts back the script it found.
 */
#include "ScriptedDialogs.h"

#include "ui/windows/HeldMessages.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs() : previous (DialogScript::getInstalled())
{
    DialogScript::install (this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    DialogScript::install (previous);
}

ScriptedDialogs& ScriptedDialogs::thenAnswer (int a)
{
    // Without texts, even an answer of 1 leaves the fields of a form box as they were.
    answers.push_back ({a, std::nullopt});
    return *this;
}
ScriptedDialogs& ScriptedDialogs::thenEnter (const juce::StringArray& t)
{
    answers.push_back ({1, t});
    return *this;
}

int ScriptedDialogs::takeAnswer (std::optional<juce::StringArray>* texts)
{
    if (answers.empty())
    {
        ++unexpected;
        return 0;
    }
    auto a = answers.front();
    answers.pop_front();
    if (texts != nullptr)
        *texts = a.texts;
    return a.answer;
}
ScriptedDialogs& ScriptedDialogs::thenChoose (const juce::File& f)
{
    files.push_back (f);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::thenChooseFiles (const juce::Array<juce::File>& chosen)
{
    fileLists.push_back (chosen);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::whileShown (std::function<void (const Shown&)> check)
{
    onShown = std::move (check);
    return *this;
}

void ScriptedDialogs::record (Shown box)
{
    // ADD_FAILURE does not end the test, so the box is still recorded and answered.
    if (box.kind != Kind::message && HeldMessages::isHolding())
        ADD_FAILURE() << "a question asked while tables are locked: \"" << box.title << "\" " << box.text;
    shown.push_back (std::move (box));
    // The check gets the stored entry, because box has been moved from.
    if (onShown)
        onShown (shown.back());
}

bool ScriptedDialogs::anyShownContaining (const juce::String& fragment) const
{
    for (auto& s : shown)
        if (s.title.contains (fragment) || s.text.contains (fragment))
            return true;
    return false;
}

int ScriptedDialogs::countShownContaining (const juce::String& fragment) const
{
    int n = 0;
    for (auto& s : shown)
        if (s.title.contains (fragment) || s.text.contains (fragment))
            ++n;
    return n;
}

int ScriptedDialogs::answer (Kind kind, int icon, const juce::String& title, const juce::String& text)
{
    record ({kind, icon, title, text});
    // A message uses up no answer: with only 1 queued, a message followed by a question still
    // gives the question its 1.
    if (kind == Kind::message)
        return 0;
    return takeAnswer();
}

int ScriptedDialogs::answerTexts (int icon, const juce::String& title, const juce::String& text,
                                  juce::StringArray& values)
{
    record ({Kind::textEntry, icon, title, text, values});
    std::optional<juce::StringArray> typed;
    const int a = takeAnswer (&typed);
    // Texts beyond the last field are dropped: three typed for two values set just those two. Any
    // answer but 1 leaves values untouched.
    if (a == 1 && typed)
        for (int i = 0; i < typed->size() && i < values.size(); ++i)
            values.set (i, (*typed)[i]);
    return a;
}

juce::File ScriptedDialogs::chooseFile (Kind kind, const juce::String& title, const juce::File& initial)
{
    record ({kind, 0, title, {}, {}, initial});
    if (files.empty())
    {
        ++unexpected;
        return {};
    }
    auto f = files.front();
    files.pop_front();
    return f;
}

juce::Array<juce::File> ScriptedDialogs::chooseFiles (const juce::String& title, const juce::File& initial)
{
    record ({Kind::openFiles, 0, title, {}, {}, initial});
    if (fileLists.empty())
    {
        ++unexpected;
        return {};
    }
    auto chosen = fileLists.front();
    fileLists.pop_front();
    return chosen;
}
