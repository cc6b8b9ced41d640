#pragma once

#include <QString>

// The system clipboard, as text.
class TClipboard {
public:
    QString AsText() const;
    void SetAsText(const QString& Value);
    bool HasText() const;
    void Clear();
};

TClipboard* Clipboard();
