#pragma once

#include "vcl/Action.h"
#include "vcl/Component.h"
#include "vcl/Font.h"
#include "vcl/Graphics.h"
#include "vcl/Messages.h"
#include "vcl/VclTypes.h"

#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>

class TActionLink;
class TPopupMenu;
class TWinControl;

// ---------------------------------------------------------------------------------------------
// How controls are built, and how to add one
//
// A control is a Qt widget class plus one of two mixins that are not QObjects, so there is never a
// diamond of QWidget: TControl (drawn inside its parent and never focused: labels, images, bevels,
// speed buttons) or TWinControl (windowed: takes the focus, has a tab order, holds controls).
// The mixins keep the platform behaviour (owner, name, bounds, Align and Anchors, visibility,
// colour, font, hint, pop-up menu, action, messages, tab order, focus) and act on the widget.
// Published properties are Qt properties declared by macros, so code that reaches a property by
// name ("ReadOnly", "Color", "Font", "Enabled", "TabStop", "Hint") does a QMetaObject lookup
// (TypInfo.h).
//
// To add a control, e.g. TMemo over QPlainTextEdit, in its own Memo.h/Memo.cpp:
//
//     class TMemo : public QPlainTextEdit, public TWinControl {   // Qt class first
//         Q_OBJECT                                                 // on its own line (automoc)
//         VCL_WINCONTROL_PROPERTIES                                // Name Tag Left Top Width Height
//                                                                  // Align Anchors Visible Enabled
//                                                                  // Hint TabStop TabOrder
//         VCL_PUBLISH_COLOR                                        // only what the platform
//         VCL_PUBLISH_FONT                                         // class publishes
//         Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
//     public:
//         explicit TMemo(QObject* AOwner = nullptr)
//             : QPlainTextEdit(ParentWidgetOf(AOwner)), TWinControl(this, AOwner, clWindow) {}
//         bool ReadOnly() const { return isReadOnly(); }
//         void SetReadOnly(bool Value) { setReadOnly(Value); }
//     protected:
//         QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
//         QPalette::ColorRole TextRole() const override { return QPalette::Text; }
//     };
//
// - The constructor takes the owner-or-parent (see Component.h) and passes the widget part only
//   the parent (ParentWidgetOf), so that Qt Designer forms (uic: `new TMemo(parentWidget)`) and
//   code (`new TMemo(Form)`) both work.
// - Colour and font act on the palette roles the widget paints with: override ColorRole (the
//   background, QPalette::Window by default; Base for edit fields) and TextRole.
// - A control with a caption overrides Caption/SetCaption; one that is clicked calls Click() from
//   its Qt signal (OnClick, else the bound action); one that reacts to actions overrides
//   ActionValuesChanged.
// - Events are std::function members named as on the platform (OnChange, OnClick...). A handler
//   called from a Qt signal or event runs through SafeCall (SafeCall.h), so an exception it raises
//   is reported by the application instead of unwinding through Qt:
//       connect(this, &QPlainTextEdit::textChanged, this, [this] {
//           if (OnChange) SafeCall(this, [this] { OnChange(this); }); });
// - Key events need nothing: TWinControl's OnKeyDown/OnKeyPress are called by the application's
//   key dispatcher before the widget sees the key.
// - In a .ui file write our properties with stdset="0": <property name="Align" stdset="0">
//   <enum>Vcl::alTop</enum></property>; set geometry as usual.
// ---------------------------------------------------------------------------------------------

#define VCL_CONTROL_PROPERTIES                                                                               \
    VCL_COMPONENT_PROPERTIES                                                                                 \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                             \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                                \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                          \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                                       \
    Q_PROPERTY(Vcl::TAlign Align READ Align WRITE SetAlign)                                                  \
    Q_PROPERTY(Vcl::TAnchors Anchors READ Anchors WRITE SetAnchors)                                          \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                                   \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                                   \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)

#define VCL_PUBLISH_COLOR Q_PROPERTY(TColor Color READ Color WRITE SetColor)
#define VCL_PUBLISH_FONT Q_PROPERTY(TFont* Font READ Font)
#define VCL_PUBLISH_CAPTION Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

