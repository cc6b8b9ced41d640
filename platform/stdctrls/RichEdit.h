#pragma once

#include "stdctrls/TextEditControl.h"

#include <QTextEdit>

// A multi-line edit for formatted text; Lines() are its paragraphs as plain text. PlainText on:
// pasted text loses its formatting. Keys and OnChange as TTextEditControl (as TMemo).
class TRichEdit : public TTextEditControl<QTextEdit> {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool PlainText READ PlainText WRITE SetPlainText)
    VCL_TEXT_EDIT_PROPERTIES

public:
    explicit TRichEdit(QObject* AOwner = nullptr);

    bool PlainText() const { return !acceptRichText(); }
    void SetPlainText(bool Value) { setAcceptRichText(!Value); }
};
