#pragma once

#include <string>

/**
    Converts a digit string of any length between number bases, each base given
    by its digit characters in order of value. Used to write certificate serial
    numbers and protective codes in decimal. Const operations are safe from any
    thread.
*/
class NumberBaseConverter
{
public:
    /** Throws std::invalid_argument "Invalid base character set" for an empty set. */
    NumberBaseConverter (const std::string& sourceDigits, const std::string& targetDigits);

    /** Throws std::runtime_error "Invalid character" for a digit not in the source set. */
    std::string convert (const std::string& value) const;

    /** convert, padded with the target's zero digit to at least 39 digits. */
    std::string convertPadded (const std::string& value) const;

    /** The shared hexadecimal-to-decimal converter for upper- or lower-case digits. */
    static const NumberBaseConverter& hexToDecimal (bool upperCase);

private:
    unsigned int digitValue (char c) const;
    unsigned int divide (std::string& x, unsigned int y) const;

    std::string sourceDigits, targetDigits;
};
