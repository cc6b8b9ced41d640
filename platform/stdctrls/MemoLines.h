#pragma once

#include "vcl/Classes.h"

#include <QPointer>
#include <QTextDocument>

class QKeyEvent;

// The lines of a multi-line text control as a string list, over its document: each line is a
// paragraph; an empty document has no lines.
class TMemoLines : public TStrings {
public:
    explicit TMemoLines(QTextDocument* Document);

    int Count() const override;
    QString Strings(int Index) const override;
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;

    // The control's text as it stands (lines joined by line breaks, no break after the last);
    // setting it splits at CRLF or LF.
    QString Text() const override;
    void SetText(const QString& Value) override;

private:
    QPointer<QTextDocument> m_document;
};

// How a multi-line control treats a key: Enter breaks the line only with WantReturns (Ctrl+Enter
// always does); otherwise it goes on to the form (its default button). Typing stops at MaxLength
// characters (0: no limit).
enum class TMemoKey { Insert, NewLine, PassToForm, Refuse };
TMemoKey ClassifyMemoKey(const QKeyEvent* Event, bool WantReturns, int MaxLength, int Length,
                         bool HasSelection);
