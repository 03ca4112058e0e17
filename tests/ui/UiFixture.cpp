/*
 * Gives each UI test a fresh look, clears away what it left on screen, and supplies helpers that
 * type and click. typeInto() works on a label's editor directly, while pressKeys(), typeKeysInto()
 * and clickWithPointer() send events through the window's peer, so focus changes happen as they do
 * for a user. The latter therefore need a component in a window on the desktop. The default look,
 * the modal components and the modifier keys are shared by the process, so TearDown() resets them
 * in a fixed order, the look after the windows that use it.
 */
#include "UiFixture.h"

#include "data/settings/SettingsStore.h"
#include "ui/UiSettingKeys.h"
#include "ui/windows/Gumbi.h"
#include "ui/windows/MWManager.h"
#include "ui/windows/MostrelWindow.h"

void UiTest::SetUp()
{
    // Resolution and font size are settled before the look is built, so neither the screen nor an
    // earlier test affects sizes.
    LookAndFeel_Mostrel::setDpiOverride (96.0f);
    SettingsStore::current().removeValue (UiSettingKeys::fontsizeMm);
    reinstallLook();
}

void UiTest::reinstallLook()
{
    auto fresh = std::make_unique<LookAndFeel_Mostrel>();
    juce::LookAndFeel::setDefaultLookAndFeel (fresh.get());
    // The old look is deleted here, once the default already points to the new one.
    look = std::move (fresh);
}

void UiTest::TearDown()
{
    if (auto* manager = MWManager::getInstanceWithoutCreating())
        for (int n = manager->getNumActiveWindows(); --n >= 0;)
            manager->finishWindow (manager->getActiveWindow (n), 0);
    // Lets closing windows finish before the check for modal ones.
    pump();
    // A modal window left open would take every key and click of the tests
    // after this one: it fails the test that left it, and goes.
    juce::StringArray leftModal;
    while (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        leftModal.add (modal->getName());
        // The component stops being modal at once, so the loop moves on, but its callbacks arrive
        // as messages; hence the second pump below.
        modal->exitModalState (0);
    }
    EXPECT_TRUE (leftModal.isEmpty()) << "left modal: " << leftModal.joinIntoString (", ");
    if (!leftModal.isEmpty())
        pump();
    // JUCE does not own the default look, so it is unset before the look is deleted.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    look.reset();
    juce::ModifierKeys::currentModifiers = {};
}

void UiTest::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Returns what the label shows after the edit, which for a refused text is the restored one. An
// empty result can also mean a null row, no label or no editor.
juce::String typeInto (juce::Component* row, const juce::String& typed)
{
    auto labels = row != nullptr ? rowsOf<juce::Label> (*row) : juce::Array<juce::Label*>();
    if (auto* own = dynamic_cast<juce::Label*> (row))
        labels.insert (0, own);
    if (labels.isEmpty())
        return {};
    auto* label = labels.getFirst();
    label->showEditor();
    auto* editor = label->getCurrentTextEditor();
    if (editor == nullptr)
        return {};
    editor->selectAll();
    editor->insertTextAtCaret (typed);
    // False keeps the typed text, as leaving the field would.
    label->hideEditor (false);
    return label->getText();
}

// Press and current event share position and time, so the event reads as a click without a drag.
// The position is relative to the component.
juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<int> at, juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = at.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now,
                             clicks, false);
}

bool focusOn (juce::Component& c)
{
    // Under a window manager a window takes the focus only once it is mapped.
    for (int i = 0; i < 100 && !c.hasKeyboardFocus (true); ++i)
    {
        if (auto* top = c.getTopLevelComponent())
            top->toFront (true);
        c.grabKeyboardFocus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    return c.hasKeyboardFocus (true);
}

void pressKeys (juce::Component& c, const juce::String& text)
{
    auto* peer = c.getPeer();
    if (peer == nullptr)
        return;
    // The peer hands keys to whatever has the focus, so the caller must focus the component first.
    for (auto ch : text)
        peer->handleKeyPress (juce::KeyPress ((int) ch, {}, ch));
}

// Types into the first enabled, editable label outside a combo box and leaves the editor open, so
// that the caller's next action ends the edit. False means no such label or no focus.
bool typeKeysInto (juce::Component& row, const juce::String& text)
{
    auto labels = rowsOf<juce::Label> (row);
    if (auto* label = dynamic_cast<juce::Label*> (&row))
        labels.insert (0, label);
    for (auto* label : labels)
        if (label->isEditable() && label->isEnabled()
            && dynamic_cast<juce::ComboBox*> (label->getParentComponent()) == nullptr)
        {
            if (!focusOn (*label->getTopLevelComponent()))
                return false;
            // The click ends a text being typed in another row, as the
            // user's click does; a click that moved a slider opens no editor.
            clickWithPointer (*label);
            if (!label->isBeingEdited())
                label->showEditor();
            auto* editor = label->getCurrentTextEditor();
            if (editor == nullptr || !focusOn (*editor))
                return false;
            editor->selectAll();
            // Typing replaces the selection, but an empty text sends no key, so a backspace has to
            // delete it.
            if (text.isEmpty())
                editor->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
            pressKeys (*editor, text);
            return true;
        }
    return false;
}

void clickWithPointer (juce::Component& c)
{
    auto* peer = c.getPeer();
    if (peer == nullptr)
        return;
    const auto at = peer->globalToLocal (c.localPointToGlobal (c.getLocalBounds().getCentre()).toFloat());
    const auto time = (juce::int64) juce::Time::getMillisecondCounter();
    const auto type = juce::MouseInputSource::InputSourceType::mouse;
    // A move without buttons, then a press, then a release 60 ms later, as a real click arrives.
    peer->handleMouseEvent (type, at, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time);
    peer->handleMouseEvent (type, at, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 1);
    peer->handleMouseEvent (type, at, {}, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, time + 60);
    juce::ModifierKeys::currentModifiers = {};
}

// Null when the window has no button bar or no button carries the command.
juce::Button* barButton (MostrelWindow& window, int command)
{
    auto* bar = window.getButtonBar();
    for (int i = 0; bar != nullptr && i < bar->getNumButtons(); ++i)
        if (auto* b = bar->getButton (i); b != nullptr && b->getCommandID() == command)
            return b;
    return nullptr;
}
