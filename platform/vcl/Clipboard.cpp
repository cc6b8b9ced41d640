/*
 * Reads and writes the text of Qt's application-wide clipboard through one shared TClipboard,
 * which keeps no copy, so each call sees what the clipboard holds at that moment.
 */
#include "vcl/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString TClipboard::AsText() const {
    return QGuiApplication::clipboard()->text();
}

void TClipboard::SetAsText(const QString& Value) {
    QGuiApplication::clipboard()->setText(Value);
}

bool TClipboard::HasText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void TClipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
