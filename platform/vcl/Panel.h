#pragma once

#include "vcl/WinControl.h"

#include <QFrame>

// A container with a bevelled edge and an optional centred caption.
class TPanel : public QFrame, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(Vcl::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(Vcl::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE SetAlignment)

public:
    explicit TPanel(QObject* AOwner = nullptr);

    void SetCaption(const QString& Value) override;
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // A second bevel inside the outer one; both are BevelWidth pixels wide and narrow the area
    // where aligned controls go.
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut Value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int Value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment Value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateInnerBevel();

    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    TAlignment m_alignment = taCenter;
};
