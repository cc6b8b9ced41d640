#pragma once

#include <QtGlobal>

// The signed-in operator, as the host knows them.

// Rights of the operator on the window with this handle: bits 1 modify, 2 delete, 4 verify.
int GetFormGrantFunc(qintptr windowHandle);
// The operator's integer id.
int CurrentUserID();
