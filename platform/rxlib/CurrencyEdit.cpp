/*
 * Edits a number that is held twice, as a double and as an exact decimal, next to the last text
 * that was accepted. Setting a value limits it, updates both forms and then writes the text;
 * typing goes the other way, from the text through Acceptable() and Parse() to both forms. The
 * focus decides which text is shown, the editing form or the display form. Texts written by the
 * control must not be parsed back, which m_showing and blocked signals prevent.
 */
#include "rxlib/CurrencyEdit.h"

#include "format/FormatFloat.h"
#include "format/FormatSettings.h"
#include "vcl/SafeCall.h"

#include <QFocusEvent>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Characters of a display pattern that are not digits, separators or section marks: they stand
// in the formatted text as they are ('%' of ",0.000000%######", quoted text).
QString PatternLiterals(const QString& pattern) {
    static const QString syntax = QStringLiteral("0#.,;Ee+-");
    QString literals;
    QChar quote;
    for (const QChar c : pattern) {
        // Between quotes every character is a literal, even those of `syntax`, until the same kind
        // of quote returns: ,0.00" kg" yields the blank, 'k' and 'g'.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (!literals.contains(c))
                literals += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (!syntax.contains(c) && !literals.contains(c)) {
            literals += c;
        }
    }
    return literals;
}

// The shortest decimal that reads back as the double (1E19 as 10000000000000000000).
data::Decimal ShortestDecimal(double value) {
    // Fixed notation of the largest doubles takes 309 digits and that of the smallest some 330
    // characters, so the buffer holds any finite value.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (written.ec == std::errc())
        if (auto decimal = data::Decimal::parse(QString::fromLatin1(buffer, written.ptr - buffer)))
            return *decimal;
    return data::Decimal::fromDouble(value, 18); // beyond 38 digits
}

} // namespace

TCurrencyEdit::TCurrencyEdit(QObject* AOwner)
    : QLineEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { SafeCall(this, [&] { TextChanged(text); }); });
    // Goes through ShowText(), which blocks signals, so building the control does not count as a
    // change.
    ShowText(DisplayText());
}

void TCurrencyEdit::SetValue(double AValue) {
    m_value = Clamped(AValue);
    // Made from the limited value, so that both forms agree, and from its shortest text: 0.1
    // becomes exactly 0.1, not the long binary expansion.
    m_decimal = ShortestDecimal(m_value);
    ShowValue();
}

void TCurrencyEdit::SetDecimalValue(const data::Decimal& AValue) {
    m_decimal = AValue;
    if (HasLimits()) {
        // The limits are turned into decimals, not the value into a double, so a value within them
        // keeps all its digits. min and max make the order of the two limits irrelevant.
        const data::Decimal low = ShortestDecimal(std::min(m_minValue, m_maxValue));
        const data::Decimal high = ShortestDecimal(std::max(m_minValue, m_maxValue));
        m_decimal = AValue < low ? low : AValue > high ? high : AValue;
    }
    m_value = m_decimal.toDouble();
    ShowValue();
}

void TCurrencyEdit::ShowValue() {
    // The text may be rounded and carry separators or literals. While the flag is set,
    // TextChanged() takes it as it is and leaves the value alone, yet still runs OnChange.
    // QLineEdit reports no change if the text stays the same.
    m_showing = true;
    setText(hasFocus() ? EditText() : DisplayText());
    m_showing = false;
}

int TCurrencyEdit::AsInteger() const {
    // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(std::trunc(m_value));
}

// The plain form: no group separators, the decimals that are there up to DecimalPlaces.
QString TCurrencyEdit::PlainText() const {
    // Two decimal places give the pattern "0.##", none gives "0".
    const QString pattern =
        m_decimalPlaces > 0 ? QStringLiteral("0.") + QString(m_decimalPlaces, u'#') : QStringLiteral("0");
    return FormatFloat(pattern, m_decimal);
}

QString TCurrencyEdit::DisplayText() const {
    return m_displayFormat.isEmpty() ? PlainText() : FormatFloat(m_displayFormat, m_decimal);
}

QString TCurrencyEdit::EditText() const {
    return m_formatOnEditing ? DisplayText() : PlainText();
}

// While the operator types, the text stays as typed; the new form shows on leaving.
void TCurrencyEdit::SetDisplayFormat(const QString& Value) {
    m_displayFormat = Value;
    if (!hasFocus())
        Reformat();
}

void TCurrencyEdit::SetDecimalPlaces(int Value) {
    m_decimalPlaces = std::clamp(Value, 0, 18);
    if (!hasFocus())
        Reformat();
}

void TCurrencyEdit::SetFormatOnEditing(bool Value) {
    m_formatOnEditing = Value;
    if (!hasFocus())
        Reformat();
}

