#include "app/MostrelApplication.h"
#include "app/QuickEditPasswordOption.h"
#include "app/SingleInstance.h"

#include "app/pages/SettingsPages.h"
#include "bank/BankScreens.h"
#include "cellar/CellarScreens.h"
#include "cellar/operations/OperationsScreens.h"
#include "cellar/plan/KletScreens.h"
#include "cellar/treatments/TreatmentsScreens.h"
#include "data/system/MostrelPaths.h"
#include "data/settings/SettingsStore.h"
#include "fiscal/FiscalServices.h"
#include "invoices/documents/DocumentsScreens.h"
#include "partners/PartnersScreens.h"
#include "reports/ReportsScreens.h"
#include "warehouse/WarehouseScreens.h"

#include <X11/Xlib.h>
#include <iostream>

// The screens that the main window opens are registered here by the parts of
// the program that build them (MainScreens); a button without one is disabled.
// The calls are explicit: the linker leaves out the objects of a library that
// nothing refers to.
static void registerProgramScreens()
{
    registerPartnersScreens();
    registerCellarScreens();
    registerKletScreens();
    registerOperationsScreens();
    registerSettingsPages();
    registerBankScreens();
    registerFiscalServices();
    registerTreatmentsScreens();
    registerWarehouseScreens();
    registerReportsScreens();
    registerDocumentsScreens();
}

// An X server without a window manager (a bare Xvfb, a kiosk) lacks the atoms
// that JUCE only looks up, and its first window then fails. Making them on a
// connection that stays open for the whole run gives the windows what a
// desktop has; on a desktop they exist already and nothing changes.
static Display* provideWindowManagerAtoms()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return nullptr;
    for (auto* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                       "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                       "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS"})
        XInternAtom (display, name, False);
    XFlush (display);
    return display;
}

static juce::JUCEApplicationBase* createApplication()
{
    return new MostrelApplication();
}

int main (int argc, char* argv[])
{
    // An administrator's task that needs no window and no database.
    for (int i = 1; i < argc; ++i)
        if (juce::String (argv[i]) == QuickEditPasswordOption::option)
        {
            SettingsStore settings (MostrelPaths::settingsFile());
            return QuickEditPasswordOption::run (std::cin, std::cerr, settings);
        }

    // One program per user: a later start tells the running one and ends,
    // before it opens a window or a connection.
    SingleInstance instance (MostrelPaths::configFolder());
    if (!instance.claim())
    {
        juce::StringArray arguments;
        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));
        if (!instance.tellRunningInstance (arguments.joinIntoString (" ")))
            std::cerr << "Mostrel is already running, but it could not be reached." << std::endl;
        else
            std::cerr << "Mostrel is already running." << std::endl;
        return 0;
    }

    auto* atoms = provideWindowManagerAtoms();
    registerProgramScreens();
    MostrelApplication::setInstanceGuard (&instance);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**) argv);
    MostrelApplication::setInstanceGuard (nullptr);
    if (atoms != nullptr)
        XCloseDisplay (atoms);
    return result;
}
