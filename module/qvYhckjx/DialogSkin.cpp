/*
 * Looks the skin routine up by name on every call and runs it only while the shared block is
 * mapped.
 */
#include "qvYhckjx/DialogSkin.h"

#include "qvYhckjx/GlobalMemory.h"
#include "qvacLib/GetLibProcAddress.h"

#include <QString>

void ApplyDialogSkin(QWidget* form) {
    using SkinDialogFormProc = void (*)(QWidget * form, int reserved);
    const auto skin =
        GetLibProc<SkinDialogFormProc>(QStringLiteral("qvSkin.dll"), QStringLiteral("SkinDialogForm"));
    if (skin && GlobalMemoryMapped())
        skin(form, 0);
}
