#pragma once

#include "vcl/Control.h"

#include <vector>

#define VCL_WINCONTROL_PROPERTIES                                                                            \
    VCL_CONTROL_PROPERTIES                                                                                   \
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)                                                   \
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)

// A windowed control: it can take the focus, has a place in its parent's tab order, holds other
// controls and receives key events (Application dispatches them: shortcuts, the form's key
// preview, then OnKeyDown and OnKeyPress here, then the widget itself).
class TWinControl : public TControl {
public:
    ~TWinControl() override;
    HWND Handle() const { return Widget(); }

    // Off: Tab passes the control by; a click still focuses it.
    bool TabStop() const;
    void SetTabStop(bool Value);
    // Position among the windowed controls of the same parent, from 0; setting it moves the
    // control there and the others after it.
    int TabOrder() const;
    void SetTabOrder(int Value);

    // Visible and enabled up to its form, and able to hold the focus.
    bool CanFocus() const;
    // Raises EInvalidOperation when the control cannot take the focus. In a window not shown yet
    // the control gets the focus when the window shows.
    void SetFocus();
    bool Focused() const;

    // The controls directly inside this one, in child order.
    int ControlCount() const;
    TControl* Controls(int Index) const;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

protected:
    TWinControl(QWidget* self, QObject* AOwner, TColor defaultColor = clBtnFace);
    void ParentChanged() override;

private:
    std::vector<TWinControl*> TabSiblings() const;

    int m_tabOrder = 0;
    Qt::FocusPolicy m_tabFocusPolicy;
};

// The windowed control a widget belongs to: the widget itself or the nearest one around it
// (the inner line edit of a combo box belongs to the combo box).
TWinControl* FindWinControl(const QWidget* Widget);

// Orders Qt's focus chain of a window by the tab orders, depth first, when controls were added,
// moved or reordered since the last time.
void MarkTabOrderChanged(const QWidget* Widget);
void UpdateFocusChain(QWidget* Window);
