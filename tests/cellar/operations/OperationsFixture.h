#pragma once

#include "tests/cellar/plan/PlanFixture.h"
#include "tests/ui/UiFixture.h"

#include "cellar/operations/KletnaOperacija.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowSetup.h"

#include <string>
#include <vector>

/** The opener of an editor window, as the main window is: "Cancel" 0 and
    "OK" 1, and the exit values of the window's reports. */
class EditorOpener : public juce::Component, public MostrelWindowSetup
{
public:
    EditorOpener();
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    std::vector<int> reports;
};

/** The cellar-operation editors in real windows over the fresh database of
    PlanData (varieties rebula and merlot, cellars 1 and 2), each test with its
    own settings store; the VAT table read anew for every test. */
class OperationsTest : public UiTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Opens the editor in a window of its own and returns it (the window owns it). */
    template <typename Editor> Editor* open()
    {
        window = MostrelWindow::launchNormal ("editor", Editor::launch(), nullptr, &opener);
        pump();
        return dynamic_cast<Editor*> (window != nullptr ? window->getWindowAction() : nullptr);
    }

    /** Clicks OK in the window's bar. A failure's question ("Do you wish to
        fix this error?") gets no scripted answer, which keeps the window open.
        Returns whether the window closed. */
    bool pressOk();

    /** Clicks the button of that command in the window's bar. */
    void press (int command);

    /** Whether the editor's window is still open. */
    bool isOpen() const { return window != nullptr; }

    /** The error text of the last failed OK, or empty. */
    juce::String lastError() const;

    /** A vessel with the given stock rows (variety, vintage, litres). */
    struct Wine
    {
        int sorta, letnik;
        std::string volumen;
    };
    int vesselWith (const std::string& label, double capacity, const std::vector<Wine>& wines);

    /** Types a vessel by a typing row (variety, vintage, quality); returns its id. */
    int type (int vessel, int variety, int letnik, int quality = 2);

    /** A treatment agent offered for every kind. */
    int addAgent (const std::string& label);

    /** An operation's editor filled for a posting that writes every part: a
        harvest of 300 kg of Rebula into a vessel holding 200 l, a transfer of
        100 l with 8 l of loss out of a vessel of two vintages, or cellar work
        on such a vessel; each with an agent, the typing Rebula 2024 and an
        analysis. */
    enum class Filled
    {
        harvest,
        transfer,
        cellarWork
    };
    KletnaOperacija* openFilled (Filled operation);

    /** Every table an operation writes, with its row count, and the stock and
        vessels as text: equal before and after a posting that stored nothing. */
    std::string snapshot();

    PlanData data;
    EditorOpener opener;
    juce::Component::SafePointer<MostrelWindow> window;
    juce::String errorSeen;
};
