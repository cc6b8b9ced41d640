/*
 * Shows one shared notice window, made on the first ShowWaitForm and reused until CloseWaitForm.
 * The text lives only in the label, which is found by its object name.
 */
#include "controls/WaitForm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The QPointer turns null by itself once the frame is destroyed, so a closed notice is not reached
// through a dangling pointer.
QPointer<QFrame>& Notice() {
    static QPointer<QFrame> notice;
    return notice;
}

QFrame* MakeNotice() {
    auto* frame = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    frame->setAttribute(Qt::WA_ShowWithoutActivating);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* label = new QLabel(frame);
    label->setObjectName(QStringLiteral("WaitText"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(label);
    return frame;
}

void CentreOver(QWidget* notice, const QWidget* over) {
    notice->adjustSize();
    // A notice 180 wide is widened to 300; a wider one keeps its width.
    notice->resize(std::max(notice->width(), 300), notice->height());
    if (over)
        notice->move(over->geometry().center() - notice->rect().center());
}

} // namespace

void ShowWaitForm(const QString& Text) {
    QPointer<QFrame>& notice = Notice();
    if (!notice)
        notice = MakeNotice();
    notice->findChild<QLabel*>(QStringLiteral("WaitText"))->setText(Text);
    CentreOver(notice, QApplication::activeWindow());
    notice->show();
    notice->raise();
    // Painted now: the caller goes on working without returning to the event loop.
    notice->repaint();
}

void CloseWaitForm() {
    if (QFrame* notice = Notice())
        notice->close();
    // Deletion on close is deferred to the event loop, so the pointer is cleared here; a
    // ShowWaitForm straight afterwards then makes a new frame.
    Notice() = nullptr;
}

QString WaitFormText() {
    const QFrame* notice = Notice();
    return notice ? notice->findChild<QLabel*>(QStringLiteral("WaitText"))->text() : QString();
}
