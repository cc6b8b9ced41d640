/*
 * Builds, classifies, prints and compares QVariant values by their stored metatype, so a numeric
 * text counts as text until VarEquals weighs it against a number. VarNumberType is the shared
 * classifier: VarIsNumeric, exactText and numbersEqual branch on its answer. VarEquals settles
 * null, unassigned and array operands first, then sends numbers to numbersEqual, which compares
 * canonical decimal texts or, once a float or double takes part, doubles. VarToStr and VarEquals
 * call themselves for array elements, so arrays may be nested. The one state kept between calls is
 * the decimal metatype cached in isExactDecimal.
 */
#include "base/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <optional>

namespace {

// The exact decimal type of the data layer lives above this library; it is known by its name and
// converts to its canonical text (no trailing fraction zeros) and to double through QMetaType.
bool isExactDecimal(const QVariant& value) {
    static QMetaType decimalType;
    if (!decimalType.isValid()) // known only once the data layer has registered it
        decimalType = QMetaType::fromName("data::Decimal");
    return decimalType.isValid() && value.metaType() == decimalType;
}

// "-001.2300" -> "-1.23", "0.0" -> "0"; nullopt when the text is no plain decimal number.
std::optional<QString> canonicalDecimal(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Only the first point splits the text; a second one stays in the fraction and fails the digit
    // check, so "1.2.3" gives nullopt.
    const qsizetype point = text.indexOf(u'.');
    QStringView whole = point < 0 ? text : text.left(point);
    QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Rejects "", "-" and "."; one empty side is allowed, so ".5" becomes "0.5" and "5." becomes
    // "5".
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // isDigit also accepts digits of other scripts; the comparison with '9' leaves only 0 to 9.
    for (const QStringView part : {whole, fraction})
        for (const QChar c : part)
            if (!c.isDigit() || c.unicode() > u'9')
                return std::nullopt;
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    // Zero returns before the sign is added, so "-0.00" and "0" share one text and compare equal.
    if (whole.isEmpty() && fraction.isEmpty())
        return QStringLiteral("0");
    QString result = negative ? QStringLiteral("-") : QString();
    result += whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction.toString();
    return result;
}

// Gives equal values equal strings whatever their type: 7, "007" and "7.0" become "7". Floats and
// non-numeric types other than text give nullopt.
std::optional<QString> exactText(const QVariant& value) {
    switch (VarNumberType(value)) {
    case TVarNumber::Integer:
        return QString::number(value.toLongLong());
    // Kept apart from the signed case because values above the signed 64-bit maximum would not
    // survive toLongLong.
    case TVarNumber::Unsigned:
        return QString::number(value.toULongLong());
    case TVarNumber::Decimal:
        return canonicalDecimal(value.toString());
    default:
        return value.metaType().id() == QMetaType::QString ? canonicalDecimal(value.toString())
                                                           : std::nullopt;
    }
}

// Unlike canonicalDecimal, this accepts an exponent in a text: "1e3" equals the double 1000.0 but
// not the integer 1000.
std::optional<double> approximate(const QVariant& value) {
    bool ok = false;
    const double number = value.metaType().id() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// One float or double operand moves both sides to double, where large integers are rounded:
// 9007199254740993 equals 9007199254740992.0. Between two integers the digits are compared and
// these values differ. A side that does not read as a number makes the result false.
bool numbersEqual(const QVariant& a, const QVariant& b) {
    if (VarNumberType(a) == TVarNumber::Float || VarNumberType(b) == TVarNumber::Float) {
        const auto x = approximate(a);
        const auto y = approximate(b);
        return x && y && *x == *y;
    }
    const auto x = exactText(a);
    const auto y = exactText(b);
    return x && y && *x == *y;
}

bool isDateLike(int type) {
    return type == QMetaType::QDate || type == QMetaType::QDateTime;
}

// A plain date becomes local midnight, so it equals a date-time of the same day at 00:00:00 local
// time.
QDateTime asDateTime(const QVariant& value) {
    return value.metaType().id() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                     : value.toDateTime();
}

} // namespace

QVariant Null() {
    return QVariant::fromValue(nullptr);
}

QVariant Unassigned() {
    return QVariant();
}

bool VarIsNull(const QVariant& value) {
    return value.metaType().id() == QMetaType::Nullptr;
}

bool VarIsEmpty(const QVariant& value) {
    return !value.isValid();
}

bool VarIsClear(const QVariant& value) {
    return VarIsNull(value) || VarIsEmpty(value);
}

// Booleans map to None, which is why VarEquals finds true and 1 different.
TVarNumber VarNumberType(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        return TVarNumber::Integer;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        return TVarNumber::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return TVarNumber::Float;
    default:
        return isExactDecimal(value) ? TVarNumber::Decimal : TVarNumber::None;
    }
}

