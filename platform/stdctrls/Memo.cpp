/*
 * Builds the plain-text memo on the shared text-edit base, passing ssNone as its scroll style.
 */
#include "stdctrls/Memo.h"

TMemo::TMemo(QObject* AOwner)
    : TTextEditControl(AOwner, ssNone) {}
