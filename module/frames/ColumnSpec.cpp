/*
 * Turns a short settings text into optional column settings. The text is upper-cased, cut into
 * items by splitDelimited, and each item is divided into key and value and read by the reader for
 * its type. For "Width=30;Title=序号;Index=0" the items are WIDTH=30, TITLE=序号 and INDEX=0, and the
 * index is kept only if the grid has a column.
 */
#include "frames/ColumnSpec.h"

#include "qvLib/qvUtils.h"

namespace {

// Upper case of ASCII letters only; other characters stay as they are.
QString asciiUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return result;
}

std::optional<int> readInteger(const QString& value) {
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// "TRUE", "FALSE" or a plain decimal number (non-zero true); nullopt for anything else, "NAN"
// and "INF" included.
std::optional<bool> readBoolean(const QString& value) {
    if (value == QLatin1String("TRUE"))
        return true;
    if (value == QLatin1String("FALSE"))
        return false;
    if (!isNumeric(value))
        return std::nullopt;
    return value.toDouble() != 0;
}

std::optional<TAlignment> readAlignment(const QString& value) {
    // Searching inside the value lets full constant names work: taRightJustify arrives as
    // TARIGHTJUSTIFY and gives right.
    if (value.contains(QLatin1String("LEFT")))
        return taLeftJustify;
    if (value.contains(QLatin1String("RIGHT")))
        return taRightJustify;
    if (value.contains(QLatin1String("CENTER")))
        return taCenter;
    return std::nullopt;
}

// Keeps a readable value, so that an unreadable later item changes nothing.
template <class T> void keep(std::optional<T>& setting, const std::optional<T>& value) {
    // Copying an empty value would erase an earlier setting; with "Width=30;Width=x" the width
    // stays 30.
    if (value)
        setting = value;
}

} // namespace

TColumnSpec parseColumnSpec(const QString& spec, int columnCount) {
    TColumnSpec result;
    const QString text = asciiUpper(spec);
    // One semicolon anywhere makes commas ordinary text: "Title=A,B;Width=5" keeps the title A,B,
    // while "Title=A,B" alone gives TITLE=A and a stray B that is ignored.
    const QChar delimiter = text.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    for (const QString& item : splitDelimited(text, delimiter)) {
        // Only the first equals sign divides the item, so a title may contain more of them.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = item.left(equals);
        const QString value = item.mid(equals + 1).trimmed();
        if (value.isEmpty())
            continue;
        if (key == QLatin1String("WIDTH")) {
            keep(result.width, readInteger(value));
        } else if (key == QLatin1String("TITLE")) {
            result.title = value;
        } else if (key == QLatin1String("ALIGNMENT") || key == QLatin1String("ALIGN")) {
            keep(result.alignment, readAlignment(value));
        } else if (key == QLatin1String("WORDWRAP")) {
            keep(result.wordWrap, readBoolean(value));
        } else if (key == QLatin1String("CHECKBOX") || key == QLatin1String("CHECKBOXS")) {
            keep(result.checkboxes, readBoolean(value));
        } else if (key == QLatin1String("AUTOWIDTH")) {
            keep(result.autoWidth, readBoolean(value));
        } else if (key == QLatin1String("INDEX")) {
            const std::optional<int> index = readInteger(value);
            // The range test comes before the assignment, so an index outside the grid also leaves
            // an earlier good one standing. With 3 columns, 0 to 2 pass.
            if (index && *index >= 0 && *index < columnCount)
                result.index = index;
        }
    }
    return result;
}

QStringList splitDelimited(const QString& text, QChar delimiter) {
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipBlanks = [&] {
        while (i < n && text[i] <= QLatin1Char(' '))
            ++i;
    };
    // Leading blanks go first, so an empty or blank text never enters the loop and gives an empty
    // list.
    skipBlanks();
    while (i < n) {
        QString part;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    // The second quote of a pair must be consumed here, or it would be taken for
                    // the closing one. A quote left open runs to the end of the text.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        part += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                part += text[i++];
            }
        } else {
            // Quotes count only at the start of a part, so an item with a blank is quoted as a
            // whole: "Title=a b" in quotes is one item, but Title="a b" breaks at the blank.
            while (i < n && text[i] > QLatin1Char(' ') && text[i] != delimiter)
                part += text[i++];
        }
        parts << part;
        skipBlanks();
        // The delimiter is optional after a part, since blanks already separate: "a b,c" gives a,
        // b and c. In "a,,b" the second comma is met at the start of a part and yields an empty
        // one.
        if (i < n && text[i] == delimiter) {
            ++i;
            skipBlanks();
            if (i == n)
                parts << QString(); // a trailing delimiter ends with an empty part
        }
    }
    return parts;
}
