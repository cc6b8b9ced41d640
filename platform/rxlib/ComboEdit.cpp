/*
 * Lays a button over the right end of a line edit and keeps it there as the field is resized. A
 * click and Ctrl+Enter both lead to ButtonClick(), which runs the handler unless the field is
 * read-only. ReadOnly and DirectInput are kept apart and combined into Qt's single read-only flag.
 */
#include "rxlib/ComboEdit.h"

#include "vcl/Edit.h"
#include "vcl/SafeCall.h"

#include <QKeyEvent>
#include <QToolButton>

TComboEdit::TComboEdit(QObject* AOwner)
    : QLineEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , m_button(new QToolButton(this)) {
    // A click on the button leaves the keyboard focus where it is.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setText(QStringLiteral("..."));
    connect(m_button, &QToolButton::clicked, this, [this] { SafeCall(this, [this] { ButtonClick(); }); });
    connect(this, &QLineEdit::textChanged, this, [this] { SafeNotify(this, OnChange); });
    PlaceButton();
}

void TComboEdit::SetReadOnly(bool Value) {
    m_readOnly = Value;
    UpdateEditable();
}

void TComboEdit::SetDirectInput(bool Value) {
    m_directInput = Value;
    UpdateEditable();
}

void TComboEdit::UpdateEditable() {
    // Either flag stops typing, but ButtonClick() looks at m_readOnly alone, so the picker still
    // works with DirectInput off.
    setReadOnly(m_readOnly || !m_directInput);
}

int TComboEdit::MaxLength() const {
    return LineEditMaxLength(this);
}
void TComboEdit::SetMaxLength(int Value) {
    SetLineEditMaxLength(this, Value);
}

void TComboEdit::SetButtonWidth(int Value) {
    m_buttonWidth = qMax(0, Value);
    PlaceButton();
}

QString TComboEdit::ButtonHint() const {
    return m_button->toolTip();
}
void TComboEdit::SetButtonHint(const QString& Value) {
    m_button->setToolTip(Value);
}

void TComboEdit::ButtonClick() {
    if (m_readOnly || !OnButtonClick)
        return;
    OnButtonClick(this);
}

void TComboEdit::PlaceButton() {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    // QRect::right() is the last pixel inside, hence the + 1: in a field 100 wide, a button of 21
    // covers 78 to 98.
    m_button->setGeometry(inside.right() - m_buttonWidth + 1, inside.top(), m_buttonWidth, inside.height());
    // Keeps the text from running under the button.
    setTextMargins(0, 0, m_buttonWidth, 0);
}

void TComboEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceButton();
}

void TComboEdit::keyPressEvent(QKeyEvent* event) {
    const bool ctrlEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           (event->modifiers() & Qt::ControlModifier);
    if (ctrlEnter) {
        SafeCall(this, [this] { ButtonClick(); });
        // The key stops here: QLineEdit does not see it, so returnPressed is not emitted.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
