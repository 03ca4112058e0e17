#include "UiFixture.h"

#include "data/SettingsStore.h"
#include "ui/MWManager.h"

void UiTest::SetUp()
{
    LookAndFeel_Mostrel::setDpiOverride (96.0f);
    SettingsStore::current().removeValue ("fontsize_mm");
    reinstallLook();
}

void UiTest::reinstallLook()
{
    auto fresh = std::make_unique<LookAndFeel_Mostrel>();
    juce::LookAndFeel::setDefaultLookAndFeel (fresh.get());
    look = std::move (fresh);
}

void UiTest::TearDown()
{
    if (auto* manager = MWManager::getInstanceWithoutCreating())
        for (int n = manager->getNumActiveWindows(); --n >= 0;)
            manager->finishWindow (manager->getActiveWindow (n), 0);
    pump();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    look.reset();
    juce::ModifierKeys::currentModifiers = {};
}

void UiTest::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

juce::String typeInto (juce::Component* row, const juce::String& typed)
{
    auto labels = row != nullptr ? rowsOf<juce::Label> (*row) : juce::Array<juce::Label*>();
    if (labels.isEmpty())
        return {};
    auto* label = labels.getFirst();
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    if (editor == nullptr)
        return {};
    editor->selectAll();
    editor->insertTextAtCaret (typed);
    label->hideEditor (false);
    return label->getText();
}

juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = at.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now,
                             clicks, false);
}
