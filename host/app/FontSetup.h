#pragma once

#include <QString>

namespace host {

// Maps the fonts the module's windows ask for ("宋体" and its other names) to the CJK font that
// setup installs, and makes that font the application's, so Chinese text renders whole in every
// window. Returns the family used; empty when no CJK font is installed (Qt's fallback then).
QString installFontSubstitutes();

} // namespace host
