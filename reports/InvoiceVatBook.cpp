#include "InvoiceVatBook.h"

#include "KnjigaDDV.h"

namespace
{
    // Grouped like the loaded book: the sums of an ungrouped empty result
    // would still give one row of NULLs.
    juce::String emptyBookQuery (const juce::String& sql)
    {
        return sql + " WHERE 0 GROUP BY r.id";
    }
} // namespace

InvoiceVatBook::InvoiceVatBook (const Book& given)
    : PeriodReport (given.setup, emptyBookQuery (given.sql), given.layout), book (given)
{
}

juce::String InvoiceVatBook::getPogoj()
{
    conditions.add ("r.status>=" + juce::String (30));
    conditions.add ("r.tip IN (" + juce::String (book.firstType) + "," + juce::String (book.secondType) + ")");
    return PorociloPogoj::getPogoj() + " GROUP BY r.id" + getLimit();
}

void InvoiceVatBook::reloadData()
{
    title = KnjigaDDV::heading (book.titleKey, startDate, endDate);
    KnjigaDDV::load (*this, book.sql + " WHERE " + getPogoj());
}

bool InvoiceVatBook::exportAction()
{
    return DavcniIzvoz::exportReport (*this, book.exportReport, book.exportLayout, startDate, endDate);
}
