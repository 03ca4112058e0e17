#include "TypedRows.h"

#include "ui/windows/BarCheck.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    // Every bar of the program takes the typed texts through their rows before
    // it acts; the bar stands below the forms kit, so the kit hands it the check.
    [[maybe_unused]] const bool barTakesTypedRows = (BarCheck::install (&TypedRows::commitAll), true);

    struct Refusal
    {
        juce::Component::SafePointer<juce::Component> row;
        juce::String message;
    };

    // The refusals of the commitAll that is running, or null.
    std::vector<Refusal>* collected = nullptr;

    // Refusals whose box has not come up yet. A click on a form's button
    // first ends the text being typed (the editor gives up its hold on the
    // window), so the refusal comes a moment before the click: the button's
    // commitAll then shows it as its one box, in place of the late one.
    std::vector<std::shared_ptr<Refusal>>& unshown()
    {
        static std::vector<std::shared_ptr<Refusal>> refusals;
        return refusals;
    }

    bool isInside (juce::Component* row, juce::Component& form)
    {
        return row != nullptr && (row == &form || form.isParentOf (row));
    }

    void collectOpenTexts (juce::Component& c, juce::Array<juce::Label*>& labels,
                           juce::Array<juce::Component::SafePointer<juce::Component>>& pending)
    {
        if (auto* label = dynamic_cast<juce::Label*> (&c); label != nullptr && label->isBeingEdited())
            labels.add (label);
        if (auto* row = dynamic_cast<TypedRows::Pending*> (&c); row != nullptr && row->hasTypedText())
            pending.add (&c);
        for (auto* child : c.getChildren())
            collectOpenTexts (*child, labels, pending);
    }

    void giveFocusBack (juce::Component* row)
    {
        if (row == nullptr || !row->isShowing())
            return;
        if (auto* label = dynamic_cast<juce::Label*> (row); label != nullptr && label->isEditable())
        {
            label->showEditor();
            return;
        }
        for (auto* child : row->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->isEditable())
            {
                label->showEditor();
                return;
            }
        if (row->getWantsKeyboardFocus())
        {
            row->grabKeyboardFocus();
            return;
        }
        for (auto* child : row->getChildren())
            if (child->getWantsKeyboardFocus() && child->isShowing())
            {
                child->grabKeyboardFocus();
                return;
            }
    }
} // namespace

namespace
{
    // The values rows took a text into since the last commitAll.
    std::vector<juce::Value>& taken()
    {
        static std::vector<juce::Value> values;
        return values;
    }

    // A value's listeners that have heard of it already hear of it again:
    // they read what the value holds, which has not changed since.
    void tellListeners()
    {
        auto values = std::move (taken());
        taken().clear();
        for (auto& value : values)
            value.getValueSource().sendChangeMessage (true);
    }
} // namespace

void TypedRows::took (const juce::Value& value)
{
    auto& values = taken();
    for (auto& v : values)
        if (v.refersToSameSourceAs (value))
            return;
    // Texts typed where no button acts are told of in their own moment.
    if (values.size() >= 64)
        values.erase (values.begin());
    values.push_back (juce::Value());
    values.back().referTo (value);
}

bool TypedRows::isCommitting() noexcept
{
    return collected != nullptr;
}

void TypedRows::refuse (juce::Component* row, const juce::String& message)
{
    MostrelLog::write ("TypedRows::refuse", message);
    if (collected != nullptr)
    {
        collected->push_back ({row, message});
        return;
    }
    auto late = std::make_shared<Refusal> (Refusal{row, message});
    unshown().push_back (late);
    juce::MessageManager::callAsync (
        [late]
        {
            auto& waiting = unshown();
            const auto it = std::find (waiting.begin(), waiting.end(), late);
            if (it == waiting.end())
                return;
            waiting.erase (it);
            showMessageAsync (2, TRANS ("Napaka"), late->message, late->row.getComponent());
        });
}

bool TypedRows::commitAll (juce::Component& form)
{
    std::vector<Refusal> refusals;
    auto& waiting = unshown();
    for (auto it = waiting.begin(); it != waiting.end();)
        if (isInside ((*it)->row.getComponent(), form))
        {
            refusals.push_back (**it);
            it = waiting.erase (it);
        }
        else
            ++it;

    juce::Array<juce::Label*> labels;
    juce::Array<juce::Component::SafePointer<juce::Component>> pending;
    collectOpenTexts (form, labels, pending);

    auto* outer = collected;
    collected = &refusals;
    {
        // A row's check may change the form (a range follows a quantity) and
        // so delete other rows: each is asked only while it still stands.
        juce::Array<juce::Component::SafePointer<juce::Label>> open;
        for (auto* label : labels)
            open.add (label);
        for (auto& label : open)
            if (label != nullptr && label->isBeingEdited())
            {
                // The row to name is the one that owns the editor's label.
                const auto before = refusals.size();
                label->hideEditor (false);
                for (auto i = before; i < refusals.size(); ++i)
                    if (refusals[i].row == nullptr)
                        refusals[i].row = label.getComponent();
            }
        for (auto& row : pending)
            if (auto* p = dynamic_cast<Pending*> (row.getComponent()); p != nullptr && p->hasTypedText())
                p->commitTypedText();
    }
    collected = outer;

    if (refusals.empty())
    {
        tellListeners();
        return true;
    }
    taken().clear();

    const auto first = refusals.front();
    showMessage (2, TRANS ("Napaka"), first.message, first.row.getComponent());
    giveFocusBack (first.row.getComponent());
    return false;
}
