/*
 * Lays tool buttons out in one row from the left and passes the bar's settings on to them. A
 * setter stores its value and calls Restyle, which refreshes the living buttons and then arranges
 * the row. The bar also filters its buttons' events, so one that is shown, hidden or resized
 * triggers a new layout.
 */
#include "ToolBar.h"

#include "ImageList.h"
#include "ToolButton.h"

#include <QEvent>

#include <algorithm>

TToolBar::TToolBar(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    SetTabStop(false);
}

TToolButton* TToolBar::Buttons(int Index) const {
    return Index >= 0 && Index < ButtonCount() ? buttons_[static_cast<std::size_t>(Index)].data() : nullptr;
}

void TToolBar::AddButton(TToolButton* Button) {
    // buttons_ holds QPointers, which turn null when a button is destroyed; the dead entries are
    // dropped here.
    buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), nullptr), buttons_.end());
    buttons_.emplace_back(Button);
    Button->installEventFilter(this);
    Button->UpdateLooks();
    ArrangeButtons();
}

TImageList* TToolBar::Images() const { return images_; }

void TToolBar::SetImages(TImageList* Value) {
    images_ = Value;
    Restyle();
}

void TToolBar::SetButtonWidth(int Value) {
    buttonWidth_ = std::max(0, Value);
    Restyle();
}

void TToolBar::SetButtonHeight(int Value) {
    buttonHeight_ = std::max(0, Value);
    Restyle();
}

void TToolBar::SetShowCaptions(bool Value) {
    showCaptions_ = Value;
    Restyle();
}

void TToolBar::SetList(bool Value) {
    list_ = Value;
    Restyle();
}

void TToolBar::SetFlat(bool Value) {
    flat_ = Value;
    Restyle();
}

void TToolBar::Restyle() {
    for (const QPointer<TToolButton>& button : buttons_)
        if (button)
            button->UpdateLooks();
    ArrangeButtons();
}

void TToolBar::ArrangeButtons() {
    // setGeometry sends Resize events that come back through eventFilter; the flag stops that
    // recursion.
    if (arranging_)
        return;
    arranging_ = true;
    int left = 0;
    for (const QPointer<TToolButton>& button : buttons_) {
        if (!button || !button->Visible())
            continue;
        // Separators keep their own width: with buttonWidth_ 23, a button, an 8 wide separator and
        // a button start at 0, 23 and 31.
        const int width = button->IsSeparator() ? button->width() : buttonWidth_;
        button->setGeometry(left, 0, width, buttonHeight_);
        left += width;
    }
    arranging_ = false;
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
