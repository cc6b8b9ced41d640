#pragma once

#include "vcl/WinControl.h"

#include <QLineEdit>

class QToolButton;

// An edit with a button at its right end that runs OnButtonClick (a picker, usually). The button
// is pressed by the mouse or by Ctrl+Enter in the field. DirectInput off: the operator cannot
// type into the field (the program fills it from the picker) though it looks editable. ReadOnly:
// nothing can be typed and the button does nothing.
class TComboEdit : public QLineEdit, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool DirectInput READ DirectInput WRITE SetDirectInput)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE SetButtonHint)

public:
    explicit TComboEdit(QObject* AOwner = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& Value) { setText(Value); }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool Value);
    bool DirectInput() const { return m_directInput; }
    void SetDirectInput(bool Value);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int Value);
    int ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(int Value);
    QString ButtonHint() const;
    void SetButtonHint(const QString& Value);
    QToolButton* Button() const { return m_button; }

    // Runs OnButtonClick unless read-only.
    void ButtonClick();

    TNotifyEvent OnButtonClick;
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PlaceButton();
    void UpdateEditable();

    QToolButton* m_button;
    int m_buttonWidth = 21;
    bool m_readOnly = false;
    bool m_directInput = true;
};
