#include "PregledBazeTransakcija.h"

transakcija PregledBazeTransakcija::getTransakcijaDetails (const juce::XmlElement* row)
{
    transakcija record;
    if (row == nullptr)
        return record;

    auto integer = [row] (const char* column, int empty)
    { return row->hasAttribute (column) ? row->getStringAttribute (column).getIntValue() : empty; };

    record.id = integer ("id", record.id);
    record.bizpisek = integer ("bizpisekid", record.bizpisek);
    record.bizpisekOznaka = row->getStringAttribute ("bizpisekoznaka");
    record.invoice.id = integer ("racunid", record.invoice.id);
    record.invoice.oznaka = row->getStringAttribute ("racun");
    record.oznaka = row->getStringAttribute ("oznaka");
    record.datum = row->getStringAttribute ("datum");
    record.sklic = row->getStringAttribute ("sklic");
    record.dobro = Decimal::fromText (row->getStringAttribute ("dobro"));
    record.breme = Decimal::fromText (row->getStringAttribute ("breme"));
    record.account.id = integer ("ibanid", record.account.id);
    record.account.holder.id = integer ("ibannosilec", record.account.holder.id);
    record.account.holder.ime = row->getStringAttribute ("nosilec");
    record.account.bank.swift = row->getStringAttribute ("swift");
    record.account.IBAN = row->getStringAttribute ("iban");
    record.active = row->getBoolAttribute ("active", record.active);
    return record;
}
