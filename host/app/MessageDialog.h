#pragma once

#include "dialogs/HostDialog.h"

#include <QList>

class QLabel;

namespace host {

// The host's message box behind qvMsgBox: the icon, the buttons and the default button of the
// platform's message-box flags (16 error, 32 question, 48 warning, 64 information; 0 OK, 1 OK and
// Cancel, 2 abort / retry / ignore, 3 yes / no / cancel, 4 yes / no, 5 retry / cancel; 0x100 and
// 0x200 make the second or third button the default), captioned in Chinese ("确定", "取消"...).
// Esc answers Cancel where there is one, and OK in a box with OK alone.
class MessageDialog : public HostDialog {
    Q_OBJECT

public:
    MessageDialog(const QString& text, const QString& caption, int flags);

    // Shows the box modally; the button pressed (IDOK 1, IDCANCEL 2, IDYES 6...).
    static int ask(const QString& text, const QString& caption, int flags);

    QLabel* textLabel() const { return m_text; }
    const QList<TButton*>& buttons() const { return m_buttons; }
    TButton* defaultButton() const { return m_default; }

private:
    QLabel* m_text = nullptr;
    QList<TButton*> m_buttons;
    TButton* m_default = nullptr;
};

} // namespace host
