#include "rowsetxml/RowsetXml.h"

#include "rowsetxml/RowsetXmlReader.h"
#include "rowsetxml/RowsetXmlWriter.h"
#include "xml/TextPosition.h"

#include <QStringDecoder>

namespace data::RowsetXml {

namespace {

// The encoding a text announces by its first bytes: a byte-order mark, or "<" followed or
// preceded by a zero byte (UTF-16 without a mark).
std::optional<QStringConverter::Encoding> utf16Encoding(const QByteArray& xml) {
    if (xml.size() < 2) {
        return std::nullopt;
    }
    const auto first = static_cast<unsigned char>(xml[0]);
    const auto second = static_cast<unsigned char>(xml[1]);
    if ((first == 0xFF && second == 0xFE) || (first == '<' && second == 0)) {
        return QStringConverter::Utf16LE;
    }
    if ((first == 0xFE && second == 0xFF) || (first == 0 && second == '<')) {
        return QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

// The refusal as the reader's callers see it: what is wrong, and where in the text as it was given.
ReadResult resultOf(RowsetXmlOutcome outcome, QByteArrayView original) {
    if (outcome.recordset) {
        return {std::move(outcome.recordset), {}};
    }
    const std::string_view text(original.data(), std::size_t(original.size()));
    const QString where = xml::TextPosition::at(text, outcome.offset).toString();
    if (outcome.notWellFormed) {
        return {nullptr, QStringLiteral("not well-formed XML at %1: %2").arg(where, outcome.what)};
    }
    return {nullptr, outcome.offset < 0 ? outcome.what : where + QStringLiteral(": ") + outcome.what};
}

// Parsing changes the text: the reader gets a copy, the refusal is placed in the original.
ReadResult readUtf8(QByteArrayView utf8) {
    QByteArray text(utf8.data(), utf8.size());
    return resultOf(readRowsetXml(text.data(), std::size_t(text.size())), utf8);
}

} // namespace

ReadResult read(const QByteArray& xml) {
    if (const auto encoding = utf16Encoding(xml)) {
        QStringDecoder decoder(*encoding); // drops the byte-order mark
        return read(QString(decoder.decode(xml)));
    }
    const QByteArrayView text(xml);
    return readUtf8(text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text);
}

ReadResult read(const QString& xml) {
    QStringView text(xml);
    if (text.startsWith(QChar(0xFEFF))) {
        text = text.sliced(1);
    }
    QByteArray utf8 = text.toUtf8(); // a text of its own: parsed in place without another copy
    RowsetXmlOutcome outcome = readRowsetXml(utf8.data(), std::size_t(utf8.size()));
    const bool refused = !outcome.recordset;
    return resultOf(std::move(outcome), refused ? text.toUtf8() : QByteArray());
}

QByteArray write(const Recordset& recordset) {
    return writeRowsetXml(recordset);
}

} // namespace data::RowsetXml
