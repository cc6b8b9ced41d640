/*
 * Builds the formatted-text edit on the shared base, passing ssBoth as its scroll style.
 */
#include "stdctrls/RichEdit.h"

TRichEdit::TRichEdit(QObject* AOwner)
    : TTextEditControl(AOwner, ssBoth) {}
