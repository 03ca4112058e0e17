#pragma once

/**
    Number of bytes the output buffer of qrEncode() must have: room for the
    largest QR symbol (177 x 177 modules, one bit each).
*/
constexpr int qrEncodeBufferSize = 3917;

/**
    Encodes a text as a QR Code symbol of version 2 (25 x 25 modules) with
    error-correction level M, as printed on fiscally verified invoices.

    The text is taken as bytes, without any character-set conversion: a length
    below 1 means the text ends at its terminating zero byte, a positive length
    is the byte count (zero bytes included). Digits, the upper-case
    alphanumeric set, plain bytes and Shift-JIS double-byte codes are packed in
    the mode that needs the fewest bits; a text that is well-formed UTF-8 is
    never read as Shift-JIS, so its bytes come back unchanged from a reader.

    The output buffer must hold qrEncodeBufferSize bytes and is cleared first.
    Module (row y, column x), row 0 at the top and column 0 at the left, is bit
    y * 25 + x counted from the most significant bit of byte 0; a set bit is a
    dark module. No quiet zone is included.

    Returns 25, the number of modules per side, or -1 (buffer left all zero)
    for a missing or empty text or one that does not fit the symbol (at most
    63 digits, 38 alphanumeric characters or 26 bytes). Keeps no state between
    calls, so it may run on any thread; it allocates nothing.
*/
int qrEncode (const char* text, int length, unsigned char* output);
