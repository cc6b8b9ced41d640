/*
 * Scans the whole file once, line by line, tracking whether the current section is the wanted one,
 * and stops at the first matching key there.
 */
#include "qvLib/ReadIniValue.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringView>
#include <optional>

namespace {

// Reads "3 ; days" as 3 and "-5x" as -5; text that starts otherwise gives nullopt.
std::optional<int> LeadingInteger(QStringView text) {
    static const QRegularExpression integer(QStringLiteral(R"(^\s*([+-]?\d+))"));
    const QRegularExpressionMatch match = integer.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Digits too large for an int match the pattern but fail here, so they count as no number.
    bool ok = false;
    const int number = match.captured(1).toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

bool IsComment(QStringView line) {
    return line.startsWith(u';') || line.startsWith(u'#');
}

// The name of a "[section]" line, or nullopt for any other line.
std::optional<QStringView> SectionName(QStringView line) {
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype end = line.indexOf(u']');
    if (end < 0)
        return std::nullopt;
    return line.mid(1, end - 1).trimmed();
}

} // namespace

bool ReadIniValue(const QString& fileName, const QString& section, const QString& key, int& value) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    bool inSection = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // trimmed() does not drop a byte order mark, and one left before "[" would hide a section
        // header.
        if (line.startsWith(u'\xFEFF'))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || IsComment(line))
            continue;
        if (const auto name = SectionName(line)) {
            // Set afresh at each header, so a section that appears twice is searched in both
            // places.
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const auto number = LeadingInteger(line.mid(equals + 1));
        if (number)
            value = *number;
        // The first matching key decides, even without an integer; later duplicates are not read.
        return number.has_value();
    }
    return false;
}
