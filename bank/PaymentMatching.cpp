#include "PaymentMatching.h"

#include "data/system/MostrelLog.h"
#include "data/session/SQLtoXml.h"
#include "invoices/RacunPlacaj.h"
#include "invoices/RacunPlacajSection.h"

#include <optional>

namespace
{
    constexpr const char* tag = "PaymentMatching";

    PaymentMatching::Proposal refused (PaymentMatching::Proposal proposal, const juce::String& text)
    {
        MostrelLog::write (tag, "refused: " + text);
        proposal.kind = PaymentMatching::Kind::notMatched;
        proposal.refusal = text;
        return proposal;
    }

    juce::String quotedReference (const juce::String& sklic)
    {
        return " '" + sklic + "'";
    }

    /** The other active transactions linked to the document that paid it
        exactly that amount; -1 when the server refused the count. */
    int paymentsOf (SQLtoXml& database, const racun& document, int transakcijaId, Decimal amount)
    {
        const auto paidSql = document.tip == 0 || document.tip == 2
                                 ? Decimal::sqlValue ("dobro") + "-" + Decimal::sqlValue ("breme")
                                 : Decimal::sqlValue ("breme") + "-" + Decimal::sqlValue ("dobro");
        const int count = database.sqlQueryOneInt (
            "SELECT COUNT(id) FROM transakcija WHERE active=1 AND racun=" + juce::String (document.id) + " AND id<>"
            + juce::String (transakcijaId) + " AND " + paidSql + "=" + amount.toSqlText());
        return database.isOk() ? count : -1;
    }

    /** What became of the document's payment from this bank entry before. */
    enum class Before
    {
        nothing,
        paid,   ///< a transaction of the same entry paid the document
        refused ///< the user refused its payment from this entry or one equal to it
    };

    /** Whether the document was paid, or its payment refused, from a
        transaction that is the same bank entry as this one: of the same own
        account with the same amounts, and the same bank reference, or, where
        either has none, the same day, counter-party account, payment
        reference and place among the equal entries of its statement. An
        entry stored twice (a monthly statement after the dailies, by an
        earlier version) then pays once and is refused once; two equal
        payments of one day stay two. Nothing when the server refused the read. */
    std::optional<Before> sameEntryBefore (SQLtoXml& database, int transakcijaId, int documentId)
    {
        const auto document = juce::String (documentId);
        const auto tree = database.sqlFetch (
            "SELECT t.id AS id,IFNULL(t.racun,0) AS placal,IFNULL(t.zavrnjeno,0) AS zavrnil,IFNULL(t.refbanke,'') AS "
            "ref,b.iban AS own,DATE_FORMAT(t.datum,'%Y-%m-%d') AS dan,"
            + Decimal::sqlValue ("t.breme") + " AS breme," + Decimal::sqlValue ("t.dobro")
            + " AS dobro,IFNULL(t.iban,1) AS racun,IFNULL(t.sklic,'') AS sklic,(SELECT COUNT(*) FROM transakcija u "
              "WHERE u.bizpisek=t.bizpisek AND u.id<t.id AND DATE(u.datum)<=>DATE(t.datum) AND u.breme=t.breme AND "
              "u.dobro=t.dobro AND IFNULL(u.iban,1)=IFNULL(t.iban,1) AND IFNULL(u.sklic,'')=IFNULL(t.sklic,'')) AS "
              "mesto "
              "FROM transakcija t JOIN bizpisek b ON b.id=t.bizpisek WHERE t.id="
            + juce::String (transakcijaId) + " OR ((t.racun=" + document + " OR t.zavrnjeno=" + document
            + ") AND t.active=1 AND t.id<>" + juce::String (transakcijaId) + ")");
        if (tree == nullptr)
            return std::nullopt;
        const auto rows = RacunPlacajSection::rowsOf (tree.get());
        const juce::XmlElement* self = nullptr;
        for (auto* row : rows)
            if (row->getIntAttribute ("id") == transakcijaId)
                self = row;
        if (self == nullptr)
            return Before::nothing;
        const auto same = [self] (const juce::XmlElement& other, std::initializer_list<const char*> columns)
        {
            for (const auto* column : columns)
                if (other.getStringAttribute (column) != self->getStringAttribute (column))
                    return false;
            return true;
        };
        // A payment outweighs a refusal: the entry is settled either way,
        // and a paid one is no failure.
        auto before = self->getStringAttribute ("zavrnil") == document ? Before::refused : Before::nothing;
        for (auto* row : rows)
        {
            if (row == self || !same (*row, {"own", "breme", "dobro"}))
                continue;
            const auto ref = row->getStringAttribute ("ref"), own = self->getStringAttribute ("ref");
            if (!(ref.isNotEmpty() && own.isNotEmpty() ? ref == own : same (*row, {"dan", "racun", "sklic", "mesto"})))
                continue;
            if (row->getStringAttribute ("placal") == document)
                return Before::paid;
            before = Before::refused;
        }
        return before;
    }
} // namespace

