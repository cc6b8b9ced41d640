#include "Operator.h"

#include "HostServices.h"

int GetFormGrantFunc(qintptr windowHandle) {
    return HostServices().FormGrant(windowHandle);
}

int CurrentUserID() {
    return HostServices().CurrentUserID();
}
