/*
 * Marks a received invoice for claims and liabilities and routes its OK through Terjatev, with the
 * inherited issue as callback.
 */
#include "Obveznost.h"

#include "Terjatev.h"

namespace
{
    constexpr int receivedInvoice = 10;
}

Obveznost::Obveznost() : PRacun (0, receivedInvoice)
{
    m_terjatevobveznost = Terjatev::claimOrLiability;
}

bool Obveznost::okAction()
{
    return Terjatev::okAction (head, *this, [this] { return Racun::okAction(); });
}
