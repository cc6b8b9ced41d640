/*
 * Answers questions about the signed-in operator by asking the host services directly.
 */
#include "qvacLib/Operator.h"

#include "services/HostServices.h"

int GetFormGrantFunc(qintptr windowHandle) {
    return HostServices().FormGrant(windowHandle);
}

int CurrentUserID() {
    return HostServices().CurrentUserID();
}
