/*
 * Presents a text document as an indexed list of lines, one per block, and decides how a memo
 * treats a key press. Nothing is cached: reads look up the block by number and edits go through a
 * text cursor, so the list follows whatever is typed into the document.
 */
#include "stdctrls/MemoLines.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

TMemoLines::TMemoLines(QTextDocument* Document)
    : m_document(Document) {}

int TMemoLines::Count() const {
    // Qt gives even an empty document one block, so blockCount() alone would report one line.
    return m_document->isEmpty() ? 0 : m_document->blockCount();
}

QString TMemoLines::Strings(int Index) const {
    CheckIndex(Index, Count());
    return m_document->findBlockByNumber(Index).text();
}

void TMemoLines::Put(int Index, const QString& S) {
    CheckIndex(Index, Count());
    const QTextBlock block = m_document->findBlockByNumber(Index);
    QTextCursor cursor(block);
    // The selection stops before the block's separator, so the line is replaced without joining
    // the next one. A line break within S splits it into several lines.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(S);
}

void TMemoLines::Insert(int Index, const QString& S) {
    const int count = Count();
    // The extra one admits Index == count, which appends. With lines a and b, Insert(2, "c") adds
    // a break and c at the end, while Insert(1, "x") puts x and a break before b.
    CheckIndex(Index, count + 1);
    QTextCursor cursor(m_document);
    if (count == 0) {
        cursor.insertText(S);
    } else if (Index == count) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n") + S);
    } else {
        cursor.setPosition(m_document->findBlockByNumber(Index).position());
        cursor.insertText(S + QStringLiteral("\n"));
    }
}

void TMemoLines::Delete(int Index) {
    const int count = Count();
    CheckIndex(Index, count);
    const QTextBlock block = m_document->findBlockByNumber(Index);
    QTextCursor cursor(m_document);
    // For "a\nb\nc", Delete(1) removes positions 2 to 4, b and its break. Delete(2) starts at 2 +
    // 2 - 1 = 3, the break before c, because a block's length includes its separator.
    if (Index + 1 < count) {
        cursor.setPosition(block.position());
        cursor.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line goes with the line break before it.
        cursor.setPosition(Index > 0 ? block.previous().position() + block.previous().length() - 1 : 0);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
}

void TMemoLines::Clear() {
    // Qt also resets the undo history here, as it does in SetText.
    m_document->setPlainText(QString());
}

QString TMemoLines::Text() const {
    return m_document->toPlainText();
}

void TMemoLines::SetText(const QString& Value) {
    QString text = Value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_document->setPlainText(text);
}

TMemoKey ClassifyMemoKey(const QKeyEvent* Event, bool WantReturns, int MaxLength, int Length,
                         bool HasSelection) {
    const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (enter) {
        // Enter is settled before the length check, so MaxLength never holds back a line break.
        if (Event->modifiers() & Qt::ControlModifier)
            return TMemoKey::NewLine;
        return WantReturns ? TMemoKey::Insert : TMemoKey::PassToForm;
    }
    // Arrows carry no text and Backspace only a control character, so they pass even when the text
    // is full. A selection lets typing through as well, since the new character replaces it.
    const bool types = !Event->text().isEmpty() && Event->text().front().isPrint();
    if (types && MaxLength > 0 && Length >= MaxLength && !HasSelection)
        return TMemoKey::Refuse;
    return TMemoKey::Insert;
}
