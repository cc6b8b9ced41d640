#include "ComboEdit.h"

#include "Edit.h"
#include "SafeCall.h"

#include <QKeyEvent>
#include <QToolButton>

TComboEdit::TComboEdit(QObject* AOwner)
    : QLineEdit(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , button_(new QToolButton(this)) {
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setText(QStringLiteral("..."));
    connect(button_, &QToolButton::clicked, this, [this] { SafeCall(this, [this] { ButtonClick(); }); });
    connect(this, &QLineEdit::textChanged, this, [this] { SafeNotify(this, OnChange); });
    PlaceButton();
}

void TComboEdit::SetReadOnly(bool Value) {
    readOnly_ = Value;
    UpdateEditable();
}

void TComboEdit::SetDirectInput(bool Value) {
    directInput_ = Value;
    UpdateEditable();
}

void TComboEdit::UpdateEditable() { setReadOnly(readOnly_ || !directInput_); }

int TComboEdit::MaxLength() const { return LineEditMaxLength(this); }
void TComboEdit::SetMaxLength(int Value) { SetLineEditMaxLength(this, Value); }

void TComboEdit::SetButtonWidth(int Value) {
    buttonWidth_ = qMax(0, Value);
    PlaceButton();
}

QString TComboEdit::ButtonHint() const { return button_->toolTip(); }
void TComboEdit::SetButtonHint(const QString& Value) { button_->setToolTip(Value); }

void TComboEdit::ButtonClick() {
    if (readOnly_ || !OnButtonClick)
        return;
    OnButtonClick(this);
}

void TComboEdit::PlaceButton() {
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    button_->setGeometry(inside.right() - buttonWidth_ + 1, inside.top(), buttonWidth_, inside.height());
    setTextMargins(0, 0, buttonWidth_, 0);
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
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
