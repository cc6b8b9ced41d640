#include "RowsetXml.h"

#include "RowsetXmlReader.h"
#include "RowsetXmlWriter.h"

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

} // namespace

ReadResult read(const QByteArray& xml) {
    if (const auto encoding = utf16Encoding(xml)) {
        QStringDecoder decoder(*encoding); // drops the byte-order mark
        return read(QString(decoder.decode(xml)));
    }
    if (xml.startsWith("\xEF\xBB\xBF")) {
        return readRowsetXml(xml.sliced(3));
    }
    return readRowsetXml(xml);
}

ReadResult read(const QString& xml) {
    QStringView text(xml);
    if (text.startsWith(QChar(0xFEFF))) {
        text = text.sliced(1);
    }
    return readRowsetXml(text.toUtf8());
}

QByteArray write(const Recordset& recordset) {
    return writeRowsetXml(recordset);
}

} // namespace data::RowsetXml
