#pragma once

/**
    The document (a row of table `racun`) whose lines a line grid shows. The
    grid asks it for the document id; the document window of the invoice editor
    builds on it. Used on the message thread.
*/
class Racun
{
public:
    /** A document with that `racun` id (0 for one not yet stored). */
    explicit Racun (int racunId = 0) : id (racunId) {}
    virtual ~Racun() = default;

    /** The document's `racun` id; 0 while it is not stored. */
    int getId() const noexcept { return id; }

    /** Sets the id once the document is stored. */
    void setId (int racunId) noexcept { id = racunId; }

private:
    int id = 0;
};
