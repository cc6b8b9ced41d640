/*
 * Implements a rich-text edit that shares its key rules with the memo: each key press is
 * classified first, and the verdict decides whether Qt's editor ever sees the key.
 */
#include "RichEdit.h"

#include "SafeCall.h"

#include "Memo.h"

#include <QKeyEvent>

TRichEdit::TRichEdit(QObject* AOwner)
    : QTextEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , lines_(new TMemoLines(document())) {
    setTabChangesFocus(true);
    ApplyScrollBars(this, scrollBars_);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (OnChange)
            SafeCall(this, [this] { OnChange(this); });
    });
}

// lines_ works on document(), so it is deleted here, before the QTextEdit base destroys that
// document.
TRichEdit::~TRichEdit() { delete lines_; }

void TRichEdit::SetScrollBars(TScrollStyle Value) {
    scrollBars_ = Value;
    ApplyScrollBars(this, Value);
}

void TRichEdit::keyPressEvent(QKeyEvent* event) {
    switch (ClassifyMemoKey(event, wantReturns_, maxLength_, static_cast<int>(toPlainText().size()),
                            textCursor().hasSelection())) {
    case TMemoKey::PassToForm:
        event->ignore();
        return;
    case TMemoKey::Refuse:
        event->accept();
        return;
    case TMemoKey::NewLine:
        // A read-only edit still accepts the key, so this Enter does not travel on to the form.
        if (!isReadOnly())
            insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    case TMemoKey::Insert:
        QTextEdit::keyPressEvent(event);
        return;
    }
}
