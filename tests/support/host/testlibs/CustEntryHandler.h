#pragma once

#include <QString>
#include <QVariant>

// The test build of libCustForm.so hands every call of its CustEntryFunc to the handler a test
// installed through the library's InstallCustEntryHandler (TestAccountPicker does both).
class ICustEntryHandler {
public:
    virtual ~ICustEntryHandler() = default;
    virtual int CustEntry(const QString& function, const QString& param, QVariant& output,
                          QString& errorText) = 0;
};

// Installs a handler (nullptr: none) and returns the one installed before.
using InstallCustEntryHandlerProc = ICustEntryHandler* (*)(ICustEntryHandler* handler);
