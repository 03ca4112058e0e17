#pragma once

#include "data/session/SQLtoXml.h"

#include <memory>

/**
    The base of the computed stock registers: the result set a register
    computes, and the lookup of one of its rows by a numeric reference.
    Message thread only.
*/
class Pregled
{
public:
    /** source: the data object the register runs its queries through (not owned). */
    explicit Pregled (SQLtoXml* source);
    virtual ~Pregled();

    /** Computes the register's rows into data; false when it failed or the
        rows it computed are not sound (the register says which). */
    virtual bool reloadPregled() = 0;

    /** Takes over a computed result set; the previous one is deleted. */
    void setData (std::unique_ptr<SQLtoXml> resultSet);
    SQLtoXml* getData() const noexcept { return data.get(); }

    /** The first row whose attribute, read as an integer (0 when missing),
        equals the value; null after a warning line. The row belongs to data. */
    juce::XmlElement* getRowByReference (const juce::String& column, int value) const;

protected:
    SQLtoXml* source = nullptr;
    std::unique_ptr<SQLtoXml> data;
};
