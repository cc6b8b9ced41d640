#pragma once

#include "vcl/Control.h"

#include <QLabel>

class TWinControl;

// A caption drawn on its parent; it never takes the focus.
class TLabel : public QLabel, public TControl {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(Vcl::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QWidget* FocusControl READ FocusControlWidget WRITE SetFocusControlWidget)

public:
    explicit TLabel(QObject* AOwner = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString& Value) override;
    // On: the label takes the size of its caption.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);
    // On: the parent shows through; off: the label paints its Color.
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool Value) { setAutoFillBackground(!Value); }
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool Value) { setWordWrap(Value); }
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Value);
    // The control that the caption's accelerator ("&N": Alt+N) focuses.
    TWinControl* FocusControl() const;
    void SetFocusControl(TWinControl* Value);
    QWidget* FocusControlWidget() const { return buddy(); }
    void SetFocusControlWidget(QWidget* Value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_autoSize = true;
};
