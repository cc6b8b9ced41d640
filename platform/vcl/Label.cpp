/*
 * Maps the label's properties onto QLabel, which holds the text, alignment and buddy, so getters
 * read them back from there. Only the AutoSize flag is stored here, and both setters that affect
 * it refit the label at once. Clicks are derived from mouse releases.
 */
#include "vcl/Label.h"

#include "vcl/SafeCall.h"
#include "vcl/WinControl.h"

#include <QMouseEvent>

TLabel::TLabel(QObject* AOwner)
    : QLabel(ParentWidgetOf(AOwner))
    , TControl(this, AOwner, clBtnFace) {
    // Without this QLabel guesses the format, and a caption that looks like HTML would be rendered
    // as markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& Value) {
    setText(Value);
    if (m_autoSize)
        adjustSize();
}

void TLabel::SetAutoSize(bool Value) {
    m_autoSize = Value;
    // Turning it off leaves the label at its present size.
    if (m_autoSize)
        adjustSize();
}

TAlignment TLabel::Alignment() const {
    if (alignment() & Qt::AlignRight)
        return taRightJustify;
    if (alignment() & Qt::AlignHCenter)
        return taCenter;
    return taLeftJustify;
}

void TLabel::SetAlignment(TAlignment Value) {
    const Qt::Alignment horizontal = Value == taRightJustify ? Qt::AlignRight
                                     : Value == taCenter     ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    // setAlignment replaces all flags, so the vertical ones are carried over; otherwise the label
    // would lose its top alignment.
    setAlignment(horizontal | (alignment() & Qt::AlignVertical_Mask));
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SafeCall(this, [this] { Click(); });
}

TWinControl* TLabel::FocusControl() const {
    return buddy() ? FindWinControl(buddy()) : nullptr;
}

void TLabel::SetFocusControl(TWinControl* Value) {
    SetFocusControlWidget(Value ? Value->Widget() : nullptr);
}

// Qt shows the accelerator of a label with a buddy underlined and hides its '&'.
void TLabel::SetFocusControlWidget(QWidget* Value) {
    setBuddy(Value);
}
