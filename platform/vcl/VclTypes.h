#pragma once

#include <QFlags>
#include <QObject>
#include <functional>
#include <stdexcept>

// Types shared by every unit of the form and control library: enumerations of published
// properties (registered with the meta-object system so that properties reached by name carry
// their enumerator names), modifier sets, event signatures and modal results.
namespace Vcl {
Q_NAMESPACE

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

enum TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
Q_ENUM_NS(TFormStyle)

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
Q_ENUM_NS(TFormBorderStyle)

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
Q_ENUM_NS(TPosition)

enum TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TShiftStateItem {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateItem)

enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

} // namespace Vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(Vcl::TAnchors)
Q_DECLARE_OPERATORS_FOR_FLAGS(Vcl::TShiftState)
Q_DECLARE_OPERATORS_FOR_FLAGS(Vcl::TFontStyles)

// The enumerators are used unqualified, as everywhere in code written against this library.
using Vcl::TAlign;
using Vcl::TAlignment;
using Vcl::TAnchorKind;
using Vcl::TAnchors;
using Vcl::TBevelCut;
using Vcl::TCloseAction;
using Vcl::TFontStyle;
using Vcl::TFontStyles;
using Vcl::TFormBorderStyle;
using Vcl::TFormStyle;
using Vcl::TPosition;
using Vcl::TShiftState;
using Vcl::TShiftStateItem;
using enum Vcl::TAlign;
using enum Vcl::TAnchorKind;
using enum Vcl::TAlignment;
using enum Vcl::TBevelCut;
using enum Vcl::TCloseAction;
using enum Vcl::TFormBorderStyle;
using enum Vcl::TFormStyle;
using enum Vcl::TPosition;
using enum Vcl::TShiftStateItem;
using enum Vcl::TFontStyle;

using TObject = QObject;
using Word = quint16;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is a virtual-key code (KeyCodes.h); a handler that sets it to 0 swallows the key.
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// Key is the character typed; a handler that sets it to QChar() swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

// Errors raised by the library, as the platform raises them (they reach the caller).
class EVclError : public std::runtime_error {
public:
    explicit EVclError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};
class EComponentError : public EVclError {
public:
    using EVclError::EVclError;
};
class EInvalidOperation : public EVclError {
public:
    using EVclError::EVclError;
};
class EPropertyError : public EVclError {
public:
    using EVclError::EVclError;
};
