#include "MostrelApplication.h"

#include "CrashHandler.h"
#include "CompanySettingOption.h"
#include "LocalServerSettings.h"
#include "MainContentComponent.h"
#include "ProgramLogger.h"
#include "PropertiesMostrel.h"
#include "SingleInstance.h"
#include "StartUp.h"
#include "SystemInfo.h"
#include "UpdateCheck.h"

#include "app/AppSettingKeys.h"
#include "data/settings/DataSettingKeys.h"
#include "data/values/DateTime.h"
#include "ui/windows/Dialogs.h"
#include "data/settings/MostrelLanguage.h"
#include "data/system/MostrelLog.h"
#include "data/system/MostrelPaths.h"
#include "data/session/MySQLtoXml.h"
#include "data/settings/SettingsStore.h"
#include "print/myPS.h"
#include "records/CompanyRecord.h"
#include "ui/windows/FrontKeeper.h"
#include "ui/windows/HeldClose.h"
#include "ui/look/LookAndFeel_Mostrel.h"
#include "ui/windows/MWManager.h"
#include "ui/windows/PlaceKeeper.h"
#include "ui/look/ProgramIcons.h"
#include "ui/windows/WindowEventWaker.h"
#include "ui/windows/WorkArea.h"

#include <csignal>
#include <optional>
#include <curl/curl.h>
#include <openssl/crypto.h>

namespace
{
    constexpr const char* initialiseTag = "MostrelApplication::initialise";

    SingleInstance* instanceGuard = nullptr;
    std::atomic<bool> quitRequested{false};

    void quitSignalHandler (int)
    {
        quitRequested = true;
    }

    // Closes the intro panel a while after the main window is up. Held here and
    // ended at shutdown, so that a program told to quit sooner stops it rather
    // than leaving it pending past the message loop.
    struct IntroCloser : juce::Timer
    {
        explicit IntroCloser (MostrelApplication::MainWindow* w) : window (w) {}

        void timerCallback() override
        {
            stopTimer();
            if (window != nullptr)
                if (auto* content = window->getMainContent())
                    content->closeIntroScreen();
        }

        juce::Component::SafePointer<MostrelApplication::MainWindow> window;
    };

    std::unique_ptr<IntroCloser>& introCloser()
    {
        static std::unique_ptr<IntroCloser> closer;
        return closer;
    }
} // namespace

//==============================================================================
// The system's request to end (log-off, SIGTERM, SIGHUP) takes the same way as
// the close button; the signal handler only sets a flag that a timer reads.
class MostrelApplication::QuitRequestWatcher : public juce::Timer
{
public:
    QuitRequestWatcher()
    {
        struct sigaction action
        {
        };
        action.sa_handler = quitSignalHandler;
        sigemptyset (&action.sa_mask);
        ::sigaction (SIGTERM, &action, nullptr);
        ::sigaction (SIGHUP, &action, nullptr);
        startTimer (100);
    }

    ~QuitRequestWatcher() override
    {
        stopTimer();
        ::signal (SIGTERM, SIG_DFL);
        ::signal (SIGHUP, SIG_DFL);
    }

    void timerCallback() override
    {
        if (!quitRequested.exchange (false))
            return;
        if (auto* app = MostrelApplication::getApp())
        {
            MostrelLog::write ("MostrelApplication::QuitRequestWatcher", "the system asks the program to end");
            app->systemRequestedQuit();
        }
    }
};

//==============================================================================
MostrelApplication::MostrelApplication() = default;

MostrelApplication::~MostrelApplication() = default;

MostrelApplication* MostrelApplication::getApp()
{
    return dynamic_cast<MostrelApplication*> (juce::JUCEApplicationBase::getInstance());
}

SettingsStore& MostrelApplication::getSettings()
{
    return SettingsStore::current();
}

MostrelLanguage* MostrelApplication::getLanguage()
{
    return MostrelLanguage::getInstance();
}

void MostrelApplication::setInstanceGuard (SingleInstance* guard)
{
    instanceGuard = guard;
}

