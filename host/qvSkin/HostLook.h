#pragma once

#include <QFont>
#include <QIcon>
#include <QPalette>

// The host's look, shared by its main window and every dialog it or a module shows.
namespace hostlook {

// The host's icon, drawn at every size a window asks for.
QIcon icon();
// `base` with the host's face, selection and text colours.
QPalette palette(const QPalette& base);
// The dialog font: "宋体" (mapped to the installed CJK font) at 12 pixels, as the module's
// dialogs are designed.
QFont dialogFont();
// Margins and spacing of a dialog laid out by Qt.
inline constexpr int kDialogMargin = 12;
inline constexpr int kDialogSpacing = 8;

} // namespace hostlook
