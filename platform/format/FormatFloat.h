#pragma once

#include "recordset/Decimal.h"

#include <QString>
#include <QStringView>
#include <vector>

// Numeric display patterns of the platform (the language of FormatFloat and of numeric fields'
// DisplayFormat):
//   ';'       separates the sections for positive, negative and zero values ("#,##0.00;(#,##0.00);-").
//             A missing or empty negative section uses the positive one with a leading '-'; a missing
//             or empty zero section uses the positive one. A value that rounds to zero counts as zero
//             (never shown with the negative section or a minus sign).
//   '0'       a digit, always shown;  '#'  a digit, shown only when significant.
//   '.'       the decimal separator (the first one counts); ','  anywhere: group thousands.
//   'E+' 'E-' scientific notation ('e' too); the '0's after it give the least exponent digits (up to 4);
//             'E+' always writes the sign, 'E-' only a minus.
//   '...' "..." literal text; any other character is copied as it stands (so '%' is plain text).
// Values are rounded half away from zero on their decimal digits: doubles by their shortest
// round-trip text (2.675 shows as 2.68 with "0.00"), exact decimals digit by digit, never through a
// double. An empty pattern gives the general form (FloatToStr; exact decimals in full).
// A pattern is scanned once; Format may then run for every cell of a column.
class TFloatFormat {
public:
    explicit TFloatFormat(QStringView pattern = {});
    ~TFloatFormat();
    TFloatFormat(const TFloatFormat&);
    TFloatFormat& operator=(const TFloatFormat&);

    QString Format(double value) const;
    QString Format(const data::Decimal& value) const;
    bool IsEmpty() const { return m_sections.empty(); }

private:
    struct Section;
    struct Digits;
    QString formatDigits(Digits digits) const;
    static QString general(Digits digits);

    std::vector<Section> m_sections; // 1 to 3; none for the general form
};

QString FormatFloat(QStringView pattern, double value);
QString FormatFloat(QStringView pattern, const data::Decimal& value);
// General form: up to 15 significant digits, trailing zeros dropped, scientific ("1.5E-7", "1E20")
// when the value is below 0.00001 or has more than 15 integer digits.
QString FloatToStr(double value);