juce::String MostrelApplication::welcomeLine()
{
    return juce::String ("Zaganjam {progname} verzija {version} pripravljena {date}")
        .replace ("{progname}", programName)
        .replace ("{version}", programVersion)
        .replace ("{date}", getCompilerBuildDate());
}

void MostrelApplication::showAlreadyRunning()
{
    showMessage (3, TRANS ("Napaka"), TRANS ("Program je ze zagnan"));
}

void MostrelApplication::anotherInstanceStarted (const juce::String& commandLine)
{
    MostrelLog::write ("MostrelApplication::anotherInstanceStarted", "the program was started again: " + commandLine);
    showAlreadyRunning();
}

//==============================================================================
void MostrelApplication::tellSettingsNotSaved (const juce::String& reason)
{
    showMessage (2, TRANS ("Napaka"), TRANS ("SETTINGS_Error_NotSaved") + "\n" + reason);
}

void MostrelApplication::initialise (const juce::String& commandLine)
{
    juce::ignoreUnused (commandLine);
    if (!start())
        quit();
}

bool MostrelApplication::start()
{
    // 1. Crash handler, and the system's requests to end.
    CrashHandler::install();
    WindowEventWaker::start();
    quitWatcher = std::make_unique<QuitRequestWatcher>();
    if (instanceGuard != nullptr)
        instanceGuard->startListening (
            [] (const juce::String& line)
            {
                if (auto* app = getApp())
                    app->anotherInstanceStarted (line);
            });

    // 2. Settings store.
    SettingsStore::install (std::make_unique<SettingsStore> (MostrelPaths::settingsFile()));
    auto& settings = SettingsStore::current();
    settings.setSaveFailureHandler (tellSettingsNotSaved);

    // 3.-4. Welcome line and log.
    juce::String logProblem;
    logger = ProgramLogger::create (settings.getIntValue (AppSettingKeys::loggerMode, 1), MostrelPaths::commonFolder(),
                                    welcomeLine(), &logProblem);
    if (logger != nullptr)
    {
        juce::Logger::setCurrentLogger (logger.get());
        CrashHandler::setLogFile (logger->getLogFile());
        MostrelLog::write (initialiseTag, "logger file:" + logger->getLogFile().getFullPathName());
    }
    if (settings.getSetAsideFile() != juce::File())
        MostrelLog::write (initialiseTag, "WARNING: a damaged settings file was kept as "
                                              + settings.getSetAsideFile().getFullPathName());

    // 5. System information.
    MostrelLog::write (initialiseTag, getAllSystemInfo());

    // 6. Libraries.
    OPENSSL_init_crypto (0, nullptr);
    curl_global_init (CURL_GLOBAL_ALL);
    librariesStarted = true;
    myPS::registerAsPageTarget();
    myPrint::companySource = [] { return CompanyRecord::getPodjetje().facts; };

    // 7.-14. Settings generation, folders, translation file, defaults.
    const auto resources = StartUp::prepareSettings (settings);

    const auto arguments = getCommandLineParameterArray();
    const int localServer = arguments.indexOf ("--local-server");
    juce::String localServerWarning;
    if (localServer >= 0 && arguments[localServer + 1].isNotEmpty())
    {
        const auto info = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[localServer + 1]);
        if (LocalServerSettings::apply (info, settings) == LocalServerSettings::Result::passwordKept)
            localServerWarning = info.getFullPathName();
    }
    CompanySettingOption::apply (arguments, settings);

    // 15.-16. Language and icons.
    MostrelLanguage::install (std::make_unique<MostrelLanguage>());
    if (settings.getOpenProblem().isNotEmpty())
        showMessage (2, TRANS ("Napaka"), TRANS ("SETTINGS_Error_NotAFile") + "\n" + settings.getOpenProblem());
    if (logProblem.isNotEmpty())
        showMessage (2, TRANS ("Napaka"), TRANS ("LOG_Error_NotOpened") + "\n" + logProblem);
    if (localServerWarning.isNotEmpty())
        showMessage (2, TRANS ("Napaka"), LocalServerSettings::passwordKeptMessage (juce::File (localServerWarning)));
    auto icons = std::make_unique<ProgramIcons>();
    icons->load (resources);
    ProgramIcons::install (std::move (icons));

    // 17.-25. The database.
    CompanyRecord company;
    if (!StartUp::checkDatabase (company))
        return false;
    CompanyRecord::setPodjetje (company);

    // 26. Look-and-feel.
    if (settings.getIntValue (AppSettingKeys::lookAndFeel, 1) == 1)
        PropertiesMostrel::installStartLook (std::make_unique<LookAndFeel_Mostrel>());

    // 27. Main window.
    mainWindow = MainWindowCallback::launch (StartUp::mainWindowTitle());

    // The intro panel greets the user while the window comes up; once the
    // window is there it gives way by itself, as nothing tells a new user
    // that the logo must be clicked.
    constexpr int introMilliseconds = 2500;
    introCloser() = std::make_unique<IntroCloser> (mainWindow.getComponent());
    introCloser()->startTimer (introMilliseconds);

    // 28. Update check.
    updateCheck = std::make_unique<UpdateCheck>();
    updateCheck->start (settings.getValue (AppSettingKeys::updateFeedUrl), programVersion);
    return true;
}