TAlignment TCurrencyEdit::Alignment() const {
    if (alignment() & Qt::AlignRight)
        return taRightJustify;
    if (alignment() & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

void TCurrencyEdit::SetAlignment(TAlignment Value) {
    const Qt::Alignment horizontal = Value == taRightJustify ? Qt::AlignRight
                                     : Value == taCenter     ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}

bool TCurrencyEdit::NegativeAllowed() const {
    return !HasLimits() || m_minValue < 0;
}

double TCurrencyEdit::Clamped(double value) const {
    if (!HasLimits())
        return value;
    return std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
}

// The number in the text: group separators and, with FormatOnEditing, the pattern's literals
// are left out.
std::optional<QString> TCurrencyEdit::NumberText(const QString& text) const {
    const TFormatSettings& settings = FormatSettings();
    const QString literals = m_formatOnEditing ? PatternLiterals(m_displayFormat) : QString();
    QString number;
    // Brings the text into the form the parsers want, with '.' as the decimal point. Given ',' as
    // the thousand separator, "1,234.50" becomes "1234.50" with FormatOnEditing and is refused
    // without it.
    for (const QChar c : text) {
        if (c.isDigit() || c == u'-')
            number += c;
        else if (c == settings.DecimalSeparator)
            number += u'.';
        else if (m_formatOnEditing && (c == settings.ThousandSeparator || literals.contains(c)))
            continue;
        else
            return std::nullopt;
    }
    // A lone minus is the start of a negative number. It counts as empty, that is as zero, because
    // refusing it would make it impossible to type the sign first.
    return number == u"-" ? QString() : number;
}

// NaN for a text that is no number.
double TCurrencyEdit::Parse(const QString& text) const {
    const std::optional<QString> number = NumberText(text);
    if (!number)
        return std::nan("");
    if (number->isEmpty())
        return 0;
    bool ok = false;
    // The C locale fits because NumberText() has already replaced the local decimal separator.
    const double value = QLocale::c().toDouble(*number, &ok);
    return ok ? value : std::nan("");
}

bool TCurrencyEdit::Acceptable(const QString& text) const {
    // A text beyond the limit is still taken if it is no longer than the one before, so an
    // overlong value set by the program can be shortened: with a limit of 5, going from 8
    // characters to 7 is allowed.
    if (m_maxLength > 0 && text.size() > m_maxLength && text.size() > m_accepted.size())
        return false;
    if (std::isnan(Parse(text)))
        return false;
    const QChar separator = FormatSettings().DecimalSeparator;
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0 && (!NegativeAllowed() || text.indexOf(u'-', minus + 1) >= 0))
        return false;
    // The sign stands before every digit.
    for (qsizetype i = 0; i < minus; ++i)
        if (text[i].isDigit())
            return false;
    const qsizetype point = text.indexOf(separator);
    if (point < 0)
        return true;
    if (m_decimalPlaces == 0 || text.indexOf(separator, point + 1) >= 0)
        return false;
    // Counts digits alone, so literals behind the number take up no decimal place. With two places
    // "1.25" passes and "1.255" does not.
    const auto decimals =
        std::count_if(text.begin() + point + 1, text.end(), [](QChar c) { return c.isDigit(); });
    return decimals <= m_decimalPlaces;
}

void TCurrencyEdit::TextChanged(const QString& text) {
    if (m_showing) {
        m_accepted = text;
        if (OnChange)
            OnChange(this);
        return;
    }
    // Typing 'x' after "12" gives "12x" with the caret at 3; less the one character gained, it
    // returns to 2.
    if (!Acceptable(text)) {
        // Put back what was there; the caret stays where the refused input began.
        const int caret = std::max(0, cursorPosition() - static_cast<int>(text.size() - m_accepted.size()));
        // Without the blocker, setText() would call this method again from within itself.
        const QSignalBlocker blocker(this);
        setText(m_accepted);
        setCursorPosition(std::min(caret, static_cast<int>(m_accepted.size())));
        return;
    }
    m_accepted = text;
    m_value = Parse(text);
    const QString number = NumberText(text).value_or(QString());
    // The decimal is read from the typed digits, not from the double, so it stays exact; the
    // double serves if the text does not parse as a decimal.
    m_decimal =
        number.isEmpty() ? data::Decimal() : data::Decimal::parse(number).value_or(ShortestDecimal(m_value));
    if (OnChange)
        OnChange(this);
}

void TCurrencyEdit::ShowText(const QString& text) {
    const QSignalBlocker blocker(this);
    setText(text);
    // With signals blocked TextChanged() does not run, so the accepted text has to be kept up to
    // date here.
    m_accepted = text;
}

void TCurrencyEdit::Reformat() {
    ShowText(hasFocus() ? EditText() : DisplayText());
}

void TCurrencyEdit::focusInEvent(QFocusEvent* event) {
    // Comes before the base class, which selects the whole text when the focus arrives by Tab; a
    // setText() afterwards would drop that selection.
    Reformat();
    QLineEdit::focusInEvent(event);
}

void TCurrencyEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The limits are applied on leaving and not while typing, since with 10 to 99 the "5" on the
    // way to "50" would already be out of range.
    const double clamped = Clamped(m_value);
    // Calling SetValue() without need would rebuild the decimal from the double and could lose
    // digits that were typed.
    if (clamped != m_value)
        SafeCall(this, [&] { SetValue(clamped); });
    // The focus is gone by now, so this shows the display form, and without running OnChange.
    Reformat();
}
