#pragma once

#include "recordset/Decimal.h"
#include "vcl/WinControl.h"

#include <QLineEdit>
#include <optional>

// A numeric edit. Without the focus it shows Value in DisplayFormat (the FormatFloat language,
// e.g. ",0.00;-,0.00"); while focused it shows the plain number to edit ("1234.5"), or, with
// FormatOnEditing, keeps the formatted text and reads the number from it.
//
// Typing is limited to what makes a number: digits, one decimal separator with at most
// DecimalPlaces digits after it, a leading minus sign when negatives are allowed (MinValue below
// 0, or no limits), group separators and the literal characters of DisplayFormat; MaxLength
// limits what the operator types (0: no limit), never the text the program shows. Anything else
// typed or pasted is refused and the text stays as it was.
//
// DecimalValue is the same number as an exact decimal: what was typed, digit for digit, or what was
// set (a double by its shortest round-trip text); the display and edit texts are written from it.
//
// Value follows the text as it is edited; leaving the field, or setting Value, brings it into
// MinValue..MaxValue when the two differ (equal limits: no limits). OnChange runs whenever the
// text changes by typing or by the program, but not when the field only changes between its
// display and edit forms on entering and leaving.
class TCurrencyEdit : public QLineEdit, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Text READ Text)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool FormatOnEditing READ FormatOnEditing WRITE SetFormatOnEditing)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE SetAlignment)

public:
    explicit TCurrencyEdit(QObject* AOwner = nullptr);

    double Value() const { return m_value; }
    void SetValue(double AValue);
    int AsInteger() const;
    data::Decimal DecimalValue() const { return m_decimal; }
    // Sets the exact number; one outside MinValue..MaxValue becomes the nearer limit.
    void SetDecimalValue(const data::Decimal& AValue);
    QString Text() const { return text(); }
    // Value in DisplayFormat, as shown without the focus.
    QString DisplayText() const;

    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& Value);
    int DecimalPlaces() const { return m_decimalPlaces; }
    void SetDecimalPlaces(int Value);
    double MinValue() const { return m_minValue; }
    void SetMinValue(double Value) { m_minValue = Value; }
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double Value) { m_maxValue = Value; }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int Value) { m_maxLength = qMax(0, Value); }
    bool FormatOnEditing() const { return m_formatOnEditing; }
    void SetFormatOnEditing(bool Value);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);

    // Selects the whole text, as the platform does on entering with the keyboard.
    void SelectAll() { selectAll(); }
    void Clear() { SetValue(0); }

    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged(const QString& text);
    bool Acceptable(const QString& text) const;
    bool NegativeAllowed() const;
    bool HasLimits() const { return m_minValue != m_maxValue; }
    double Clamped(double value) const;
    double Parse(const QString& text) const;
    // The number in the text as plain decimal text ("-12.5"), empty for "" and "-"; nullopt for a
    // text that is no number.
    std::optional<QString> NumberText(const QString& text) const;
    void ShowValue();
    QString PlainText() const;
    QString EditText() const;
    // Shows the text without treating it as an edit: no check, no new Value, no OnChange.
    void ShowText(const QString& text);
    void Reformat();

    double m_value = 0;
    data::Decimal m_decimal;
    QString m_displayFormat = QStringLiteral(",0.00;-,0.00");
    int m_decimalPlaces = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    int m_maxLength = 0;
    bool m_formatOnEditing = false;
    bool m_showing = false;
    QString m_accepted;
};
