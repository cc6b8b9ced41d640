#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

// Variants as the platform's code uses them: Null is QVariant::fromValue(nullptr), unassigned is an
// invalid QVariant(), arrays are QVariantList (low bound 0).

QVariant Null();
QVariant Unassigned();

bool VarIsNull(const QVariant& value);
bool VarIsEmpty(const QVariant& value);
bool VarIsClear(const QVariant& value); // null or unassigned
bool VarIsArray(const QVariant& value);

// The kinds of number a variant may hold: integers of any width (char included), signed or
// unsigned, floats and doubles, and the data layer's exact decimals (data::Decimal).
enum class TVarNumber { None, Integer, Unsigned, Float, Decimal };
TVarNumber VarNumberType(const QVariant& value);
// The value is a number of one of these kinds (a numeric text is not).
bool VarIsNumeric(const QVariant& value);

// Text of a value: empty for Null and unassigned; booleans "True"/"False"; doubles with up to 15
// significant digits; dates "yyyy-mm-dd", date-times "yyyy-mm-dd hh:mm:ss" (no time when midnight);
// exact decimals as plain decimal text; arrays as their elements joined by ",".
QString VarToStr(const QVariant& value);

QVariant VarArrayOf(const QVariantList& values);
// An array with elements low..high, every one unassigned (low must be 0).
QVariant VarArrayCreate(int low, int high);
int VarArrayHighBound(const QVariant& value); // -1 for a non-array or empty array

// Value equality: Null equals Null, unassigned equals unassigned; numbers compare by value across
// integer, double and exact decimal types (exactly unless a double takes part); a text equals a
// number when it reads as that number; texts compare case-sensitively; dates by instant; arrays
// element by element.
bool VarEquals(const QVariant& a, const QVariant& b);
