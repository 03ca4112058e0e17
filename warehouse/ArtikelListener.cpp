/*
 * Stores copies of articles in numbered slots; the pointer form of setIDN passes its copy to the
 * reference form, which checks the slot number.
 */
#include "ArtikelListener.h"

#include "data/system/MostrelLog.h"

ArtikelListener::ArtikelListener() : slots (1) {}

ArtikelListener::~ArtikelListener() = default;

void ArtikelListener::setIDN (const artikel* article, int which)
{
    if (article == nullptr)
        return;
    const artikel copy (*article);
    setIDN (copy, which);
}

void ArtikelListener::setIDN (const artikel& article, int which)
{
    if (which < 1 || which > (int) slots.size())
    {
        MostrelLog::write ("ArtikelListener::setIDN", "ERROR artikel is wrong");
        return;
    }
    // Slot numbers start at 1 and indexes at 0, so which 1 is index 0.
    slots[(size_t) which - 1] = article;
}

artikel ArtikelListener::getArtikel() const
{
    if (slots.empty())
        return {};
    return slots.front();
}
