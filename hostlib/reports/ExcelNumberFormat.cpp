/*
 * Translates grid display patterns into spreadsheet number formats. Numeric patterns are cut at
 * unquoted semicolons and numberSection rewrites each section. Date patterns are walked token by
 * token in dateToken, which calls back into appendDate when a token stands for one of the patterns
 * in FormatSettings. Date results therefore depend on the settings in force at the time of the
 * call.
 */
#include "reports/ExcelNumberFormat.h"

#include "format/FormatSettings.h"

#include <QStringList>

namespace {

// Characters the spreadsheet shows as they stand outside quotes.
bool plainLiteral(QChar c) {
    return QStringView(u" $-+/():!^&~{}<>=%").contains(c);
}

// Literal text: characters the spreadsheet shows as they stand go out bare, runs of the others in
// one pair of quotes, a quote itself escaped.
void appendLiteral(QString& out, QStringView text) {
    // True while a quoted run is open in out. The text a"b becomes "a"\""b": the run closes before
    // the escaped quote and a new one opens after it.
    bool open = false;
    for (QChar c : text) {
        const bool bare = plainLiteral(c) || c == u'"';
        if (bare && open) {
            out += u'"';
            open = false;
        } else if (!bare && !open) {
            out += u'"';
            open = true;
        }
        out += c == u'"' ? QStringLiteral("\\\"") : QString(c);
    }
    if (open)
        out += u'"';
}

// Reads a quoted literal starting at text[i] (the quote); appends it and returns the index after it.
qsizetype quoted(QStringView text, qsizetype i, QString& out) {
    const QChar quote = text[i];
    const qsizetype end = text.indexOf(quote, i + 1);
    // A quote that is never closed takes the rest of the text as its literal.
    const qsizetype stop = end < 0 ? text.size() : end;
    appendLiteral(out, text.mid(i + 1, stop - i - 1));
    return end < 0 ? text.size() : end + 1;
}

// The integer digits "0", "#0", "00"... grouped in thousands: "#,##0", "#,#00".
QString grouped(QString digits) {
    // Padding to four digits makes room for the comma: "0" becomes "###0", then "#,##0"; "00000"
    // is long enough already and becomes "00,000".
    while (digits.size() < 4)
        digits.prepend(u'#');
    digits.insert(digits.size() - 3, u',');
    return digits;
}

QString numberSection(QStringView section) {
    // digitsStart and digitsEnd are offsets into out, not into section; -1 means not met yet.
    QString out;
    bool thousands = false;
    qsizetype digitsStart = -1;
    qsizetype digitsEnd = -1;
    bool afterPoint = false;
    for (qsizetype i = 0; i < section.size();) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            i = quoted(section, i, out);
            continue;
        }
        if (c == u',') {
            // The comma is just noted here and put back after the loop: "#,##0.00" first builds
            // "###0.00", whose integer part then becomes "#,##0".
            thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (!afterPoint && digitsEnd < 0) {
                if (digitsStart < 0)
                    digitsStart = out.size();
            }
            out += c;
        } else if (c == u'.') {
            if (digitsStart >= 0 && digitsEnd < 0)
                digitsEnd = out.size();
            afterPoint = true;
            out += c;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            if (digitsStart >= 0 && digitsEnd < 0)
                digitsEnd = out.size();
            // Keeps the digits of the exponent from being taken for the start of the integer part.
            afterPoint = true;
            out += QStringLiteral("E") + section[i + 1];
            ++i;
        } else {
            if (digitsStart >= 0 && digitsEnd < 0)
                digitsEnd = out.size();
            appendLiteral(out, section.mid(i, 1));
        }
        ++i;
    }
    if (thousands && digitsStart >= 0) {
        if (digitsEnd < 0)
            digitsEnd = out.size();
        out.replace(digitsStart, digitsEnd - digitsStart,
                    grouped(out.mid(digitsStart, digitsEnd - digitsStart)));
    }
    return out;
}

bool startsWith(QStringView text, qsizetype i, QStringView word) {
    return text.mid(i).startsWith(word, Qt::CaseInsensitive);
}

qsizetype runLength(QStringView text, qsizetype i) {
    qsizetype n = 1;
    while (i + n < text.size() && text[i + n].toLower() == text[i].toLower())
        ++n;
    return n;
}

void appendDate(QString& out, QStringView pattern, int depth);

