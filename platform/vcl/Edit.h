#pragma once

#include "vcl/WinControl.h"

#include <QLineEdit>

// A single-line text field.
class TEdit : public QLineEdit, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)

public:
    explicit TEdit(QObject* AOwner = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& Value) { setText(Value); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool Value) { setReadOnly(Value); }
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int Value);

    // Runs whenever the text changes, by typing or by the program.
    TNotifyEvent OnChange;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
};

// A line edit's length limit as MaxLength counts it: 0 for none (Qt's default limit).
int LineEditMaxLength(const QLineEdit* Edit);
void SetLineEditMaxLength(QLineEdit* Edit, int Value);
