#pragma once

#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/Control.h"

#include <QPointer>
#include <QToolButton>

class TPopupMenu;
class TToolBar;

// A button of a tool bar, never focused. Its picture is ImageIndex in the tool bar's Images; its
// caption shows when the tool bar shows captions. Styles: tbsButton; tbsCheck (stays down,
// Grouped buttons release each other); tbsDropDown (an arrow part that opens DropdownMenu below
// the button; the main part clicks as usual); tbsSeparator and tbsDivider (a gap, Width wide).
// Bound to an action it follows the action's caption, hint, picture, states and checked mark,
// and runs it when clicked.
class TToolButton : public QToolButton, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(StdCtrls::TToolButtonStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool Grouped READ Grouped WRITE SetGrouped)

public:
    explicit TToolButton(QObject* AOwner = nullptr);

    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& Value) override;
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int Value);
    TToolButtonStyle Style() const { return m_style; }
    void SetStyle(TToolButtonStyle Value);
    bool IsSeparator() const { return m_style == tbsSeparator || m_style == tbsDivider; }
    bool Down() const { return isChecked(); }
    void SetDown(bool Value);
    bool Grouped() const { return m_grouped; }
    void SetGrouped(bool Value) { m_grouped = Value; }
    TPopupMenu* DropdownMenu() const;
    void SetDropdownMenu(TPopupMenu* Value);
    // Opens DropdownMenu below the button; false when there is none.
    bool CheckMenuDropdown();

    TToolBar* ToolBar() const;
    // Applies the tool bar's looks (size, captions, pictures, flatness).
    void UpdateLooks();

protected:
    void ActionValuesChanged(const TActionValues& Values) override;
    TActionValues ActionValuesShown() const override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;

private:
    bool OnArrow(const QPoint& position) const;

    QString m_caption;
    int m_imageIndex = -1;
    TToolButtonStyle m_style = tbsButton;
    bool m_grouped = false;
    QPointer<TPopupMenu> m_dropdownMenu;
    QMenu* m_arrowMenu = nullptr;
};