bool VarIsNumeric(const QVariant& value) {
    return VarNumberType(value) != TVarNumber::None;
}

bool VarIsArray(const QVariant& value) {
    return value.metaType().id() == QMetaType::QVariantList;
}

QString VarToStr(const QVariant& value) {
    if (VarIsClear(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // A float is widened to double first, so 0.1f prints as "0.100000001490116" while the
        // double 0.1 prints as "0.1".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(u"yyyy-MM-dd");
    case QMetaType::QTime:
        return value.toTime().toString(u"hh:mm:ss");
    case QMetaType::QDateTime: {
        // Milliseconds are not printed, but they count in the midnight test: half a second past
        // midnight still shows " 00:00:00".
        const QDateTime stamp = value.toDateTime();
        return stamp.time() == QTime(0, 0) ? stamp.date().toString(u"yyyy-MM-dd")
                                           : stamp.toString(u"yyyy-MM-dd hh:mm:ss");
    }
    case QMetaType::QVariantList: {
        QStringList parts;
        // Null elements leave an empty slot and nested arrays are flattened: [1, Null, [2, 3]]
        // gives "1,,2,3".
        for (const QVariant& element : value.toList())
            parts << VarToStr(element);
        return parts.join(QLatin1Char(','));
    }
    default:
        return value.toString();
    }
}

QVariant VarArrayOf(const QVariantList& values) {
    return QVariant(values);
}

QVariant VarArrayCreate(int low, int high) {
    Q_ASSERT(low == 0);
    QVariantList values;
    // The high bound is inclusive: 0..2 makes three elements, and a high of -1 makes an empty
    // array.
    for (int i = low; i <= high; ++i)
        values.append(QVariant());
    return QVariant(values);
}

int VarArrayHighBound(const QVariant& value) {
    return VarIsArray(value) ? int(value.toList().size()) - 1 : -1;
}

// Equality is not transitive: the texts "1.0" and "1" both equal the number 1 but differ from each
// other, so do not group or index values by it.
bool VarEquals(const QVariant& a, const QVariant& b) {
    if (VarIsNull(a) || VarIsNull(b))
        return VarIsNull(a) && VarIsNull(b);
    if (VarIsEmpty(a) || VarIsEmpty(b))
        return VarIsEmpty(a) && VarIsEmpty(b);
    if (VarIsArray(a) || VarIsArray(b)) {
        if (!VarIsArray(a) || !VarIsArray(b))
            return false;
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i)
            if (!VarEquals(left[i], right[i]))
                return false;
        return true;
    }
    const int typeA = a.metaType().id();
    const int typeB = b.metaType().id();
    if (VarIsNumeric(a) || VarIsNumeric(b)) {
        // Next to a number only another number or a text is acceptable; a boolean or a date gives
        // false without a conversion being tried.
        const bool comparable = (VarIsNumeric(a) || typeA == QMetaType::QString) &&
                                (VarIsNumeric(b) || typeB == QMetaType::QString);
        return comparable && numbersEqual(a, b);
    }
    if (isDateLike(typeA) && isDateLike(typeB))
        return asDateTime(a) == asDateTime(b);
    if (typeA == QMetaType::QString && typeB == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}
