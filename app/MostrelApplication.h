#pragma once

#include "ui/windows/MWManager.h"

class MainContentComponent;
class MostrelLanguage;
class SettingsStore;
class SingleInstance;
class UpdateCheck;

/**
    The program: start-up from nothing to the main window, the accessors to
    the program-wide objects, the quit paths and shutdown.

    One instance per user (see SingleInstance): a later start makes the running
    one show "Program je ze zagnan". initialise installs the crash handler,
    opens the settings and the log, starts the libraries, finds the resources,
    loads the translation and icons, connects to the database (creating a new
    one in an empty database), checks the schema, finds the user, premises,
    cash register and company, and opens the main window. Any step that stops
    the program asks the framework to quit; shutdown always runs.

    The command line may hold "--local-server <file>": the connection facts of
    the user's private database server, taken into the settings when they name
    no other server (LocalServerSettings).

    The accessors are static and may be called on any thread once start-up has
    filled what they return.
*/
class MostrelApplication : public juce::JUCEApplication
{
public:
    static constexpr const char* programName = "Mostrel";
    static constexpr const char* programVersion = "2.2.0";

    MostrelApplication();
    ~MostrelApplication() override;

    const juce::String getApplicationName() override { return programName; }
    const juce::String getApplicationVersion() override { return programVersion; }

    /** True to the framework: the program keeps its own single-instance rule. */
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    /** Another start of the program: shows "Program je ze zagnan". */
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** Closes the main window's screens, then asks the framework to quit. */
    void systemRequestedQuit() override;

    /** Asks the program to quit on behalf of the update checker. */
    void callbackOnShutdown();

    //==============================================================================
    /** The running application, or null when it is not a MostrelApplication. */
    static MostrelApplication* getApp();

    /** The program-wide settings store. */
    static SettingsStore& getSettings();

    /** The language object, or null before start-up made it. */
    static MostrelLanguage* getLanguage();

    /** The box of a second start, shown by the running program. */
    static void showAlreadyRunning();

    /** The welcome line: "Zaganjam Mostrel verzija 2.2.0 pripravljena Dec 5 2026". */
    static juce::String welcomeLine();

    /** The box of a settings save that failed: the reason names the file.
        Message thread. */
    static void tellSettingsNotSaved (const juce::String& reason);

    /** Hands over the single-instance guard that main claimed (not owned). */
    static void setInstanceGuard (SingleInstance* guard);

    //==============================================================================
    /** The main window: its content is the MainContentComponent; its close
        button closes the screens and quits the program. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& title);
        void closeButtonPressed() override;
        MainContentComponent* getMainContent() const;
    };

    /** Builds the main window and is the window manager's finish callback for
        it; the window manager owns it (and with it the window). */
    class MainWindowCallback : public MWManager::Callback
    {
    public:
        explicit MainWindowCallback (const juce::String& title);
        ~MainWindowCallback() override;

        void mwFinished (int exitValue) override;

        /** Makes the main window and registers it; returns the window, which
            belongs to the window manager from then on. */
        static MainWindow* launch (const juce::String& title);

        MainWindow& getWindow() noexcept { return *window; }

    private:
        std::unique_ptr<MainWindow> window;
    };

    /** The main window, or null before start-up made it (or after it went). */
    MainWindow* getMainWindow() const { return mainWindow.getComponent(); }

private:
    class QuitRequestWatcher;

    bool start();

    juce::Component::SafePointer<MainWindow> mainWindow;
    std::unique_ptr<juce::FileLogger> logger;
    std::unique_ptr<UpdateCheck> updateCheck;
    std::unique_ptr<QuitRequestWatcher> quitWatcher;
    bool librariesStarted = false;
};
