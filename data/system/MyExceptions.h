#pragma once

#include <juce_core/juce_core.h>
#include <stdexcept>

/**
    The exceptions of the code that talks to outside services and libraries.

    A message is a list of translation keys joined by "*", so that a failure can
    be wrapped with context on its way up and still be shown in the interface
    language. what() returns the message as given. Making an exception writes its
    translated message to the log; copying one writes nothing.
*/
namespace myexceptions
{
    class myException : public std::runtime_error
    {
    public:
        explicit myException (const std::string& message);
        explicit myException (const juce::String& message) : myException (message.toStdString()) {}
        explicit myException (const char* message) : myException (std::string (message)) {}

        /** first + "*" + second; logs an error when either already holds "*". */
        static juce::String merge (const juce::String& first, const juce::String& second);

        /** The user text of a message: a blank and the translation of each piece. */
        static juce::String translateMessage (const juce::String& message);
    };

    /** Declares a member of the family that adds nothing but its type. */
#define MOSTREL_DECLARE_EXCEPTION(Name, Base)                                                                          \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };

    MOSTREL_DECLARE_EXCEPTION (curlException, myException)
    MOSTREL_DECLARE_EXCEPTION (openSSLException, myException)
    MOSTREL_DECLARE_EXCEPTION (xmlSecException, myException)

    /** Business-register failures also log a second line of their own. */
    class AjpesException : public myException
    {
    public:
        explicit AjpesException (const std::string& message);
        explicit AjpesException (const juce::String& message) : AjpesException (message.toStdString()) {}
        explicit AjpesException (const char* message) : AjpesException (std::string (message)) {}
    };

    /** Failures of the fiscal messages also log a second line of their own. */
    class FursException : public myException
    {
    public:
        explicit FursException (const std::string& message);
        explicit FursException (const juce::String& message) : FursException (message.toStdString()) {}
        explicit FursException (const char* message) : FursException (std::string (message)) {}
    };

    MOSTREL_DECLARE_EXCEPTION (InvoiceException, FursException)
    MOSTREL_DECLARE_EXCEPTION (BusinessPremiseException, FursException)
    MOSTREL_DECLARE_EXCEPTION (EchoException, FursException)
    /** Failures of the e-invoice also log a line of their own. */
    class ERacunException : public myException
    {
    public:
        explicit ERacunException (const std::string& message);
        explicit ERacunException (const juce::String& message) : ERacunException (message.toStdString()) {}
        explicit ERacunException (const char* message) : ERacunException (std::string (message)) {}
    };

    MOSTREL_DECLARE_EXCEPTION (ESlogException, ERacunException)
    MOSTREL_DECLARE_EXCEPTION (GlavaException, ESlogException)
    MOSTREL_DECLARE_EXCEPTION (IzdajateljException, ESlogException)

    /** Failures of the bank statement import also log a line of their own. */
    class BankaException : public myException
    {
    public:
        explicit BankaException (const std::string& message);
        explicit BankaException (const juce::String& message) : BankaException (message.toStdString()) {}
        explicit BankaException (const char* message) : BankaException (std::string (message)) {}
    };

#undef MOSTREL_DECLARE_EXCEPTION
} // namespace myexceptions
