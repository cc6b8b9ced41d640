// Test build of the host's common library: the dictionary and date routines are the real host's
// (they answer from the installed host services); the fund selection is the test host's scripted
// answer instead of a window.
#include "services/HostServices.h"

#include <QString>

extern "C" bool SelectFundForm(QString& selection, const QString& caption, int mode, const QString& bookType,
                               int first, int second, bool flag) {
    return HostServices().SelectFund(selection, caption, mode, bookType, first, second, flag);
}
