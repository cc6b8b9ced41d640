/*
 * Puts the platform's edit interface on QLineEdit: text changes, typed or made by code, reach
 * OnChange, and length limits are translated both ways.
 */
#include "vcl/Edit.h"

#include "vcl/SafeCall.h"

namespace {

// QLineEdit's own default limit, which stands for "no limit".
constexpr int kUnlimited = 32767;

} // namespace

TEdit::TEdit(QObject* AOwner)
    : QLineEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow) {
    connect(this, &QLineEdit::textChanged, this, [this] { SafeNotify(this, OnChange); });
}

int TEdit::MaxLength() const {
    return LineEditMaxLength(this);
}
void TEdit::SetMaxLength(int Value) {
    SetLineEditMaxLength(this, Value);
}

int LineEditMaxLength(const QLineEdit* Edit) {
    // A limit of 0 or less is stored as 32767 and reads back as 0.
    return Edit->maxLength() >= kUnlimited ? 0 : Edit->maxLength();
}
void SetLineEditMaxLength(QLineEdit* Edit, int Value) {
    Edit->setMaxLength(Value <= 0 ? kUnlimited : Value);
}
