#pragma once

#include <QStringView>
#include <QVariant>
#include <cstddef>

// A hash that agrees with the platform's value equality VarEquals: values VarEquals calls equal
// hash alike (numbers by value across types, a numeric text as its number, dates by instant,
// arrays element by element), so lists and indexes of variants find values in O(1).
std::size_t VarValueHash(const QVariant& value);
// VarValueHash of a text variant, without making one (record-set cells hash from their views).
std::size_t VarTextHash(QStringView text);
