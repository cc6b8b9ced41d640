/*
 * Lets a date picker hold Null in one of two ways: by a cleared check box, or by a blanking format
 * when no box is shown.
 */
#include "controls/TqvfDateTimePicker.h"

#include "base/Variants.h"
#include "qvLib/qvDates.h"

TqvfDateTimePicker::TqvfDateTimePicker(QObject* AOwner)
    : TDateTimePicker(AOwner) {}

bool TqvfDateTimePicker::IsNull() const {
    return m_nullShown || (ShowCheckbox() && !Checked());
}

QVariant TqvfDateTimePicker::Value() const {
    if (IsNull())
        return Null();
    return Kind() == dtkTime ? QVariant(Time()) : QVariant(Date());
}

void TqvfDateTimePicker::SetValue(const QVariant& AValue) {
    QDateTime value;
    if (AValue.metaType().id() == QMetaType::QDate)
        value = QDateTime(AValue.toDate(), QTime(0, 0));
    else if (AValue.metaType().id() == QMetaType::QTime)
        value = QDateTime(Date(), AValue.toTime());
    else if (AValue.metaType().id() == QMetaType::QDateTime)
        value = AValue.toDateTime();
    else if (!VarIsClear(AValue))
        value = qvStrToDateTime(AValue.toString());
    if (!value.isValid()) {
        if (ShowCheckbox())
            SetChecked(false);
        else
            SetNullShown(true);
        return;
    }
    // The saved format comes back before the new date is set, so the field is no longer blank.
    SetNullShown(false);
    SetDateTime(value);
    SetChecked(true);
}

// Without a check box a Null value blanks the field.
void TqvfDateTimePicker::SetNullShown(bool Value) {
    // Setting Null twice would otherwise save the blanking format as m_formatBeforeNull and lose
    // the real one.
    if (Value == m_nullShown)
        return;
    m_nullShown = Value;
    if (Value) {
        m_formatBeforeNull = Format();
        SetFormat(QStringLiteral("'"));
    } else {
        SetFormat(m_formatBeforeNull);
    }
}
