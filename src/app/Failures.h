#pragma once
// The kinds of failure that end in the fatal message box. Game code throws one of these where
// it cannot go on; the application's handler names the failure by its kind.

#include <stdexcept>

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

#define QG_FAILURE_KIND(Kind) \
    struct Kind : Failure { using Failure::Failure; }

QG_FAILURE_KIND(NilObjectException);
QG_FAILURE_KIND(FunctionNotFoundException);
QG_FAILURE_KIND(IllegalCastException);
QG_FAILURE_KIND(InvalidParentException);
QG_FAILURE_KIND(IOException);
QG_FAILURE_KIND(KeychainException);
QG_FAILURE_KIND(KeyNotFoundException);
QG_FAILURE_KIND(OLEException);
QG_FAILURE_KIND(OutOfBoundsException);
QG_FAILURE_KIND(OutOfMemoryException);
QG_FAILURE_KIND(RegExException);
QG_FAILURE_KIND(RegistryAccessErrorException);
QG_FAILURE_KIND(ShellNotRunningException);
QG_FAILURE_KIND(SOAPException);
QG_FAILURE_KIND(SpotlightException);
QG_FAILURE_KIND(StackOverflowException);
QG_FAILURE_KIND(ThreadAlreadyRunningException);
QG_FAILURE_KIND(TypeMismatchException);
QG_FAILURE_KIND(UnsupportedFormatException);
QG_FAILURE_KIND(XmlDomException);
QG_FAILURE_KIND(XmlException);
QG_FAILURE_KIND(XmlReaderException);

#undef QG_FAILURE_KIND
