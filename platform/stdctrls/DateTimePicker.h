#pragma once

#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/WinControl.h"

#include <QDateTimeEdit>

class QCheckBox;

// A date (or time) field. Format is the picker's format ("yyyy-MM-dd", "HH:mm", quoted literals);
// the empty format is the system's short date (long date with DateFormat dfLong, long time for
// dtkTime), and a format that is only an opening quote ("'") shows nothing at all, which blanks
// the field while it keeps its date.
//
// (A format without any date or time part shows nothing, like the lone quote.)
//
// ShowCheckbox adds a check box at the left; Checked is its state (kept as set while no box is
// shown). A clear box greys the field and refuses edits; clicking the box or pressing Space
// toggles it. dmComboBox drops a calendar down; dmUpDown shows spin arrows.
//
// OnChange runs when the operator changes the date or the box, never when the program does;
// OnClick runs after a mouse click on the control, after any change the click made; OnDropDown and
// OnCloseUp when the calendar opens and closes.
class TDateTimePicker : public QDateTimeEdit, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QDate Date READ Date WRITE SetDate)
    Q_PROPERTY(QTime Time READ Time WRITE SetTime)
    Q_PROPERTY(QDateTime DateTime READ DateTime WRITE SetDateTime)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE SetShowCheckbox)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(StdCtrls::TDateTimeKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(StdCtrls::TDTDateMode DateMode READ DateMode WRITE SetDateMode)
    Q_PROPERTY(StdCtrls::TDTDateFormat DateFormat READ DateFormat WRITE SetDateFormat)

public:
    explicit TDateTimePicker(QObject* AOwner = nullptr);

    QDate Date() const { return dateTime().date(); }
    void SetDate(const QDate& Value);
    QTime Time() const { return dateTime().time(); }
    void SetTime(const QTime& Value);
    QDateTime DateTime() const { return dateTime(); }
    void SetDateTime(const QDateTime& Value);

    QString Format() const { return m_format; }
    void SetFormat(const QString& Value);
    bool ShowCheckbox() const { return m_showCheckbox; }
    void SetShowCheckbox(bool Value);
    bool Checked() const { return m_checked; }
    void SetChecked(bool Value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);
    TDateTimeKind Kind() const { return m_kind; }
    void SetKind(TDateTimeKind Value);
    TDTDateMode DateMode() const { return m_dateMode; }
    void SetDateMode(TDTDateMode Value);
    TDTDateFormat DateFormat() const { return m_dateFormat; }
    void SetDateFormat(TDTDateFormat Value);

    // The text the field shows (empty under the blank format).
    QString DisplayText() const;
    QCheckBox* CheckBox() const { return m_checkBox; }

    TNotifyEvent OnChange;
    // The calendar of dmComboBox opens and closes.
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void Change();

private:
    void CheckedByOperator(bool Value);
    void ApplyFormat();
    void ApplyEditable();
    void PlaceCheckBox();

    QCheckBox* m_checkBox;
    QString m_format;
    bool m_showCheckbox = false;
    bool m_checked = true;
    bool m_readOnly = false;
    bool m_programChange = false;
    bool m_blank = false;
    TDateTimeKind m_kind = dtkDate;
    TDTDateMode m_dateMode = dmComboBox;
    TDTDateFormat m_dateFormat = dfShort;
};

// A picker format for Qt: the system patterns (the FormatDateTime language of FormatSettings)
// for the empty format, the picker's own format otherwise.
QString PickerDisplayFormat(const QString& Format, TDateTimeKind Kind, TDTDateFormat DateFormat);
