/*
 * Lays out controls as bands in rows, leaving room for a grip at the left of each. AddBand takes a
 * control in and ArrangeBands recomputes every position from the stored bands, as it also does
 * after each resize.
 */
#include "CoolBar.h"

#include <algorithm>

namespace {

// The grip at the left of every band.
constexpr int kGrip = 6;

} // namespace

TCoolBar::TCoolBar(QObject* AOwner)
    : QFrame(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    SetTabStop(false);
}

TCoolBand& TCoolBar::AddBand(TControl* Control, int Width, bool Break) {
    TCoolBand band;
    band.Control = Control ? Control->Widget() : nullptr;
    // Without a given width, the band fits the control plus the grip: a control 100 wide gives
    // 106.
    band.Width = Width > 0 ? Width : (Control ? Control->Width() + kGrip : 0);
    band.Break = Break;
    if (Control) {
        Control->SetParentWidget(this);
        band.MinHeight = std::max(band.MinHeight, Control->Height());
    }
    bands_.push_back(band);
    ArrangeBands();
    return bands_.back();
}

void TCoolBar::ArrangeBands() {
    const QRect client = contentsRect();
    std::size_t first = 0;
    int top = client.top();
    while (first < bands_.size()) {
        // The first band belongs to the row whatever its Break says, so a row is never empty and
        // the loop advances.
        std::size_t end = first + 1;
        while (end < bands_.size() && !bands_[end].Break)
            ++end;
        int height = 0;
        for (std::size_t i = first; i < end; ++i)
            height = std::max(height, bands_[i].MinHeight);
        int left = client.left();
        for (std::size_t i = first; i < end; ++i) {
            // The last band takes the rest of the row. QRect's right edge is inclusive, hence the
            // + 1: with a right edge of 401 and left at 108, it gets 294, and its control 288.
            const int width = i + 1 == end ? std::max(0, client.right() + 1 - left) : bands_[i].Width;
            if (QWidget* control = bands_[i].Control)
                control->setGeometry(left + kGrip, top, std::max(0, width - kGrip), height);
            left += width;
        }
        top += height;
        first = end;
    }
}

void TCoolBar::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    ArrangeBands();
}
