#pragma once

class QWidget;

// Skins a dialog with the host's "SkinDialogForm" of qvSkin (called with the form and 0), when
// that routine exists and the shared appearance block is mapped; otherwise the dialog keeps its
// own appearance, without a message.
//
// The routine's form: extern "C" void SkinDialogForm(QWidget* form, int reserved).
void ApplyDialogSkin(QWidget* form);
