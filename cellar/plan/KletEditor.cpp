/*
 * Drives the cellar plan from two sides: the window's commands arrive in buttonAction(), the
 * editor's own buttons in the base class, which calls back into editKlet(), addKlet() and
 * savePositions(). Forms open in their own windows, and childWindow remembers the open one so that
 * commands and buttons are held back until it reports through changeListenerCallback(). That
 * callback then reloads the cellars or shows the added vessel. Moved vessels are written before a
 * command, button or cellar change is carried out, because a reload replaces the plan that holds
 * the moves.
 */
#include "KletEditor.h"

#include "ui/windows/WindowCommand.h"

#include "KletAdd.h"
#include "KletAddPosoda.h"
#include "KletEdit.h"
#include "KletEditPosoda.h"

#include "ui/windows/Dialogs.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

KletEditor::KletEditor()
{
    const int rowHeight = getLabelRowHeight();
    kletChooser.setBounds (0, 0, 150, rowHeight);
    kletChooser.addListener (this);
    kletChooser.setTextWhenNothingSelected (TRANS ("Izberi klet"));
    kletChooser.setTextWhenNoChoicesAvailable (TRANS ("Ni nobene kleti!"));
    addAndMakeVisible (kletChooser);

    // The selection made in here is announced asynchronously, so no plan exists yet when the
    // constructor ends; comboBoxChanged() builds it later.
    setArrayKleti();

    editButton = std::make_unique<juce::TextButton> (TRANS ("Uredi klet"));
    addkButton = std::make_unique<juce::TextButton> (TRANS ("Dodaj klet"));
    delkButton = std::make_unique<juce::TextButton> (TRANS ("Delete klet"));
    downButton = std::make_unique<juce::TextButton> (TRANS ("Spusti posodo"));
    upButton = std::make_unique<juce::TextButton> (TRANS ("Dvigni posodo"));

    int x = 158;
    // Each button starts 2 pixels after the previous one: a first button 100 wide runs from 158 to
    // 258, and the next starts at 260. The widths follow the translated texts, so the positions
    // cannot be fixed.
    for (auto* button : {editButton.get(), addkButton.get(), delkButton.get(), downButton.get(), upButton.get()})
    {
        button->changeWidthToFitText (rowHeight);
        button->setTopLeftPosition (x, 0);
        x = button->getRight() + 2;
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // The base constructor ran this before the buttons existed. Here it reaches them and switches
    // them off until a plan is built.
    setControlsEnabled (klet != nullptr);
}

KletEditor::~KletEditor()
{
    // The chooser belongs to the base part of the object and outlives this one, so it must not
    // keep a pointer to this listener.
    kletChooser.removeListener (this);
}

std::unique_ptr<KletEditor> KletEditor::launch()
{
    return std::make_unique<KletEditor>();
}

//==============================================================================
void KletEditor::comboBoxChanged (juce::ComboBox* box)
{
    // Must come before showChosenKlet(), which destroys the present plan and with it the moves not
    // yet written.
    savePositions();
    if (box == &kletChooser)
        showChosenKlet (true);
}

void KletEditor::savePositions()
{
    if (klet != nullptr)
        klet->updateNewPositionsToDB();
}

void KletEditor::editKlet()
{
    if (klet == nullptr)
    {
        showMessage (3, TRANS ("Uredi klet"), TRANS ("Ni nobene kleti!"), this);
        return;
    }

    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::ok);
    auto form = std::make_unique<KletEdit>();
    form->setKletID (kletId);
    editKletWindow = MostrelWindow::launchNormal (TRANS ("Uredi klet"), std::move (form), this, this);
    // From here on both buttonAction() and buttonClicked() only bring the form forward, until its
    // report clears this pointer.
    childWindow = editKletWindow;
}

void KletEditor::addKlet()
{
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Save"), WindowCommand::ok);
    addKletWindow = KletAdd::launch (TRANS ("Dodaj klet"), this, this);
    childWindow = addKletWindow;
}

