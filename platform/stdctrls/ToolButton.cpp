/*
 * Adapts a Qt tool button to a bar that dictates its looks. The button adds itself to its parent
 * bar when constructed; from then on UpdateLooks pulls captions, pictures and flatness from that
 * bar, whether the button or the bar changed. Mouse presses are sorted first: separators refuse
 * them, the arrow part opens the popup menu, and the rest follow Qt's path through nextCheckState
 * to the clicked signal. Without a bar the button shows neither caption nor picture.
 */
#include "stdctrls/ToolButton.h"

#include "stdctrls/ToolBar.h"
#include "vcl/ImageList.h"
#include "vcl/PopupMenu.h"
#include "vcl/SafeCall.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

constexpr int kSeparatorWidth = 8;

} // namespace

TToolButton::TToolButton(QObject* AOwner)
    : QToolButton(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, this, [this] {
        if (!IsSeparator())
            SafeCall(this, [this] { Click(); });
    });
    // Last step, because AddButton calls straight back into UpdateLooks and lays the row out with
    // this button in it.
    if (TToolBar* bar = ToolBar())
        bar->AddButton(this);
}

TToolBar* TToolButton::ToolBar() const {
    return dynamic_cast<TToolBar*>(parentWidget());
}

void TToolButton::SetCaption(const QString& Value) {
    m_caption = Value;
    UpdateLooks();
}

void TToolButton::SetImageIndex(int Value) {
    m_imageIndex = Value;
    UpdateLooks();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
    const bool wasSeparator = IsSeparator();
    m_style = Value;
    setCheckable(Value == tbsCheck);
    // Made once and kept as a child, so switching the style away and back reuses it.
    if (Value == tbsDropDown && !m_arrowMenu)
        m_arrowMenu = new QMenu(this);
    // Qt draws the arrow part of a button that has a menu; the menu itself is DropdownMenu's.
    setMenu(Value == tbsDropDown ? m_arrowMenu : nullptr);
    setPopupMode(Value == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    // Only on entering a separator style: changing between tbsSeparator and tbsDivider keeps a
    // width set in the meantime.
    if (IsSeparator() && !wasSeparator)
        resize(kSeparatorWidth, height());
    UpdateLooks();
    if (TToolBar* bar = ToolBar())
        bar->ArrangeButtons();
}

void TToolButton::SetDown(bool Value) {
    // Qt ignores setChecked on a button that is not checkable, so holding a plain button down
    // makes it checkable first. Releasing does not undo that; SetStyle does.
    if (!isCheckable())
        setCheckable(Value);
    setChecked(Value);
}

TPopupMenu* TToolButton::DropdownMenu() const {
    return m_dropdownMenu;
}
void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
    m_dropdownMenu = Value;
}

bool TToolButton::CheckMenuDropdown() {
    if (!m_dropdownMenu)
        return false;
    const QPoint below = mapToGlobal(QPoint(0, height()));
    m_dropdownMenu->SetPopupComponent(this);
    m_dropdownMenu->Popup(below.x(), below.y());
    return true;
}

void TToolButton::UpdateLooks() {
    TToolBar* bar = ToolBar();
    const bool captions = bar && bar->ShowCaptions();
    setText(captions ? m_caption : QString());
    TImageList* images = bar ? bar->Images() : nullptr;
    // A missing bar or image list, a negative index or a separator style clears the picture
    // instead of leaving the old one.
    setIcon(images && m_imageIndex >= 0 && !IsSeparator() ? images->Icon(m_imageIndex) : QIcon());
    if (images)
        setIconSize(QSize(images->Width(), images->Height()));
    if (!captions)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else
        setToolButtonStyle(bar->List() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    setAutoRaise(bar && bar->Flat());
}

bool TToolButton::OnArrow(const QPoint& position) const {
    if (m_style != tbsDropDown)
        return false;
    // The current style is asked where the arrow lies, so the hit area matches what it draws
    // instead of assuming a width.
    QStyleOptionToolButton option;
    initStyleOption(&option);
    return style()
        ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this)
        .contains(position);
}

void TToolButton::mousePressEvent(QMouseEvent* event) {
    if (IsSeparator()) {
        event->ignore();
        return;
    }
    // Taking the press here keeps Qt from opening its own placeholder menu. It is accepted even
    // without a DropdownMenu, so the arrow part does not click the button.
    if (event->button() == Qt::LeftButton && OnArrow(event->position().toPoint())) {
        SafeCall(this, [this] { CheckMenuDropdown(); });
        event->accept();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (!IsSeparator()) {
        QToolButton::paintEvent(event);
        return;
    }
    if (m_style == tbsDivider) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // The line stops short of both edges: at 8 × 22 it runs at x = 4 from y = 2 to y = 19.
        painter.drawLine(width() / 2, 2, width() / 2, height() - 3);
    }
}

// A grouped check button stays down when clicked again and releases the others of its group
// (the neighbouring grouped check buttons).
void TToolButton::nextCheckState() {
    if (!m_grouped) {
        QToolButton::nextCheckState();
        return;
    }
    if (isChecked())
        return;
    setChecked(true);
    TToolBar* bar = ToolBar();
    if (!bar)
        return;
    int self = -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this)
            self = i;
    // Walks outwards from this button, left and then right, until something that is not a grouped
    // tbsCheck button ends the group. With A, B, separator, C, all but the separator grouped,
    // clicking B releases A and leaves C alone.
    for (int step : {-1, 1})
        for (int i = self + step; i >= 0 && i < bar->ButtonCount(); i += step) {
            TToolButton* other = bar->Buttons(i);
            if (!other || !other->m_grouped || other->m_style != tbsCheck)
                break;
            other->setChecked(false);
        }
}

void TToolButton::ActionValuesChanged(const TActionValues& Values) {
    TControl::ActionValuesChanged(Values);
    SetImageIndex(Values.ImageIndex);
    // A button that is not checkable takes the action's picture but not its checked mark.
    if (isCheckable())
        setChecked(Values.Checked);
}

TActionValues TToolButton::ActionValuesShown() const {
    TActionValues values = TControl::ActionValuesShown();
    values.ImageIndex = m_imageIndex;
    values.Checked = isChecked();
    return values;
}