// The widget a control's AOwner makes its parent: AOwner itself when it is a widget.
QWidget* ParentWidgetOf(QObject* AOwner);

class TControl : public TComponent {
public:
    ~TControl() override;

    QWidget* Widget() const { return m_widget; }
    static TControl* Of(const QObject* object);

    // The windowed control this one sits in; nullptr for a window.
    TWinControl* Parent() const;
    void SetParent(TWinControl* AParent);
    // For containers that are plain widgets (a host's own window).
    void SetParentWidget(QWidget* AParent);

    int Left() const;
    void SetLeft(int Value);
    int Top() const;
    void SetTop(int Value);
    int Width() const;
    void SetWidth(int Value);
    int Height() const;
    void SetHeight(int Value);
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    QRect BoundsRect() const;
    // The area inside borders, where aligned children go.
    QRect ClientRect() const;
    int ClientWidth() const { return ClientRect().width(); }
    void SetClientWidth(int Value);
    int ClientHeight() const { return ClientRect().height(); }
    void SetClientHeight(int Value);

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return m_anchors; }
    void SetAnchors(TAnchors Value);

    // The control's own flag; a visible control in a hidden parent is not on screen.
    virtual bool Visible() const;
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The control's own flag; a control in a disabled parent still reads true.
    bool Enabled() const;
    void SetEnabled(bool Value);

    // "short|long": the tooltip shows the short part.
    QString Hint() const { return m_hint; }
    void SetHint(const QString& Value);

    TColor Color() const { return m_color; }
    void SetColor(TColor Value);
    TFont* Font();

    virtual QString Caption() const { return m_caption; }
    virtual void SetCaption(const QString& Value) { m_caption = Value; }

    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* Value);

    TAction* Action() const;
    void SetAction(TAction* Value);

    TNotifyEvent OnClick;
    // OnClick when assigned, else the bound action.
    virtual void Click();

    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);
    void Invalidate();
    void Repaint();
    QPoint ClientToScreen(const QPoint& Point) const;
    QPoint ScreenToClient(const QPoint& Point) const;

    // Window messages (Messages.h).
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Every message passes here; the default runs Dispatch.
    virtual void WndProc(TMessage& Message);
    // Runs the handler registered for the number, else DefaultHandler.
    void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);
    void SetMessageHandler(UINT Msg, std::function<void(TMessage&)> Handler);

protected:
    TControl(QWidget* self, QObject* AOwner, TColor defaultColor = clBtnFace);

    virtual QPalette::ColorRole ColorRole() const { return QPalette::Window; }
    // A second role painted with the same colour, where the widget's style paints its face with
    // another role in some states (a combo box without an edit part paints with Button).
    virtual QPalette::ColorRole SecondColorRole() const { return QPalette::NoRole; }
    virtual QPalette::ColorRole TextRole() const { return QPalette::WindowText; }
    // The bound action's values changed (or it was just bound): show what applies.
    virtual void ActionValuesChanged(const TActionValues& Values);
    virtual TActionValues ActionValuesShown() const;
    // The widget moved to another parent (TWinControl takes the last tab position there).
    virtual void ParentChanged() {}

private:
    friend class TAlignEngine;
    void CaptureAnchors();
    QRect AnchoredGeometry(QSize parentClientSize) const;
    void PopupRequested(const QPoint& position);

    QWidget* m_widget;
    QString m_hint;
    QString m_caption;
    TColor m_color;
    TColor m_defaultColor;
    TAlign m_align = alNone;
    TAnchors m_anchors = TAnchors(akLeft) | akTop;
    QSize m_anchorParentSize;
    QRect m_anchorGeometry;
    bool m_visible = true;
    bool m_popupConnected = false;
    TFont* m_font = nullptr;
    QPointer<TPopupMenu> m_popupMenu;
    std::unique_ptr<TActionLink> m_actionLink;
    std::unique_ptr<std::unordered_map<UINT, std::function<void(TMessage&)>>> m_messageHandlers;
};

// The form an object sits on: the innermost form around it that is a window or an MDI child
// (for a non-widget, around the nearest widget that holds it); nullptr when none.
class TForm;
TForm* GetParentForm(const QObject* Object);
