#pragma once

#include "rxlib/ComboEdit.h"

// The host's edit with a button (a picker beside a text): the edit-with-button of the form
// library under the host's name, so that forms and the base dialog's services tell it apart.
class TqvEditButton : public TComboEdit {
    Q_OBJECT

public:
    explicit TqvEditButton(QObject* AOwner = nullptr)
        : TComboEdit(AOwner) {}
};