//==============================================================================
bool KletEditor::buttonAction (int command)
{
    constexpr const char* tag = "KletEditor::buttonAction";
    MostrelLog::write (tag, "here");

    if (isChildWindowOpen())
    {
        // Keeps the editor open even for a close command, as the form reports back to this object.
        closeWindow = false;
        if (auto* open = dynamic_cast<juce::Component*> (childWindow.get()))
            open->toFront (true);
        return true;
    }

    // Handled before the test for a missing cellar, so the editor can also be closed when there is
    // none.
    if (command == WindowCommand::close)
    {
        if (klet != nullptr)
            klet->updateNewPositionsToDB();
        closeWindow = true;
        notifyMWindowListener();
        return true;
    }

    closeWindow = false;
    if (klet == nullptr)
    {
        setErrorMessage (TRANS ("Ni nobene kleti!"));
        return false;
    }

    savePositions();
    switch (command)
    {
        case WindowCommand::edit:
        {
            clearButtons();
            addButton (TRANS ("Cancel"), WindowCommand::close);
            addButton (TRANS ("Save"), WindowCommand::ok);
            if (klet->selected == nullptr)
            {
                setErrorMessage (TRANS ("Ni nobene posode!"));
                return false;
            }
            auto form = std::make_unique<KletEditPosoda>();
            // The form receives a copy of the vessel as the plan has it; its save compares that
            // copy with the stored row.
            form->setPosoda (klet->getSelectedPosoda());
            editPosodaWindow = MostrelWindow::launchNormal (TRANS ("Uredi posodo"), std::move (form), this, this);
            childWindow = editPosodaWindow;
            return true;
        }
        case WindowCommand::save:
            klet->updateNewPositionsToDB();
            return true;
        case WindowCommand::remove:
            return deleteSelectedPosoda();
        case WindowCommand::insert:
        {
            clearButtons();
            addButton (TRANS ("Cancel"), WindowCommand::close);
            addButton (TRANS ("Save"), WindowCommand::ok);
            auto form = std::make_unique<KletAddPosoda>();
            // Cellar id and name are passed together, because the form shows the name but stores
            // the id.
            form->setKlet (kletId, klet->getKletIme());
            addPosodaWindow = MostrelWindow::launchNormal (TRANS ("Dodaj posodo"), std::move (form), this, this);
            childWindow = addPosodaWindow;
            return true;
        }
        case WindowCommand::select:
            if (klet->selected == nullptr)
            {
                setErrorMessage (TRANS ("Ni nobene posode!"));
                return false;
            }
            notifyMWindowListener();
            return true;
        case WindowCommand::refresh:
            // Refilling the chooser selects a cellar again, which leads to comboBoxChanged() and a
            // newly loaded plan.
            setArrayKleti();
            return true;
        default:
            MostrelLog::writeFormatted (tag, "ERROR:Action %d not supported yet", command);
            return false;
    }
}

bool KletEditor::deleteSelectedPosoda()
{
    // Relies on buttonAction() having checked klet; it is not tested again here.
    auto* vessel = klet->selected;
    if (vessel == nullptr)
    {
        setErrorMessage (TRANS ("Posoda ni izbrana"));
        return false;
    }

    const auto record = vessel->getPosoda();
    // A first test on the stock known to the plan, which spares the user a pointless question.
    // That figure may be out of date, so the result of setActive() is examined below as well.
    if (record.zaloga > 0)
    {
        showMessage (3, TRANS ("Delete"), TRANS ("posoda se polna ne brisem"), this);
        return true;
    }

    const auto question = TRANS ("Zelis izbrisati posodo") + " " + record.oznaka + " " + TRANS ("izbrisati v kleti")
                          + " " + klet->getKletIme() + "?";
    // Declining counts as handled, not as an error, hence true.
    if (!askOkCancel (TRANS ("Delete"), question, this))
        return true;

    const auto deleted = vessel->setActive();
    if (deleted.wasOk())
    {
        setArrayKleti();
        return true;
    }

    // Asked before the reload, since setArrayKleti() can destroy the plan together with this
    // vessel.
    if (vessel->heldStock())
    {
        // Filled elsewhere since the plan was loaded: show what it holds now.
        showMessage (3, TRANS ("Delete"), TRANS ("posoda se polna ne brisem"), this);
        setArrayKleti();
        return true;
    }

    return showResult (deleted);
}

//==============================================================================
void KletEditor::forgetChildWindow()
{
    childWindow = nullptr;
}

void KletEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    // The plan also reports to this object, as initKlet() registers it as listener. Such a source
    // is no MWindow and drops out here.
    auto* window = dynamic_cast<MWindow*> (source);
    if (window == nullptr)
        return;

    if (window == editPosodaWindow.get())
    {
        editPosodaWindow = nullptr;
        forgetChildWindow();
        setArrayKleti();
    }
    else if (window == addPosodaWindow.get())
    {
        addPosodaWindow = nullptr;
        forgetChildWindow();
        auto* form = dynamic_cast<KletAddPosoda*> (window->getWindowAction());
        // A cancelled form leaves the plan as it is; no reload is needed because nothing was
        // stored.
        if (window->getExitValue() != WindowCommand::close && form != nullptr)
        {
            const auto added = form->getPosoda();
            // Built directly and not through setArrayKleti(), whose selection arrives later: the
            // new vessel has to be found in the plan within this call.
            initKlet (added.klet.id, this);
            klet->editable = true;
            // Must precede showNewPosoda(), which needs the position of the new vessel among the
            // loaded ones.
            klet->reloadPosode();
            if (added.id > 0)
                showNewPosoda (added.id);
        }
    }
    else if (window == editKletWindow.get() || window == addKletWindow.get())
    {
        // One branch serves both forms, as only one can be open at a time; clearing the other
        // pointer changes nothing.
        editKletWindow = nullptr;
        addKletWindow = nullptr;
        forgetChildWindow();
        setArrayKleti();
    }
}