//==============================================================================
void MostrelApplication::systemRequestedQuit()
{
    constexpr const char* quitTag = "MostrelApplication::systemRequestedQuit";
    if (auto* window = mainWindow.getComponent())
    {
        if (auto* content = window->getMainContent())
        {
            MostrelLog::write (quitTag, "staring here in main");
            content->closeAllChildWindows();
            MostrelLog::write (quitTag, "done here in main");
        }
    }
    // The last chance to keep the changes: a failure is told, not only logged.
    if (auto& settings = SettingsStore::current(); settings.needsToBeSaved() && !settings.saveIfNeeded())
        tellSettingsNotSaved (settings.getLastSaveError());
    quit();
}

void MostrelApplication::callbackOnShutdown()
{
    MostrelLog::write ("MostrelApplication::callbackOnShutdown", "Shutdown callback is called by winsparkle!");
    quit();
}

void MostrelApplication::shutdown()
{
    // The update check goes first: its transfer must end before the HTTP
    // library does.
    updateCheck.reset();
    quitWatcher.reset();
    introCloser().reset();

    // The windows go while what they use is still there: a screen's data
    // object, the journal tab's loader and the catalogue it reads need the
    // settings and the database library, which end below. The window manager
    // would otherwise delete them only at the final clean-up, after both.
    delete MWManager::getInstanceWithoutCreating();

    // Told at the quit request, while a box can still be shown; logged here.
    if (SettingsStore::current().needsToBeSaved())
        SettingsStore::current().saveIfNeeded();
    SettingsStore::install (nullptr);

    if (librariesStarted)
    {
        curl_global_cleanup();
        // OpenSSL ends itself at exit; ending it here would break anything that
        // still writes a protected setting on its way out.
        MySQLtoXml::libraryEnd();
    }

    if (juce::Logger::getCurrentLogger() != nullptr)
    {
        MostrelLog::writeRaw (DateTime().toSqlString() + " Shutting down logger");
        juce::Logger::setCurrentLogger (nullptr);
    }
    CrashHandler::setLogFile ({});
    logger.reset();

    MostrelLanguage::install (nullptr);
    ProgramIcons::install (nullptr);
    if (mainWindow == nullptr)
        PropertiesMostrel::releaseStartLook();
}

