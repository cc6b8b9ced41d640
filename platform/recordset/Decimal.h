#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace data {

// An exact decimal number: an unscaled integer and the count of fraction digits. Values read from
// text keep every digit (up to 38) and never pass through a double.
class Decimal {
public:
    __extension__ typedef __int128 Unscaled;

    Decimal() = default;
    // unscaled / 10^scale; a scale outside 0..38 is brought into it (rounding when digits drop);
    // std::overflow_error when a negative scale makes the value longer than 38 digits.
    Decimal(Unscaled unscaled, int scale)
        : m_unscaled(unscaled)
        , m_scale(scale) {
        if (scale < 0 || scale > 38)
            normalize();
    }
    static Decimal fromInt(std::int64_t value) { return Decimal(value, 0); }

    // "1234.56", "-1.23", ".00", "+5", "1e3" is refused; nullopt for text that is no decimal.
    static std::optional<Decimal> parse(QStringView text);
    // Nearest decimal with the given number of fraction digits.
    static Decimal fromDouble(double value, int scale);

    Unscaled unscaled() const { return m_unscaled; }
    int scale() const { return m_scale; }

    // Plain decimal text without exponent or trailing fraction zeros: 1234.56, -1.23, 0.
    QString toString() const;
    // Text with exactly `scale` fraction digits (what ADO writes for a numeric column).
    QString toFixed(int scale) const;
    double toDouble() const;
    Decimal rescaled(int scale) const; // rounds half away from zero when digits are dropped

    std::strong_ordering operator<=>(const Decimal& other) const; // by value: 1.50 == 1.5
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    void normalize();

    Unscaled m_unscaled = 0;
    int m_scale = 0;
};

} // namespace data

Q_DECLARE_METATYPE(data::Decimal)
