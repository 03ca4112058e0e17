/*
 * Looks up a cash register and a premises by id and reports whether both exist.
 */
#include "preveriBlagajnoInProstor.h"

#include "ui/windows/Dialogs.h"
#include "data/session/MySQLtoXml.h"

#include <memory>

bool preveriBlagajnoInProstor (int registerId, int premisesId, MySQLtoXml* data, juce::Component* parent)
{
    // Declared outside the if block so that a connection made here lives until both queries have
    // run; data only points at it.
    std::unique_ptr<MySQLtoXml> own;
    if (data == nullptr)
    {
        own = std::make_unique<MySQLtoXml>();
        data = own.get();
    }

    const int cashRegister =
        data->sqlQueryOneInt ("SELECT IFNULL(id,-1) FROM blagajna WHERE id=" + juce::String (registerId));
    const int premises =
        data->sqlQueryOneInt ("SELECT IFNULL(id,-1) FROM fubprem WHERE id=" + juce::String (premisesId));

    if (premises > 0 && cashRegister > 0)
        return true;

    // At least one row is missing here, so a found premises means it is the register that is
    // missing.
    if (parent != nullptr)
        showMessage (2, TRANS ("Napaka"), premises > 0 ? TRANS ("ERROR.MAIN.007") : TRANS ("ERROR.MAIN.002"), parent);
    return false;
}
