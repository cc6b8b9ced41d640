#pragma once

#include "stdctrls/ComboBox.h"

// The host's base of combo boxes that stand for a value text of their own (the fund-account
// combo keeps the selected fund numbers, "1,3", and shows their names). Value() is that text;
// the control shows ValueToText(Value) in its edit part. Typing sets the value to
// TextToValue(text). Descendants give the two mappings and their own drop-down (DropDown).
// SetValue raises OnChange when the value changes; ReadOnly refuses typing and the drop-down.
class TqvCustomComboBox : public TCustomComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Value READ Value WRITE SetValue)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TqvCustomComboBox(QObject* AOwner = nullptr);

    QString Value() const { return m_value; }
    void SetValue(const QString& AValue);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);

    void showPopup() override;

protected:
    // The text shown for a value, and the value of a typed text; both the text itself here.
    virtual QString ValueToText(const QString& AValue) const { return AValue; }
    virtual QString TextToValue(const QString& AText) const { return AText; }
    void Change() override;
    void EditPartCreated(QLineEdit* Edit) override;

private:
    QString m_value;
    bool m_readOnly = false;
    bool m_showing = false;
};