// One token of a date pattern at pattern[i]; returns the index after it.
qsizetype dateToken(QString& out, QStringView pattern, qsizetype i, int depth) {
    const TFormatSettings& settings = FormatSettings();
    const QChar c = pattern[i].toLower();
    const qsizetype n = runLength(pattern, i);
    if (pattern[i] == u'\'' || pattern[i] == u'"')
        return quoted(pattern, i, out);
    // These markers are matched before the switch, which would take the a as literal text and the
    // m as a month.
    if (startsWith(pattern, i, u"am/pm")) {
        out += QStringLiteral("AM/PM");
        return i + 5;
    }
    if (startsWith(pattern, i, u"ampm")) {
        out += QStringLiteral("AM/PM");
        return i + 4;
    }
    if (startsWith(pattern, i, u"a/p")) {
        out += QStringLiteral("A/P");
        return i + 3;
    }
    switch (c.unicode()) {
    case u'd':
        // Five letters stand for the short date setting and six or more for the long one, with six
        // used up at a time; up to four pass through as they are.
        if (n >= 6)
            appendDate(out, settings.LongDateFormat, depth);
        else if (n == 5)
            appendDate(out, settings.ShortDateFormat, depth);
        else
            out += QString(n, u'd');
        return i + qMin<qsizetype>(n, 6);
    case u'm':
        out += QString(qMin<qsizetype>(n, 4), u'm');
        return i + qMin<qsizetype>(n, 4);
    case u'y':
        out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        return i + n;
    case u'h':
    case u's':
        out += QString(qMin<qsizetype>(n, 2), c);
        return i + qMin<qsizetype>(n, 2);
    case u'n':
        // Minutes are n in the grid's language but m in the spreadsheet's, which tells them from
        // months by the hours or seconds beside them: "hh:nn" gives "hh:mm" when the time
        // separator is a colon.
        out += QString(qMin<qsizetype>(n, 2), u'm');
        return i + qMin<qsizetype>(n, 2);
    case u'z':
        // Milliseconds become digit places: "ss.zzz" turns into "ss.000".
        out += n >= 3 ? QStringLiteral("000") : QStringLiteral("0");
        return i + qMin<qsizetype>(n, 3);
    case u't':
        appendDate(out, n >= 2 ? settings.LongTimeFormat : settings.ShortTimeFormat, depth);
        return i + qMin<qsizetype>(n, 2);
    case u'c':
        appendDate(out, settings.ShortDateFormat, depth);
        out += u' ';
        appendDate(out, settings.LongTimeFormat, depth);
        return i + 1;
    case u'/':
        appendLiteral(out, QString(settings.DateSeparator));
        return i + 1;
    case u':':
        appendLiteral(out, QString(settings.TimeSeparator));
        return i + 1;
    case u'.':
        out += u'.';
        return i + 1;
    default:
        appendLiteral(out, pattern.mid(i, 1));
        return i + 1;
    }
}

void appendDate(QString& out, QStringView pattern, int depth) {
    // Depth 0 is the caller's pattern, 1 and 2 are settings patterns reached through tokens such
    // as c. A settings pattern that refers to itself stops here instead of recursing without end.
    if (depth > 2) // the settings' own patterns do not nest further
        return;
    for (qsizetype i = 0; i < pattern.size();)
        i = dateToken(out, pattern, i, depth + 1);
}

} // namespace

QString ExcelNumberFormat(QStringView floatPattern) {
    QStringList sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < floatPattern.size(); ++i) {
        const QChar c = floatPattern[i];
        // Inside quotes a semicolon is literal text, and the literal ends at the same kind of
        // quote that began it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << numberSection(floatPattern.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last section has no semicolon after it; an empty pattern has this one alone and gives an
    // empty format.
    sections << numberSection(floatPattern.mid(start));
    // An empty negative section shows the positive one with a minus, as the grid does.
    if (sections.size() >= 2 && sections[1].isEmpty())
        sections[1] = u'-' + sections[0];
    // An empty zero section takes the positive picture: "0.0;;" becomes "0.0;-0.0;0.0".
    if (sections.size() >= 3 && sections[2].isEmpty())
        sections[2] = sections[0];
    return sections.join(u';');
}

QString ExcelDateFormat(QStringView dateTimePattern) {
    QString out;
    appendDate(out, dateTimePattern, 0);
    return out;
}
