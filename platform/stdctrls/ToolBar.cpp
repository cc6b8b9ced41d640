/*
 * Lays tool buttons out in one row and keeps their shared looks in step. The setters store a value
 * and call Restyle, which has the live buttons read their looks back from the bar and then places
 * the row again. The bar also filters its buttons' events, so showing, hiding or resizing one
 * moves those after it.
 */
#include "stdctrls/ToolBar.h"

#include "stdctrls/ToolButton.h"
#include "vcl/ImageList.h"

#include <QEvent>
#include <algorithm>

TToolBar::TToolBar(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    SetTabStop(false);
}

TToolButton* TToolBar::Buttons(int Index) const {
    return Index >= 0 && Index < ButtonCount() ? m_buttons[static_cast<std::size_t>(Index)].data() : nullptr;
}

void TToolBar::AddButton(TToolButton* Button) {
    // A destroyed button leaves a null QPointer, dropped only here; until then ButtonCount still
    // counts it and Buttons can return nullptr.
    m_buttons.erase(std::remove(m_buttons.begin(), m_buttons.end(), nullptr), m_buttons.end());
    m_buttons.emplace_back(Button);
    Button->installEventFilter(this);
    Button->UpdateLooks();
    ArrangeButtons();
}

TImageList* TToolBar::Images() const {
    return m_images;
}

void TToolBar::SetImages(TImageList* Value) {
    m_images = Value;
    Restyle();
}

void TToolBar::SetButtonWidth(int Value) {
    m_buttonWidth = std::max(0, Value);
    Restyle();
}

void TToolBar::SetButtonHeight(int Value) {
    m_buttonHeight = std::max(0, Value);
    Restyle();
}

void TToolBar::SetShowCaptions(bool Value) {
    m_showCaptions = Value;
    Restyle();
}

void TToolBar::SetList(bool Value) {
    m_list = Value;
    Restyle();
}

void TToolBar::SetFlat(bool Value) {
    m_flat = Value;
    Restyle();
}

void TToolBar::Restyle() {
    for (const QPointer<TToolButton>& button : m_buttons)
        if (button)
            button->UpdateLooks();
    ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
    // setGeometry below can send Resize events that come back through eventFilter; the flag stops
    // them from starting the layout again.
    if (m_arranging)
        return;
    m_arranging = true;
    int left = 0;
    for (const QPointer<TToolButton>& button : m_buttons) {
        if (!button || !button->Visible())
            continue;
        // With 23-wide buttons around an 8-wide separator, the left edges are 0, 23 and 31.
        const int width = button->IsSeparator() ? button->width() : m_buttonWidth;
        button->setGeometry(left, 0, width, m_buttonHeight);
        left += width;
    }
    m_arranging = false;
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Resize:
        ArrangeButtons();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
