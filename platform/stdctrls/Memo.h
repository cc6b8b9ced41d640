#pragma once

#include "stdctrls/TextEditControl.h"

#include <QPlainTextEdit>

// A multi-line plain-text edit. Lines() are its lines; keys and OnChange as TTextEditControl.
class TMemo : public TTextEditControl<QPlainTextEdit> {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    VCL_TEXT_EDIT_PROPERTIES

public:
    explicit TMemo(QObject* AOwner = nullptr);
};
