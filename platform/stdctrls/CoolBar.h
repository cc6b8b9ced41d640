#pragma once

#include "vcl/WinControl.h"

#include <QFrame>
#include <QPointer>
#include <memory>
#include <vector>

// One band of a cool bar: the control it holds, its width, and whether it starts a new row.
struct TCoolBand {
    QPointer<QWidget> Control;
    int Width = 0;
    bool Break = false;
    int MinHeight = 25;
};

// Bands side by side in rows, each holding one control. A band that breaks starts a new row;
// the last band of a row takes the rest of the row's width; a row is as high as its highest
// band. The controls are re-placed whenever the bar or a band changes.
class TCoolBar : public QFrame, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT

public:
    explicit TCoolBar(QObject* AOwner = nullptr);

    int BandCount() const { return static_cast<int>(m_bands.size()); }
    TCoolBand& Bands(int Index) { return m_bands.at(static_cast<std::size_t>(Index)); }
    // Puts Control into a new last band (the control becomes a child of the bar).
    TCoolBand& AddBand(TControl* Control, int Width = 0, bool Break = false);
    void ArrangeBands();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<TCoolBand> m_bands;
};
