#pragma once

#include "MemoLines.h"
#include "StdCtrlsTypes.h"
#include "WinControl.h"

#include <QPlainTextEdit>

// A multi-line plain-text edit. Lines() are its lines; OnChange runs on every change of the text.
// WantReturns (default on): Enter breaks the line; off, Enter reaches the form (its default
// button) and Ctrl+Enter breaks the line. WantTabs off (default): Tab moves the focus.
class TMemo : public QPlainTextEdit, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(StdCtrls::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)

public:
    explicit TMemo(QObject* AOwner = nullptr);
    ~TMemo() override;

    TMemoLines* Lines() const { return lines_; }
    QString Text() const { return toPlainText(); }
    void SetText(const QString& Value) { lines_->SetText(Value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool Value) { wantReturns_ = Value; }
    bool WantTabs() const { return !tabChangesFocus(); }
    void SetWantTabs(bool Value) { setTabChangesFocus(!Value); }
    bool WordWrap() const { return lineWrapMode() != NoWrap; }
    void SetWordWrap(bool Value) { setLineWrapMode(Value ? WidgetWidth : NoWrap); }
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int Value) { maxLength_ = qMax(0, Value); }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    TFormBorderStyle BorderStyle() const { return frameShape() == NoFrame ? bsNone : bsSingle; }
    void SetBorderStyle(TFormBorderStyle Value) { setFrameShape(Value == bsNone ? NoFrame : StyledPanel); }
    void Clear() { clear(); }

    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void keyPressEvent(QKeyEvent* event) override;

private:
    TMemoLines* lines_;
    bool wantReturns_ = true;
    int maxLength_ = 0;
    TScrollStyle scrollBars_ = ssNone;
};

// Shows the scroll bars a TScrollStyle asks for on a scroll area.
class QAbstractScrollArea;
void ApplyScrollBars(QAbstractScrollArea* Area, TScrollStyle Style);
