/*
 * Turns a set of message-box flags into a dialog and its answer. The flags are read as three
 * separate hex digits: the lowest picks the buttons, the next the icon and the third the default
 * button. So 0x124 gives 是 and 否 (4), the question icon (0x20) and 否 as the default (1).
 */
#include "app/MessageDialog.h"

#include "qvLib/qvMsgBox.h"
#include "vcl/Button.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace host {

namespace {

struct ButtonSpec {
    const char16_t* caption;
    TModalResult result;
};

QList<ButtonSpec> buttonsOf(int flags) {
    switch (flags & 0x0F) {
    case 1:
        return {{u"确定", mrOk}, {u"取消", mrCancel}};
    case 2:
        return {{u"中止", mrAbort}, {u"重试", mrRetry}, {u"忽略", mrIgnore}};
    case 3:
        return {{u"是", mrYes}, {u"否", mrNo}, {u"取消", mrCancel}};
    case 4:
        return {{u"是", mrYes}, {u"否", mrNo}};
    case 5:
        return {{u"重试", mrRetry}, {u"取消", mrCancel}};
    // Covers 0 as well as unknown values, so the list has at least one button and the constructor
    // may take its front.
    default:
        return {{u"确定", mrOk}};
    }
}

QStyle::StandardPixmap iconOf(int flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
        return QStyle::SP_MessageBoxQuestion;
    case MB_ICONWARNING:
        return QStyle::SP_MessageBoxWarning;
    case MB_ICONINFORMATION:
        return QStyle::SP_MessageBoxInformation;
    default:
        // Stands for "no icon"; the constructor compares with it and then leaves the icon label
        // out.
        return QStyle::SP_CustomBase;
    }
}

} // namespace

MessageDialog::MessageDialog(const QString& text, const QString& caption, int flags)
    : HostDialog(caption.isEmpty() ? QStringLiteral("提示") : caption) {
    auto* row = new QHBoxLayout;
    if (const QStyle::StandardPixmap icon = iconOf(flags); icon != QStyle::SP_CustomBase) {
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(QApplication::style()->standardIcon(icon).pixmap(32, 32));
        iconLabel->setAlignment(Qt::AlignTop);
        row->addWidget(iconLabel);
    }
    m_text = new QLabel(text);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setMinimumWidth(260);
    m_text->setMaximumWidth(520);
    row->addWidget(m_text, 1);
    body()->addLayout(row);

    const QList<ButtonSpec> specs = buttonsOf(flags);
    for (const ButtonSpec& spec : specs) {
        TButton* button = addButton(QString::fromUtf16(spec.caption), spec.result);
        // Marks the button that Esc presses. Yes/no and abort/retry/ignore boxes have no such
        // button.
        button->SetCancel(spec.result == mrCancel || specs.size() == 1);
        m_buttons.append(button);
    }
    const int defaultIndex = (flags & 0xF00) >> 8;
    // An index beyond the last button falls back to the first: 0x200 asks for the third, which a
    // box with two does not have.
    m_default = m_buttons.value(defaultIndex, m_buttons.front());
    m_default->SetDefault(true);
    SetActiveControl(m_default);
    finishLayout();
}

int MessageDialog::ask(const QString& text, const QString& caption, int flags) {
    const auto dialog = std::make_unique<MessageDialog>(text, caption, flags);
    const TModalResult result = dialog->ShowModal();
    // A dialog that ends without a button's result counts as cancelled, even in a box that offers
    // no 取消.
    return result == mrNone ? IDCANCEL : result;
}

} // namespace host
