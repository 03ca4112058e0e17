#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Keeps the ordinary document windows in a stack, newest last, each with the
    callbacks to run when it finishes. A window finishes when it is closed
    (finishWindow), stops showing (not by minimising) or is deleted from
    outside; finishing is asynchronous: on a later message the manager removes
    every finished window, runs its callbacks with the exit value, deletes them
    (they own the windows) and brings the newest remaining window to the front,
    giving the keyboard back to the component that last had it there.

    One instance, made on first use and deleted at shutdown. Message thread only.
*/
class MWManager : public juce::AsyncUpdater, public juce::DeletedAtShutdown
{
public:
    class Callback
    {
    public:
        virtual ~Callback() = default;
        virtual void mwFinished (int exitValue) = 0;
    };

    class MWItem : public juce::ComponentMovementWatcher
    {
    public:
        MWItem (MWManager& owner, juce::Component* window);
        ~MWItem() override;

        void cancel();

        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override;
        void componentVisibilityChanged() override;
        void componentBeingDeleted (juce::Component&) override;

        juce::Component::SafePointer<juce::Component> window;
        juce::OwnedArray<Callback> callbacks;
        int exitValue = 0;
        bool active = true;
        bool deleteWindow = false;

    private:
        void checkShowing();
        MWManager& owner;
    };

    ~MWManager() override;

    static MWManager* getInstance();

    /** The instance if it exists, without making one. */
    static MWManager* getInstanceWithoutCreating();

    void addWindow (juce::Component* window);

    /** Takes the callback; deleted at once when the window is not registered. */
    void addCallback (juce::Component* window, std::unique_ptr<Callback> callback);

    void finishWindow (juce::Component* window, int exitValue);

    int getNumActiveWindows() const;

    /** The n-th active window counting from the newest (0), or null. */
    juce::Component* getActiveWindow (int n) const;

    void bringMWindowToFront();

    void handleAsyncUpdate() override;

private:
    MWManager();

    juce::OwnedArray<MWItem> items;
    static MWManager* instance;
};