//==============================================================================
namespace
{
    /** Keeps the main window's place (WindowX, WindowY) for the next start:
        the corner of its frame, because before a window is mapped X puts the
        frame where the window asks to be; and the frame (WindowFrame), so
        that the next start fits frame and window into the work area before
        the manager has framed it. A place the program fitted the window to
        is not the user's and is not kept. Lives as long as the window. */
    class MainPlaceRecorder : private juce::ComponentListener
    {
    public:
        /** asked: the size the user gave the window's inside; fitted: where
            the program put it, with the frame of the last start or none. It
            is fitted again once the manager has framed it: the manager of
            this start may wear another frame. */
        MainPlaceRecorder (juce::DocumentWindow& w, juce::Point<int> askedSize, juce::Rectangle<int> fittedPlace)
            : window (w), asked (askedSize), fitted (fittedPlace),
              fittedSize (fittedPlace.getWidth(), fittedPlace.getHeight())
        {
            window.addComponentListener (this);
        }

    private:
        ~MainPlaceRecorder() override { window.removeComponentListener (this); }

        void componentBeingDeleted (juce::Component&) override { delete this; }

        /** Until the manager has framed the window, a size it has is the
            program's or the manager's fitting, not the user's; so is the
            size the program fitted it to, which the manager may confirm
            later. */
        void keepAskedSize()
        {
            auto& settings = SettingsStore::current();
            settings.setValue (AppSettingKeys::windowWidth, asked.getX());
            settings.setValue (AppSettingKeys::windowHeight, asked.getY());
        }

        void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override
        {
            if (wasResized && (!framed || juce::Point<int> (window.getWidth(), window.getHeight()) == fittedSize))
                keepAskedSize();
            if (!wasMoved || !window.isShowing() || window.isMinimised() || window.isFullScreen())
                return;
            auto& settings = SettingsStore::current();
            auto corner = window.getPosition();
            if (auto* peer = window.getPeer())
                if (const auto frame = peer->getFrameSizeIfPresent(); frame && !frame->isEmpty())
                {
                    framed = true;
                    corner -= juce::Point<int> (frame->getLeft(), frame->getTop());
                    settings.setValue (AppSettingKeys::windowFrame, juce::String (frame->getTop()) + " "
                                                                        + juce::String (frame->getLeft()) + " "
                                                                        + juce::String (frame->getBottom()) + " "
                                                                        + juce::String (frame->getRight()));
                    if (!refitted)
                    {
                        // Fitted without its frame at the first start, or
                        // with the frame of another manager, the window may
                        // have its title bar or its bottom off the work area.
                        refitted = true;
                        const auto outside = frame->addedTo (window.getBounds());
                        const auto work = WorkArea::around (outside);
                        if (!work.isEmpty() && !work.contains (outside))
                        {
                            fitted = WorkArea::fit (window.getBounds(), *frame, work);
                            fittedSize = {fitted->getWidth(), fitted->getHeight()};
                            window.setBounds (*fitted);
                            keepAskedSize();
                            return;
                        }
                    }
                }
            if (fitted.has_value() && window.getPosition() == fitted->getPosition())
                return;
            fitted.reset();
            settings.setValue (AppSettingKeys::windowX, corner.getX());
            settings.setValue (AppSettingKeys::windowY, corner.getY());
        }

        juce::DocumentWindow& window;
        const juce::Point<int> asked;
        std::optional<juce::Rectangle<int>> fitted;
        juce::Point<int> fittedSize;
        bool refitted = false;
        bool framed = false;
    };

    /** The frame the last start's main window wore, or none. */
    juce::BorderSize<int> storedMainFrame()
    {
        juce::StringArray sides;
        sides.addTokens (SettingsStore::current().getValue (AppSettingKeys::windowFrame), false);
        sides.removeEmptyStrings();
        if (sides.size() != 4)
            return {};
        const juce::BorderSize<int> frame (sides[0].getIntValue(), sides[1].getIntValue(), sides[2].getIntValue(),
                                           sides[3].getIntValue());
        // A frame is a few pixels wide and a title bar high, never more than
        // a small part of a screen.
        for (int side : {frame.getTop(), frame.getLeft(), frame.getBottom(), frame.getRight()})
            if (side < 0 || side > 200)
                return {};
        return frame;
    }
} // namespace

