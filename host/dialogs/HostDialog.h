#pragma once

#include "vcl/Form.h"

class QHBoxLayout;
class QVBoxLayout;
class TButton;

// A dialog of the host: its content in a vertical layout, a row of buttons under it (OK the
// default button, Cancel answering Esc), centred on the main window, with the host's look from
// qvSkin. Being a form, it runs modally through the same seam as the module's dialogs, so tests
// answer it as an operator would.
class HostDialog : public TForm {
    Q_OBJECT

public:
    explicit HostDialog(const QString& caption, QObject* owner = nullptr);

    // Shows the dialog modally; true when it ended with OK.
    bool run();

    TButton* okButton() const { return m_ok; }
    TButton* cancelButton() const { return m_cancel; }

protected:
    QVBoxLayout* body() const { return m_body; }
    // Adds OK (and Cancel, when its caption is not empty) to the button row.
    void addButtons(const QString& okCaption = QStringLiteral("确定"),
                    const QString& cancelCaption = QStringLiteral("取消"));
    // Adds a button that ends the dialog with `result` (mrOk asks accept() first).
    TButton* addButton(const QString& caption, TModalResult result);
    // Asked when OK is pressed; false keeps the dialog open (the dialog says why).
    virtual bool accept() { return true; }
    // Sizes the dialog to its content (at least minimum) and applies the host's look.
    void finishLayout(QSize minimum = {});

private:
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    TButton* m_ok = nullptr;
    TButton* m_cancel = nullptr;
};

// The host's look on a dialog: "SkinDialogForm" of qvSkin, when the library is there.
void applyHostSkin(QWidget* form);
