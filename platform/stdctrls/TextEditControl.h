#pragma once

#include "stdctrls/MemoLines.h"
#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/SafeCall.h"
#include "vcl/WinControl.h"

#include <QKeyEvent>

// The properties a multi-line edit publishes from TTextEditControl, after Text and ReadOnly.
#define VCL_TEXT_EDIT_PROPERTIES                                                                             \
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)                                       \
    Q_PROPERTY(bool WantTabs READ WantTabs WRITE SetWantTabs)                                                \
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)                                                \
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)                                              \
    Q_PROPERTY(StdCtrls::TScrollStyle ScrollBars READ ScrollBars WRITE SetScrollBars)                        \
    Q_PROPERTY(Vcl::TFormBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)

class QAbstractScrollArea;

// Shows the scroll bars a TScrollStyle asks for on a scroll area.
void ApplyScrollBars(QAbstractScrollArea* Area, TScrollStyle Style);

// What the multi-line edits share over their Qt text edit (QPlainTextEdit, QTextEdit): Lines(),
// the text, read-only, wrapping, border and scroll bars, OnChange on every change of the text,
// and the memo keys: WantReturns (default on): Enter breaks the line; off, Enter reaches the form
// (its default button) and Ctrl+Enter breaks the line. WantTabs off (default): Tab moves the
// focus. MaxLength (0: no limit) refuses typing beyond it. Not a QObject (moc takes no templates):
// each control declares Q_OBJECT and publishes these members as its properties.
template <class TextEdit> class TTextEditControl : public TextEdit, public TWinControl {
public:
    ~TTextEditControl() override { delete m_lines; }

    TMemoLines* Lines() const { return m_lines; }
    QString Text() const { return this->toPlainText(); }
    void SetText(const QString& Value) { m_lines->SetText(Value); }
    bool ReadOnly() const { return this->isReadOnly(); }
    void SetReadOnly(bool Value) { this->setReadOnly(Value); }
    bool WantReturns() const { return m_wantReturns; }
    void SetWantReturns(bool Value) { m_wantReturns = Value; }
    bool WantTabs() const { return !this->tabChangesFocus(); }
    void SetWantTabs(bool Value) { this->setTabChangesFocus(!Value); }
    bool WordWrap() const { return this->lineWrapMode() != TextEdit::NoWrap; }
    void SetWordWrap(bool Value) { this->setLineWrapMode(Value ? TextEdit::WidgetWidth : TextEdit::NoWrap); }
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int Value) { m_maxLength = qMax(0, Value); }
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle Value) {
        m_scrollBars = Value;
        ApplyScrollBars(this, Value);
    }
    TFormBorderStyle BorderStyle() const {
        return this->frameShape() == TextEdit::NoFrame ? bsNone : bsSingle;
    }
    void SetBorderStyle(TFormBorderStyle Value) {
        this->setFrameShape(Value == bsNone ? TextEdit::NoFrame : TextEdit::StyledPanel);
    }
    void Clear() { this->clear(); }

    TNotifyEvent OnChange;

protected:
    TTextEditControl(QObject* AOwner, TScrollStyle DefaultScrollBars)
        : TextEdit(ParentWidgetOf(AOwner))
        , TWinControl(this, AOwner, clWindow)
        , m_lines(new TMemoLines(this->document()))
        , m_scrollBars(DefaultScrollBars) {
        this->setTabChangesFocus(true);
        ApplyScrollBars(this, m_scrollBars);
        QObject::connect(this, &TextEdit::textChanged, this, [this] { SafeNotify(this, OnChange); });
    }

    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }

    void keyPressEvent(QKeyEvent* event) override {
        switch (ClassifyMemoKey(event, m_wantReturns, m_maxLength,
                                static_cast<int>(this->toPlainText().size()),
                                this->textCursor().hasSelection())) {
        case TMemoKey::PassToForm:
            event->ignore();
            return;
        case TMemoKey::Refuse:
            event->accept();
            return;
        case TMemoKey::NewLine:
            if (!this->isReadOnly())
                this->insertPlainText(QStringLiteral("\n"));
            event->accept();
            return;
        case TMemoKey::Insert:
            TextEdit::keyPressEvent(event);
            return;
        }
    }

private:
    TMemoLines* m_lines;
    bool m_wantReturns = true;
    int m_maxLength = 0;
    TScrollStyle m_scrollBars;
};