MostrelApplication::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colour (0xffd3d3d3),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::maximiseButton
                                | juce::DocumentWindow::closeButton,
                            false)
{
    auto* keeper = new PlaceKeeper (*this);
    const juce::File logo (SettingsStore::current().getValue (DataSettingKeys::resourcespath) + "/logo.png");
    if (logo.existsAsFile())
        setIcon (juce::ImageFileFormat::loadFrom (logo));

    setUsingNativeTitleBar (true);
    setContentOwned (new MainContentComponent(), true);
    const auto asked = getBounds().withZeroOrigin();
    centreWithSize (getWidth(), getHeight());

    // The place and size of the last start, cut to the work area and
    // centred in it unless the whole frame lies there, as every window of
    // the program is. The window asks for its frame's corner: the manager
    // puts the frame where an unmapped window asks to be.
    auto& settings = SettingsStore::current();
    const auto frame = storedMainFrame();
    auto inside = getBounds().translated (frame.getLeft(), frame.getTop());
    if (settings.containsKey (AppSettingKeys::windowX) && settings.containsKey (AppSettingKeys::windowY))
        inside.setPosition (settings.getIntValue (AppSettingKeys::windowX) + frame.getLeft(),
                            settings.getIntValue (AppSettingKeys::windowY) + frame.getTop());
    const auto fitted = WorkArea::fitOnDisplay (inside, frame);
    setBounds (fitted.translated (-frame.getLeft(), -frame.getTop()));
    // A size cut to this screen is not the one the user gave.
    settings.setValue (AppSettingKeys::windowWidth, asked.getWidth());
    settings.setValue (AppSettingKeys::windowHeight, asked.getHeight());
    setResizable (true, false);
    // The place is the frame's, and the manager frames the window there; a
    // move made after the frame is known but before the manager's answer is
    // read would put the inside there instead.
    keeper->holdFrameCorner();
    // Put on the desktop once it has its place and frame, so that it is
    // mapped there and not first at the screen's corner.
    addToDesktop (getDesktopWindowStyleFlags());
    setVisible (true);
    new MainPlaceRecorder (*this, {asked.getWidth(), asked.getHeight()}, fitted);
}

MainContentComponent* MostrelApplication::MainWindow::getMainContent() const
{
    return dynamic_cast<MainContentComponent*> (getContentComponent());
}

void MostrelApplication::MainWindow::closeButtonPressed()
{
    constexpr const char* closeTag = "MostrelApplication::MainWindow::closeButtonPressed";
    // Every window closes with the main one, also the one whose box is up.
    juce::Component::SafePointer<MainWindow> held (this);
    if (HeldClose::holdWhileBoxUp (*this,
                                   [held]
                                   {
                                       if (held != nullptr)
                                           held->closeButtonPressed();
                                   }))
        return;
    if (auto* content = getMainContent())
    {
        MostrelLog::write (closeTag, "staring here in main");
        content->closeAllChildWindows();
        MostrelLog::write (closeTag, "done here in main");
    }
    if (auto* app = getApp())
        app->systemRequestedQuit();
}

MostrelApplication::MainWindowCallback::MainWindowCallback (const juce::String& title)
    : window (std::make_unique<MainWindow> (title))
{
    MostrelLog::write ("MostrelApplication::MainWindowCallback::MainWindowCallback",
                       "launching mainwindow. name:" + title);
}

MostrelApplication::MainWindowCallback::~MainWindowCallback() = default;

MostrelApplication::MainWindow* MostrelApplication::MainWindowCallback::launch (const juce::String& title)
{
    auto callback = std::make_unique<MainWindowCallback> (title);
    auto* window = callback->window.get();

    auto* manager = MWManager::getInstance();
    manager->addWindow (window);
    manager->addCallback (window, std::move (callback));

    window->setVisible (true);
    window->grabKeyboardFocus();
    FrontKeeper::bringToFront (*window);
    return window;
}

void MostrelApplication::MainWindowCallback::mwFinished (int exitValue)
{
    MostrelLog::write ("MostrelApplication::MainWindowCallback::mwFinished",
                       "finishing with mainwindow. Return code:" + juce::String (exitValue));
}
