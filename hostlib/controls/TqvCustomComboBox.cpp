/*
 * Keeps a value text beside the shown text: SetValue maps value to display, Change maps typing
 * back to value.
 */
#include "controls/TqvCustomComboBox.h"

#include <QLineEdit>

TqvCustomComboBox::TqvCustomComboBox(QObject* AOwner)
    : TCustomComboBox(AOwner) {}

void TqvCustomComboBox::SetValue(const QString& AValue) {
    const bool changed = AValue != m_value;
    m_value = AValue;
    // While this flag is set, a Change raised by SetText leaves m_value alone, so the display text
    // is not mapped back over it.
    m_showing = true;
    SetText(ValueToText(AValue));
    m_showing = false;
    if (changed)
        TCustomComboBox::Change();
}

void TqvCustomComboBox::Change() {
    if (!m_showing && HasEditPart())
        m_value = TextToValue(Text());
    TCustomComboBox::Change();
}

void TqvCustomComboBox::SetReadOnly(bool Value) {
    m_readOnly = Value;
    if (EditHandle())
        EditHandle()->setReadOnly(Value);
}

void TqvCustomComboBox::EditPartCreated(QLineEdit* Edit) {
    Edit->setReadOnly(m_readOnly);
}

void TqvCustomComboBox::showPopup() {
    if (!m_readOnly)
        TCustomComboBox::showPopup();
}
