#include "Edit.h"

#include "SafeCall.h"

namespace {

// QLineEdit's own default limit, which stands for "no limit".
constexpr int kUnlimited = 32767;

} // namespace

TEdit::TEdit(QObject* AOwner)
    : QLineEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            SafeCall(this, [this] { OnChange(this); });
    });
}

int TEdit::MaxLength() const { return maxLength() >= kUnlimited ? 0 : maxLength(); }
void TEdit::SetMaxLength(int Value) { setMaxLength(Value <= 0 ? kUnlimited : Value); }
