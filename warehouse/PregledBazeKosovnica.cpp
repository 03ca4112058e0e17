/*
 * Shows the components of one kit lot and follows the lot when its kit changes. create builds the
 * query from the lot's kit id and stores the lot; insertAction opens the entry form, whose closing
 * arrives in changeListenerCallback, where the kit id is read again and the rows reloaded. The
 * stored lot and the text in sql must name the same kit, so they change together.
 */
#include "PregledBazeKosovnica.h"
#include "ui/windows/WindowCommand.h"
#include "ArticleType.h"
#include "KosovnicaEdit.h"

#include "data/system/MostrelLog.h"
#include "ui/windows/MostrelWindow.h"

const ColumnSpec& PregledBazeKosovnica::getLayout()
{
    static const ColumnSpec spec ("pregledbazekosovnica_", {"id", "glavna"},
                                  {"ime", "datumkreiranja", "cena", "stevilo", "cenaskupaj"}, {6, 22, 11, 17, 11},
                                  {25, 15, 10, 10, 15}, {"ime", "stevilo", "cenaskupaj"}, {2, 3, 3});
    return spec;
}

PregledBazeKosovnica::PregledBazeKosovnica (const juce::String& query) : PregledBaze (query, 0, getLayout()) {}

juce::String PregledBazeKosovnica::queryFor (int kosovnica)
{
    // The row total is computed in SQL: a price of 2.50 with a count of 4 gives 10.00. The
    // condition on ko.id also drops component rows whose kosovnica row does not exist, despite the
    // LEFT JOIN.
    return "SELECT a.ime AS ime,a.datumkreiranja AS datumkreiranja,a.cena AS cena,k.stevilo AS stevilo,a.cena * "
           "k.stevilo AS cenaskupaj,k.id AS id,ko.glavna AS glavna FROM pkosovnica AS k LEFT JOIN kosovnica AS ko ON "
           "ko.id=k.kosovnica LEFT JOIN artikel AS a ON a.id=k.artikel  WHERE ko.id="
           + juce::String (kosovnica);
}

std::unique_ptr<PregledBazeKosovnica> PregledBazeKosovnica::create (const Hramba& lot)
{
    auto browser = std::make_unique<PregledBazeKosovnica> (queryFor (lot.kosovnica));
    browser->table.getHeader().setSortColumnId (1, false);
    browser->table.getHeader().setColumnVisible (2, false);
    // The stored lot is what countPostavke and changeListenerCallback read back through getHramba.
    browser->Hramba::Listener::setIDN (lot, 1);
    return browser;
}

bool PregledBazeKosovnica::countPostavke()
{
    const auto lot = getHramba();
    SQLtoXml data;
    // A matching link is not enough: the line's article must also be of the kit type.
    const auto count =
        data.sqlQueryOneValue ("SELECT COUNT(p.id) FROM postavka AS p LEFT JOIN artikel AS a ON "
                               "a.id=p.artikel WHERE a.tip="
                                   + juce::String (ArticleType::kit) + " AND p.link=" + juce::String (lot.id),
                               true);
    return data.isOk() && count.getIntValue() > 0;
}

bool PregledBazeKosovnica::insertAction()
{
    if (childWindow != nullptr)
        return true;
    setCloseWindow (false);
    // Cleared first, so that the form gets just these two buttons. Their commands come back as the
    // window's exit value, which changeListenerCallback tests.
    clearButtons();
    addButton (TRANS ("Cancel"), WindowCommand::close);
    addButton (TRANS ("Insert"), WindowCommand::insert);
    childWindow = MostrelWindow::launchNormal (TRANS ("KosovnicaEdit"), std::make_unique<KosovnicaEdit> (this),
                                               windowParent, this);
    return true;
}

void PregledBazeKosovnica::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A message from anything but the window now open is ignored.
    auto* child = childWindow.get();
    if (child == nullptr || source != static_cast<juce::ChangeBroadcaster*> (child))
        return;
    // Read before childWindow is reset, since child must not be used after that.
    const int exitValue = child->getExitValue();
    if (exitValue == WindowCommand::close)
    {
        childWindow = nullptr;
        return;
    }
    if (exitValue != WindowCommand::insert)
        return;

    childWindow = nullptr;
    // The first component gives the lot its kit: follow it, so that the rows
    // and the next Insert are those of the kit the lot has now.
    auto lot = getHramba();
    SQLtoXml data;
    const int kit = data.sqlQueryOneInt ("SELECT kosovnica FROM hramba WHERE id=" + juce::String (lot.id));
    // With a stored kit of 0 and 5 now in the database, lot and query both move to 5; the next
    // component finds 5 again and only reloads. After a failed read the old kit and query stay.
    if (data.isOk() && kit != lot.kosovnica)
    {
        MostrelLog::write ("PregledBazeKosovnica::changeListenerCallback", "kosovnica je sedaj " + juce::String (kit));
        lot.kosovnica = kit;
        Hramba::Listener::setIDN (lot, 1);
        sql = queryFor (kit);
    }
    reloadData();
}
