#pragma once

#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/Control.h"

#include <QWidget>

// A line or frame drawn on its parent to group controls visually; never focused.
class TBevel : public QWidget, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(StdCtrls::TBevelShape Shape READ Shape WRITE SetShape)
    Q_PROPERTY(StdCtrls::TBevelStyle Style READ Style WRITE SetStyle)

public:
    explicit TBevel(QObject* AOwner = nullptr);

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle Value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelShape m_shape = bsBox;
    TBevelStyle m_style = bsLowered;
};
