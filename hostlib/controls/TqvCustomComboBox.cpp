#include "TqvCustomComboBox.h"

#include <QLineEdit>

TqvCustomComboBox::TqvCustomComboBox(QObject* AOwner)
    : TCustomComboBox(AOwner) {}

void TqvCustomComboBox::SetValue(const QString& AValue) {
    const bool changed = AValue != value_;
    value_ = AValue;
    showing_ = true;
    SetText(ValueToText(AValue));
    showing_ = false;
    if (changed)
        TCustomComboBox::Change();
}

void TqvCustomComboBox::Change() {
    if (!showing_ && HasEditPart())
        value_ = TextToValue(Text());
    TCustomComboBox::Change();
}

void TqvCustomComboBox::SetReadOnly(bool Value) {
    readOnly_ = Value;
    if (EditHandle())
        EditHandle()->setReadOnly(Value);
}

void TqvCustomComboBox::EditPartCreated(QLineEdit* Edit) { Edit->setReadOnly(readOnly_); }

void TqvCustomComboBox::showPopup() {
    if (!readOnly_)
        TCustomComboBox::showPopup();
}
