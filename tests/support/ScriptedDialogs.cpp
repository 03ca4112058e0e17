#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs() : previous (DialogScript::getInstalled())
{
    DialogScript::install (this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    DialogScript::install (previous);
}

ScriptedDialogs& ScriptedDialogs::thenAnswer (int a)            { answers.push_back (a); return *this; }
ScriptedDialogs& ScriptedDialogs::thenChoose (const juce::File& f) { files.push_back (f); return *this; }

bool ScriptedDialogs::anyShownContaining (const juce::String& fragment) const
{
    for (auto& s : shown)
        if (s.title.contains (fragment) || s.text.contains (fragment))
            return true;
    return false;
}

int ScriptedDialogs::answer (Kind kind, int icon, const juce::String& title, const juce::String& text)
{
    shown.push_back ({ kind, icon, title, text });
    if (kind == Kind::message)
        return 0;
    if (answers.empty())
    {
        ++unexpected;
        return 0;
    }
    const int a = answers.front();
    answers.pop_front();
    return a;
}

juce::File ScriptedDialogs::chooseFile (Kind kind, const juce::String& title, const juce::File&)
{
    shown.push_back ({ kind, 0, title, {} });
    if (files.empty())
    {
        ++unexpected;
        return {};
    }
    auto f = files.front();
    files.pop_front();
    return f;
}
