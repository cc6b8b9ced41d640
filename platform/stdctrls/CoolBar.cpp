/*
 * Lays controls out in rows of bands, from the top of the frame's contents down. AddBand and every
 * resize run ArrangeBands, which works out all positions anew from m_bands.
 */
#include "stdctrls/CoolBar.h"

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
    // The default width adds the grip, so a control 100 wide gets a band of 106 and keeps its 100.
    band.Width = Width > 0 ? Width : (Control ? Control->Width() + kGrip : 0);
    band.Break = Break;
    if (Control) {
        Control->SetParentWidget(this);
        band.MinHeight = std::max(band.MinHeight, Control->Height());
    }
    m_bands.push_back(band);
    ArrangeBands();
    // The bands are already arranged, so a change made through this reference shows only at the
    // next arrangement.
    return m_bands.back();
}

void TCoolBar::ArrangeBands() {
    const QRect client = contentsRect();
    std::size_t first = 0;
    int top = client.top();
    while (first < m_bands.size()) {
        std::size_t end = first + 1;
        // A row runs up to the next band with Break; the first band starts a row whatever its
        // Break says.
        while (end < m_bands.size() && !m_bands[end].Break)
            ++end;
        int height = 0;
        for (std::size_t i = first; i < end; ++i)
            height = std::max(height, m_bands[i].MinHeight);
        int left = client.left();
        for (std::size_t i = first; i < end; ++i) {
            // The last band of a row takes what is left: in 300 pixels, after a band of 106, it
            // gets 194 and its control 188. It gets 0 when the earlier bands fill the row.
            const int width = i + 1 == end ? std::max(0, client.right() + 1 - left) : m_bands[i].Width;
            if (QWidget* control = m_bands[i].Control)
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
