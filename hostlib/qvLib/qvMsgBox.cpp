/*
 * Passes the message box on to the host services and returns their answer.
 */
#include "qvLib/qvMsgBox.h"

#include "services/HostServices.h"

int qvMsgBox(const QString& text, const QString& caption, int flags) {
    return HostServices().MessageBox(text, caption, flags);
}
