#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Small helpers of the host framework.

// `whenTrue` when the condition holds, else `whenFalse`.
template <class T> T IIF(bool condition, const T& whenTrue, const T& whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// The integer part of a real number (towards zero). A value that has no 64-bit integer part
// (not a number, infinite, out of range) raises std::range_error, as the platform's Trunc does.
std::int64_t Trunc(double value);

// The parts of `text` between the separators, empty parts kept ("a,,b" gives three parts); an
// empty text gives no parts.
QStringList StrToArray(const QString& text, const QString& separator);

// True for a decimal number: optional blanks, an optional sign, digits with at most one decimal
// point (".5" and "5." count), an optional exponent ("1e3").
bool isNumeric(const QString& text);
