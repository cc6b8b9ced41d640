/*
 * Adapts Qt's plain text editor to a memo with its own key rules, scroll bar styles and change
 * event. Each key press is classified first, and only the Insert case reaches Qt's own key
 * handling.
 */
#include "Memo.h"

#include "SafeCall.h"

#include <QKeyEvent>
#include <QScrollBar>

void ApplyScrollBars(QAbstractScrollArea* Area, TScrollStyle Style) {
    const bool horizontal = Style == ssHorizontal || Style == ssBoth;
    const bool vertical = Style == ssVertical || Style == ssBoth;
    // Bars are always on or always off, never shown as needed.
    Area->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Area->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

TMemo::TMemo(QObject* AOwner)
    : QPlainTextEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , lines_(new TMemoLines(document())) {
    setTabChangesFocus(true);
    ApplyScrollBars(this, scrollBars_);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange)
            SafeCall(this, [this] { OnChange(this); });
    });
}

// Runs before the base class destroys the document that lines_ was built on.
TMemo::~TMemo() { delete lines_; }

void TMemo::SetScrollBars(TScrollStyle Value) {
    scrollBars_ = Value;
    ApplyScrollBars(this, Value);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    switch (ClassifyMemoKey(event, wantReturns_, maxLength_, static_cast<int>(toPlainText().size()),
                            textCursor().hasSelection())) {
    case TMemoKey::PassToForm:
        // An ignored key event travels on to the parent widget; an accepted one, as under Refuse,
        // stops here.
        event->ignore();
        return;
    case TMemoKey::Refuse:
        event->accept();
        return;
    case TMemoKey::NewLine:
        // insertPlainText also changes a read-only editor, so the check is needed here.
        if (!isReadOnly())
            insertPlainText(QStringLiteral("\n"));
        event->accept();
        return;
    case TMemoKey::Insert:
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
}
