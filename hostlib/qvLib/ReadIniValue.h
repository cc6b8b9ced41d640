#pragma once

#include <QString>

// Reads the integer of `key` in `section` of an ini file, as the platform's profile reader does:
// section and key names ignore case, blanks around them and around the value are dropped, lines
// starting with ";" or "#" are comments, and the value's leading integer counts ("3 ; days").
// Fills `value` and returns true only when the key is present with an integer; otherwise
// `value` keeps what it held (a missing file, section or key, or a value that is no number).
bool ReadIniValue(const QString& fileName, const QString& section, const QString& key, int& value);
