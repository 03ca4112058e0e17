#pragma once

/**
    The length limits of the text rows of the document forms.
*/
class DocumentFormRows
{
public:
    /** The most characters of a one-line text row, and of the payment notes. */
    static constexpr int textLength = 200, paymentNotesLength = 1000;
};
