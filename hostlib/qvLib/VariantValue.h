#pragma once

#include <QStringView>
#include <QVariant>

#include <cstddef>

// Value equality of variants, the comparison node identities and record keys use, with a hash
// that agrees with it (equal values hash alike), so lists and indexes find values in O(1).
//
// - Numbers compare by value whatever their type: 1, 1.0 and the decimal 1.00 are equal.
//   Integers and exact decimals compare exactly; when one side is a floating number both are
//   compared as doubles.
// - A text that is a plain decimal number ("12", "-1.5") equals that number; texts compare with
//   texts exactly (case counts).
// - Dates, times and date-times compare by their day and time of day (a date is its midnight).
// - Arrays (QVariantList) compare element by element and must have the same length.
// - Null equals Null, unassigned equals unassigned; neither equals anything else.
// - Booleans equal booleans only; other types compare as QVariant does.
bool VarSameValue(const QVariant& a, const QVariant& b);
std::size_t VarValueHash(const QVariant& value);
// VarValueHash of a text variant, without making one (record-set cells are hashed from their views).
std::size_t VarTextHash(QStringView text);
