#pragma once

#include "stdctrls/DateTimePicker.h"

#include <QVariant>

// The host's date picker: a date picker whose value may be Null. Value() is Null while the
// check box is shown and clear, or after Null was set on a picker without a check box (its field
// is then blank until a date is set); otherwise the date (QDate), or the time of day (QTime) for
// dtkTime. SetValue takes Null or an empty variant (no date), a QDate, QDateTime or QTime, or a
// text in the host's date forms ("2024-03-09", "20240309"); a date ticks the box.
class TqvfDateTimePicker : public TDateTimePicker {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ Value WRITE SetValue)

public:
    explicit TqvfDateTimePicker(QObject* AOwner = nullptr);

    QVariant Value() const;
    void SetValue(const QVariant& AValue);
    bool IsNull() const;

private:
    void SetNullShown(bool Value);

    bool m_nullShown = false;
    QString m_formatBeforeNull;
};
