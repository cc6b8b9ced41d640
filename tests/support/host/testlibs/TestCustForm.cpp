// Test build of the host's library of custom windows: CustEntryFunc answers as the test's
// installed handler says (TestAccountPicker scripts "Select_KM"); without one every call fails
// with a reason, so that an unscripted picker shows in the test as a message box.
#include "support/host/testlibs/CustEntryHandler.h"

namespace {

ICustEntryHandler* installed = nullptr;

} // namespace

extern "C" ICustEntryHandler* InstallCustEntryHandler(ICustEntryHandler* handler) {
    ICustEntryHandler* previous = installed;
    installed = handler;
    return previous;
}

extern "C" int CustEntryFunc(const QString& function, const QString& param, QVariant& output,
                             QString& errorText) {
    output.clear();
    errorText.clear();
    if (!installed) {
        errorText = QStringLiteral("测试没有为“%1”安排回答").arg(function);
        return -1;
    }
    return installed->CustEntry(function, param, output, errorText);
}
