#pragma once

#include "WinControl.h"

#include <QFrame>

// A container with a bevelled edge and an optional centred caption.
class TPanel : public QFrame, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(Vcl::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE SetAlignment)

public:
    explicit TPanel(QObject* AOwner = nullptr);

    void SetCaption(const QString& Value) override;
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBevelCut bevelOuter_ = bvRaised;
    TAlignment alignment_ = taCenter;
};
