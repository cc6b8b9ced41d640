/*
 * Declares the enumerations in a namespace that carries Qt meta-object data, then brings the types
 * and their enumerators into the global scope. Code can thus write dtkDate unqualified, while
 * property declarations name the type as StdCtrls::TDateTimeKind. A further enumeration needs its
 * Q_ENUM_NS line and both using lines to behave like the rest.
 */
#pragma once

#include "vcl/VclTypes.h"

#include <QObject>

// Enumerations published by the standard controls, registered with the meta-object system so that
// properties reached by name carry their enumerator names.
namespace StdCtrls {
// Gives the namespace the meta-object that the Q_ENUM_NS lines register with, so they must stay in
// this namespace.
Q_NAMESPACE

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
// Enumerators of all these types share the global scope, so a name may not be used twice.
Q_ENUM_NS(TBevelShape)

enum TBevelStyle { bsLowered, bsRaised };
Q_ENUM_NS(TBevelStyle)

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
Q_ENUM_NS(TCheckBoxState)

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
Q_ENUM_NS(TComboBoxStyle)

enum TDateTimeKind { dtkDate, dtkTime };
Q_ENUM_NS(TDateTimeKind)

enum TDTDateMode { dmComboBox, dmUpDown };
Q_ENUM_NS(TDTDateMode)

enum TDTDateFormat { dfShort, dfLong };
Q_ENUM_NS(TDTDateFormat)

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
Q_ENUM_NS(TToolButtonStyle)

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
Q_ENUM_NS(TButtonLayout)

} // namespace StdCtrls

using StdCtrls::TBevelShape;
using StdCtrls::TBevelStyle;
using StdCtrls::TButtonLayout;
using StdCtrls::TCheckBoxState;
using StdCtrls::TComboBoxStyle;
using StdCtrls::TDateTimeKind;
using StdCtrls::TDTDateFormat;
using StdCtrls::TDTDateMode;
using StdCtrls::TScrollStyle;
using StdCtrls::TToolButtonStyle;
using enum StdCtrls::TBevelShape;
using enum StdCtrls::TBevelStyle;
using enum StdCtrls::TButtonLayout;
using enum StdCtrls::TCheckBoxState;
using enum StdCtrls::TComboBoxStyle;
using enum StdCtrls::TDateTimeKind;
using enum StdCtrls::TDTDateFormat;
using enum StdCtrls::TDTDateMode;
using enum StdCtrls::TScrollStyle;
using enum StdCtrls::TToolButtonStyle;
