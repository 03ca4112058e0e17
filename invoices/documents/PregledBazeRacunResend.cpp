// Resending the invoices whose fiscal confirmation is still pending, as
// subsequent submissions through the fiscal service.

#include "PregledBazeRacun.h"

#include "records/CompanyRecord.h"
#include "data/session/BoundSession.h"
#include "ui/windows/Dialogs.h"
#include "data/system/MostrelLog.h"
#include "data/system/MyExceptions.h"
#include "invoices/FiscalService.h"

#include <iostream>

namespace
{
    constexpr const char* resendTag = "PregledBazeRacun::buttonClicked";

    // Another workstation's run holds the lock while its user reads its boxes.
    constexpr int lockWaitSeconds = 120;

    /** Every pending invoice with a fiscal row, with its newest fiscal row and
        the message of that row, whose stored request is the one sent again,
        and the EOR of any of its fiscal rows the service already confirmed. */
    juce::String pendingQuery()
    {
        return "SELECT r.id AS rrid,r.oznaka AS rozn,f.id AS fuid,m.uuid AS mesuuid,r.status AS rstatus,"
               "n.eor AS reor FROM racun AS r "
               "JOIN (SELECT racunid,MAX(id) AS newest,MAX(IF(EOR IS NULL OR EOR='' OR EOR='NULL',NULL,EOR)) AS eor "
               "FROM fuinvoice GROUP BY racunid) AS n ON n.racunid=r.id "
               "JOIN fuinvoice AS f ON f.id=n.newest LEFT JOIN fumessage AS m ON m.id=f.mesid "
               "WHERE (r.status='41' OR r.status='61' OR r.status='51')";
    }

    juce::String lockName()
    {
        return juce::String ("CONCAT('") + PregledBazeRacun::resendLockPrefix + "',DATABASE())";
    }

    juce::Array<juce::XmlElement*> rowsOf (const juce::XmlElement* tree)
    {
        juce::Array<juce::XmlElement*> rows;
        if (auto* data = tree != nullptr ? tree->getChildByName ("DATA") : nullptr)
            for (auto* row : data->getChildWithTagNameIterator ("ITEM"))
                rows.add (row);
        return rows;
    }

    /** The unconfirmed status's confirmed twin: 41 -> 40, 51 -> 50, 61 -> 60. */
    int confirmedStatus (int status)
    {
        return status - 1;
    }
} // namespace

void PregledBazeRacun::resendUnconfirmed()
{
    if (!CompanyRecord::getPodjetje().facts.tipdavka)
    {
        showMessage (3, TRANS ("Message"), TRANS ("firma ni ddv zavezanec ne posilja furs"), this);
        return;
    }

    // Two workstations resending together would send the same invoices twice:
    // the run waits for the other one's end and then reads what is still pending.
    SQLtoXml guard;
    BoundSession held (guard, "resend");
    if (!held.isIntact()
        || guard.sqlQueryOneInt ("SELECT GET_LOCK(" + lockName() + "," + juce::String (lockWaitSeconds) + ")") != 1)
    {
        MostrelLog::write (resendTag, "ERROR: the resend lock was not given");
        showMessage (2, TRANS ("Error"), TRANS ("resend_zaseden"), this);
        return;
    }

    SQLtoXml data;
    const auto pending = data.sqlFetch (pendingQuery() + " ORDER BY r.id");
    const auto rows = rowsOf (pending.get());
    if (rows.isEmpty())
    {
        std::cout << "ni nepotrjenih!" << std::endl;
        showMessage (3, TRANS ("Message"), TRANS ("No non-fiscalised invoicess!"), this);
    }

    // The list may go while a box of the run is up: the run stops there.
    juce::Component::SafePointer<PregledBazeRacun> alive (this);
    for (auto* row : rows)
    {
        if (alive == nullptr)
            break;
        if (!held.isIntact())
        {
            MostrelLog::write (resendTag, "ERROR: the resend lock was lost, the run stops");
            break;
        }
        resendOne (data, row->getIntAttribute ("rrid"), row->getStringAttribute ("rozn"));
    }

    guard.sqlQueryOneInt ("SELECT RELEASE_LOCK(" + lockName() + ")");
    held.close();
}

bool PregledBazeRacun::resendOne (SQLtoXml& data, int id, const juce::String& label)
{
    // Read again: the list was made before the lock was held, and another
    // run may have confirmed the invoice or added a newer fiscal row since.
    const auto fresh = data.sqlFetch (pendingQuery() + " AND r.id=" + juce::String (id));
    const auto rows = rowsOf (fresh.get());
    if (rows.isEmpty())
    {
        MostrelLog::writeFormatted (resendTag, "racun %d ni vec nepotrjen", id);
        return false;
    }
    const auto& row = *rows.getFirst();
    const int status = row.getIntAttribute ("rstatus");

    // A confirmation whose EOR is stored reached the tax administration, even
    // when the status after it was not written: sending it again would report
    // the invoice twice, so only the status is brought up to it.
    auto eor = row.getStringAttribute ("reor");
    if (eor == "NULL")
        eor.clear();
    if (eor.isNotEmpty())
        MostrelLog::writeFormatted (resendTag, "racun %d je ze potrjen, se ne posilja znova", id);
    else
    {
        if (!showMessage (3, TRANS ("Message"), TRANS ("trying to resend ") + label + ".", this))
            return false;

        auto& service = FiscalService::get();
        std::unique_ptr<FiscalMessage> message;
        if (const auto built = service.buildResend (row.getStringAttribute ("mesuuid"), row.getStringAttribute ("fuid"),
                                                    data, message);
            built.failed())
        {
            MostrelLog::write (resendTag, built.getErrorMessage());
            showMessage (2, TRANS ("Error"), built.getErrorMessage(), this);
            return false;
        }

        try
        {
            service.sendMessage (*message);
            eor = message->getEOR();
        }
        catch (const myexceptions::myException& e)
        {
            const auto text = juce::String::fromUTF8 (e.what());
            MostrelLog::write (resendTag, text);
            showMessage (2, TRANS ("Error"), myexceptions::myException::translateMessage (text), this);
            return false;
        }
    }

    MostrelLog::writeFormatted (resendTag, "EOR=%s", eor.toRawUTF8());
    // Only an identifier from the reply confirms the invoice; without one it
    // stays pending and is offered again.
    if (eor.isEmpty() || eor == "NULL")
    {
        showMessage (2, TRANS ("Error"), TRANS ("resend_brez_eor") + " " + label + ".", this);
        return false;
    }

    // Stored before it is told: the tax administration has the invoice
    // whatever becomes of the list while the box is up.
    if (id >= 1
        && !data.sqlQueryNA ("UPDATE racun SET status=" + juce::String (confirmedStatus (status))
                                 + " WHERE id=" + juce::String (id),
                             true))
    {
        MostrelLog::writeFormatted (resendTag, "potrjevanje racuna %d, status %d ni uspelo zaradi problemov z bazo", id,
                                    status);
        return false;
    }
    showMessage (3, TRANS ("Message"), TRANS ("Fiscalisation successful:") + " EOR = " + eor + ".", this);
    return true;
}
