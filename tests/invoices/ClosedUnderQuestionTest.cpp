#include "tests/invoices/IssueFixture.h"

#include "tests/ui/ManagerRequests.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/WindowStack.h"
#include "ui/windows/MostrelWindow.h"
#include "ui/windows/MostrelWindowSetup.h"
#include "ui/windows/WindowCommand.h"

#include <functional>
#include <map>

namespace
{
    /** The document browser's side of an editor window: its buttons, as the
        list of issued documents declares them. */
    class DocumentOpener : public juce::Component, public MostrelWindowSetup
    {
    public:
        DocumentOpener()
        {
            addButton (TRANS ("Close"), WindowCommand::cancelAsking, true, false);
            addButton (TRANS ("SavePostavko"), WindowCommand::save, true, false);
            addButton (TRANS ("ZakljuciRacun"), WindowCommand::ok, true, false);
        }
    };

    /** Answers each question by its text, whatever order they come in, and
        runs a step while the one named is up. */
    class AnswersByText : public DialogScript
    {
    public:
        AnswersByText (std::map<juce::String, int> a, juce::String whileUp, std::function<void()> s)
            : answers (std::move (a)), stepUnder (std::move (whileUp)), step (std::move (s)), previous (getInstalled())
        {
            install (this);
        }
        ~AnswersByText() override { install (previous); }

        int answer (Kind, int, const juce::String&, const juce::String& text) override
        {
            asked.add (text);
            if (stepUnder.isNotEmpty() && text == stepUnder && step)
                std::exchange (step, {})();
            const auto found = answers.find (text);
            return found != answers.end() ? found->second : 0;
        }
        juce::File chooseFile (Kind, const juce::String&, const juce::File&) override { return {}; }

        juce::StringArray asked;

    private:
        std::map<juce::String, int> answers;
        juce::String stepUnder;
        std::function<void()> step;
        DialogScript* previous;
    };

    /** Cancels the print dialog an issue may open over its editor. */
    void cancelPrintDialog()
    {
        for (int i = 0; i < 10; ++i)
        {
            auto* dialog = dynamic_cast<MostrelWindow*> (juce::Component::getCurrentlyModalComponent());
            auto* cancel = dialog != nullptr ? barButton (*dialog, WindowCommand::close) : nullptr;
            if (cancel == nullptr)
                return;
            clickWithPointer (*cancel);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        }
    }
} // namespace

// "Zakljuci racun", and while "Is the invoice paid?" is up the editor is
// closed by the manager's close message (the frame's close box, Alt+F4): the
// close waits for the question, each answer stores what it stores with the
// window left open, and then the window closes as the user asked.
TEST_F (Issuing, anEditorClosedByItsFrameUnderThePaymentQuestionIssuesAsIfLeftOpenThenCloses)
{
    struct Case
    {
        const char* name;
        int paid;        ///< the answer to "Is the invoice paid?"
        int issueUnpaid; ///< the answer to "Issue non-paid?"
    } const cases[] = {
        {"paid", 1, 0},
        {"not paid, issued", 2, 1},
        {"not paid, not issued", 2, 0},
        {"cancelled", 0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::string outcome[2];
        for (const bool closedUnder : {false, true})
        {
            SCOPED_TRACE (closedUnder ? "closed under the question" : "left open");
            const int id = storeDocument (0, 2);
            addArticleLine (id, 501, "3");
            const auto lotBefore = std::stoi (text ("SELECT stevilo FROM hramba WHERE id=12"));

            DocumentOpener opener;
            auto* window = MostrelWindow::launchNormal (TRANS ("Racun"), std::make_unique<IssuingEditor> (id, 14),
                                                        nullptr, &opener);
            juce::Component::SafePointer<MostrelWindow> alive (window);
            ASSERT_TRUE (waitUntilShown (window));

            bool aliveUnderTheQuestion = true;
            AnswersByText script ({{TRANS ("Is paid?"), c.paid},
                                   {TRANS ("Issue non-paid?"), c.issueUnpaid},
                                   {TRANS ("cancel edit question"), 1}},
                                  closedUnder ? TRANS ("Is paid?") : juce::String(),
                                  [&]
                                  {
                                      askManagerToClose (*alive);
                                      for (int i = 0; i < 100 && alive != nullptr
                                                      && !log.contains ("closes once its box is answered");
                                           ++i)
                                          pump (30);
                                      pump (200);
                                      aliveUnderTheQuestion = alive != nullptr;
                                  });
            auto* issue = barButton (*window, WindowCommand::ok);
            ASSERT_NE (issue, nullptr);
            clickWithPointer (*issue);
            EXPECT_TRUE (aliveUnderTheQuestion) << "the editor went while its question was up";
            pump (100);
            cancelPrintDialog();

            outcome[closedUnder ? 1 : 0] =
                text ("SELECT status FROM racun WHERE id=" + std::to_string (id)) + " lot -"
                + std::to_string (lotBefore - std::stoi (text ("SELECT stevilo FROM hramba WHERE id=12"))) + " fiscal "
                + text ("SELECT COUNT(*) FROM fuinvoice WHERE racunid=" + std::to_string (id));

            if (closedUnder)
            {
                for (int i = 0; i < 100 && alive != nullptr; ++i)
                    pump (30);
                EXPECT_EQ (alive, nullptr)
                    << "the close the user asked for was not carried out: " << script.asked.joinIntoString (" | ");
            }
            else if (alive != nullptr)
            {
                askManagerToClose (*alive);
                for (int i = 0; i < 100 && alive != nullptr; ++i)
                    pump (30);
            }
            EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "a box is left behind";
            ASSERT_EQ (alive, nullptr);
        }
        EXPECT_EQ (outcome[1], outcome[0]);
    }
}
