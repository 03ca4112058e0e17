// The browser's own buttons: search, resend, pay, and the windows of the bank
// statements, the cash-register closings and the payment reminder.

#include "PregledBazeRacun.h"

#include "ui/windows/WindowCommand.h"
#include "BankWindowFactory.h"
#include "CashFinalize.h"
#include "Opomin.h"

#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/settings/SettingsStore.h"
#include "ui/forms/TypedRows.h"
#include "ui/windows/MostrelWindow.h"
#include "warehouse/WarehouseSettingKeys.h"

namespace
{
    // The code found at the clicked button's index in buttonCommands selects the case in
    // buttonClicked; a code without a case does nothing.
    enum Command
    {
        search = 1,
        resend = 2,
        pay = 3,
        bank = 4,
        cashReport = 5,
        allReport = 6,
        reminder = 7
    };
} // namespace

// buttons, buttonCommands and buttonWindows are read with the same index, so the three must keep
// the same order. Nothing runs while childWindow is set.
void PregledBazeRacun::buttonClicked (juce::Button* button)
{
    constexpr const char* tag = "PregledBazeRacun::buttonClicked";
    if (childWindow != nullptr)
        return;

    // An open window takes the click whichever button it belongs to: it comes to the front and the
    // clicked command is dropped. Empty slots fail the cast and are passed over.
    for (int i = 0; i < buttonWindows.size(); ++i)
        if (auto* open = dynamic_cast<juce::Component*> (buttonWindows[i].get()))
        {
            MostrelLog::writeFormatted (tag, "okno %s je se odprto", buttons[i]->getButtonText().toRawUTF8());
            open->toFront (true);
            return;
        }

    const int index = buttons.indexOf (dynamic_cast<juce::TextButton*> (button));
    if (index < 0)
    {
        MostrelLog::write (tag, "FATAL ERROR: buttons index -1");
        return;
    }

    switch (buttonCommands[index])
    {
        case search:
            // The filters are what their rows show, a date still being typed
            // included; a row that refuses its text stops the search.
            if (!TypedRows::commitAll (*this))
                return;
            // reload can return early without a query. The totals and the table are refreshed even
            // then, from the rows already held.
            reload();
            updateTableContent();
            break;
        case resend:
            resendUnconfirmed();
            break;
        case pay:
            // The window goes into its button's slot, where the loop above finds it on the next
            // click. A null result leaves the slot without a window, so the button can be tried
            // again.
            buttonWindows.set (index, payAction());
            break;
        case bank:
            buttonWindows.set (index, openBankWindow());
            break;
        case cashReport:
            buttonWindows.set (index, openCashFinalize (1, "CashReport"));
            break;
        case allReport:
            buttonWindows.set (index, openCashFinalize (2, "AllReport"));
            break;
        case reminder:
            buttonWindows.set (index, openReminder());
            break;
        default:
            break;
    }
}

MWindow* PregledBazeRacun::openBankWindow()
{
    auto screen = BankWindowFactory::create();
    if (screen == nullptr)
    {
        showMessage (3, TRANS ("BankTransfer"), TRANS ("bancni_izpiski_niso_na_voljo"), this);
        return nullptr;
    }

    // Reached only with a screen in hand, so the refusal above leaves the button set as it was.
    clearButtons();
    addButton (TRANS ("Close"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("OK"), WindowCommand::ok, true, false);
    // The screen is handed over here and must not be used after this line.
    return MostrelWindow::launchNormal (TRANS ("BankTransfer"), std::move (screen), this, this);
}

// Serves both closings: mode 1 comes from cashReport and 2 from allReport, and title is a
// translation key. Premises and register default to 0, which CashFinalize then receives as it is.
MWindow* PregledBazeRacun::openCashFinalize (int mode, const char* title)
{
    auto& settings = SettingsStore::current();
    const int premises = settings.getIntValue (WarehouseSettingKeys::oznakappId, 0);
    const int cashRegister = settings.getIntValue (WarehouseSettingKeys::blagajnaid, 0);

    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("OK"), WindowCommand::ok, true, false);
    return MostrelWindow::launchNormal (TRANS (title), std::make_unique<CashFinalize> (mode, premises, cashRegister),
                                        this, this);
}

MWindow* PregledBazeRacun::openReminder()
{
    if (table.getNumSelectedRows() == 0)
    {
        // With no row selected the user decides: 1 goes on and opens the window without a
        // selection, 2 tells that no invoice is chosen, and other answers end quietly. Both
        // refusals return null before the buttons are changed.
        switch (askYesNoCancel (1, TRANS ("okno_Opomin"), TRANS ("opomin_ni_izbran"), this))
        {
            case 1:
                break;
            case 2:
                showMessage (2, TRANS ("okno_Opomin"), TRANS ("Racun ni izbran"), this);
                return nullptr;
            default:
                return nullptr;
        }
    }

    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::cancelAsking, true, false);
    addButton (TRANS ("Print"), WindowCommand::print, true, false);
    addButton (TRANS ("OK"), WindowCommand::ok, true, false);
    // Opomin gets this browser itself, not a copy of the selected rows.
    return MostrelWindow::launchNormal (TRANS ("okno_Opomin"), std::make_unique<Opomin> (this), this, this);
}