std::vector<transakcija> PaymentMatching::storedTransactions (int bizpisekId)
{
    SQLtoXml database;
    const auto tree = database.sqlFetch (
        "SELECT transakcija.id AS id,transakcija.datum AS datum,transakcija.sklic AS sklic,transakcija.dobro AS dobro,"
        "transakcija.breme AS breme,transakcija.bizpisek AS bizpisek,bizpisek.oznaka AS bizpisekoznaka "
        "FROM transakcija LEFT JOIN bizpisek ON bizpisek.id=transakcija.bizpisek WHERE transakcija.active=1 "
        "AND transakcija.bizpisek="
        + juce::String (bizpisekId)
        + " ORDER BY transakcija.datum,(transakcija.dobro<0 OR transakcija.breme<0),transakcija.id");

    std::vector<transakcija> stored;
    for (auto* row : RacunPlacajSection::rowsOf (tree.get()))
    {
        transakcija record;
        record.id = row->getStringAttribute ("id").getIntValue();
        record.bizpisek = row->getStringAttribute ("bizpisek").getIntValue();
        record.bizpisekOznaka = row->getStringAttribute ("bizpisekoznaka");
        record.datum = row->getStringAttribute ("datum");
        record.sklic = row->getStringAttribute ("sklic");
        record.dobro = Decimal::fromText (row->getStringAttribute ("dobro"));
        record.breme = Decimal::fromText (row->getStringAttribute ("breme"));
        record.active = true;
        stored.push_back (record);
    }
    return stored;
}

PaymentMatching::Proposal PaymentMatching::propose (const transakcija& transaction)
{
    Proposal proposal;
    proposal.transaction = transaction;
    const auto& sklic = transaction.sklic;
    if (sklic.isEmpty())
        return proposal;

    SQLtoXml database;
    const auto tree = database.sqlFetch (Racun::Placaj::getAmountQuery() + Racun::Placaj::whereSklic (sklic));
    const auto rows = RacunPlacajSection::rowsOf (tree.get());
    if (rows.isEmpty())
        return refused (proposal, TRANS ("ni racuna s tem sklicem") + quotedReference (sklic));
    if (rows.size() > 1)
        return refused (proposal, TRANS ("placilu ustreza vec racunov"));

    const auto linked =
        database.sqlQueryOneInt ("SELECT racun FROM transakcija WHERE id=" + juce::String (transaction.id));
    if (database.isOk() && linked >= 1)
    {
        MostrelLog::write (tag, "Transakcija ze zabelelzena. Njena ID je " + juce::String (transaction.id));
        proposal.kind = Kind::recorded;
        proposal.refusal = TRANS ("nakazilo ze zabelezeno");
        return proposal;
    }
    proposal.document = RacunPlacajSection::fromAmountRow (*rows[0]);
    const auto& document = proposal.document;

    // The import stores a bank's reversal as a negative amount: it takes a
    // payment back and is never one itself.
    const bool reversal = transaction.dobro < Decimal() || transaction.breme < Decimal();
    const auto paid = Racun::Placaj::transactionAmount (document.tip, transaction.dobro, transaction.breme);
    proposal.amount = reversal ? Decimal() - paid : paid;

    // Money that went out pays nothing, and a reversal takes back no more
    // than it names: asking would only end in a refusal.
    if (!(proposal.amount > Decimal()))
        return refused (proposal, TRANS ("Znesek za placilo ni podan") + quotedReference (sklic));

    if (!reversal)
    {
        const auto before = sameEntryBefore (database, transaction.id, document.id);
        if (!before)
            return refused (proposal, TRANS ("Ni uspelo shraniti placila"));
        if (*before == Before::refused)
            return refused (proposal, declined (proposal));
        if (*before == Before::paid)
        {
            MostrelLog::write (tag, "Isto nakazilo je racun ze placalo: " + juce::String (transaction.id));
            proposal.kind = Kind::recorded;
            proposal.refusal = TRANS ("nakazilo ze zabelezeno");
            return proposal;
        }
        proposal.kind = Kind::payment;
        proposal.question = TRANS ("vprasanje_zabelezi_placan_racun st:") + document.oznaka + "?";
        return proposal;
    }

    const int payments = paymentsOf (database, document, transaction.id, proposal.amount);
    if (payments < 0)
        return refused (proposal, TRANS ("Ni uspelo shraniti placila"));
    if (payments < 1)
        return refused (proposal,
                        TRANS ("storno_brez_placila") + " " + document.oznaka + " " + proposal.amount.toString2());

    proposal.kind = Kind::reversal;
    proposal.question =
        TRANS ("vprasanje_storno_placila st:") + document.oznaka + " (" + proposal.amount.toString2() + ")?";
    return proposal;
}

juce::String PaymentMatching::declined (const Proposal& proposal)
{
    return TRANS ("placilo ni potrjeno") + quotedReference (proposal.transaction.sklic);
}

juce::Result PaymentMatching::recordRefusal (const Proposal& proposal)
{
    if (proposal.kind != Kind::payment)
        return juce::Result::ok();
    SQLtoXml database;
    if (!database.sqlQueryNA ("UPDATE transakcija SET zavrnjeno=" + juce::String (proposal.document.id)
                                  + " WHERE id=" + juce::String (proposal.transaction.id),
                              true))
    {
        MostrelLog::write (tag, "refusal not stored: " + database.getLastError());
        return juce::Result::fail (TRANS ("Cannot write transakcija to databse"));
    }
    return juce::Result::ok();
}

juce::Result PaymentMatching::book (const Proposal& proposal, juce::Component* resultOver)
{
    const auto& t = proposal.transaction;
    switch (proposal.kind)
    {
        case Kind::payment:
            return Racun::Placaj::bookMatchedPayment (t.id, proposal.document, proposal.amount, t.datum, resultOver);
        case Kind::reversal:
            return Racun::Placaj::bookMatchedReversal (t.id, proposal.document, proposal.amount, t.datum, resultOver);
        case Kind::noReference:
        case Kind::notMatched:
        case Kind::recorded:
            break;
    }
    return juce::Result::fail (proposal.refusal);
}
