/*
 * Turns the text of a filter condition into a tree of comparisons joined by AND and OR. The parser
 * descends from OR to AND to a single comparison, and starts again at OR inside each '('; its
 * methods share one position that moves forward through the text. A syntax error is thrown as a
 * ParseError from wherever it is found and caught in parse(), which hands it back as a message in
 * the result. Field names, operators and values are taken as written, without checking that a
 * field exists or that a value suits it.
 */
#include "recordset/Criteria.h"

#include <QDate>

namespace data::criteria {

namespace {

struct ParseError {
    QString message;
};

// Decides where an unbracketed field name ends, and also whether a keyword or number stops cleanly
// or runs on into more letters.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// A date literal's text: yyyy-mm-dd, yyyy/mm/dd or m/d/yyyy, then optionally hh:mm[:ss].
std::optional<Timestamp> parseDate(QStringView text) {
    text = text.trimmed();
    const qsizetype space = text.indexOf(u' ');
    const QStringView datePart = space < 0 ? text : text.left(space);
    const QStringView timePart = space < 0 ? QStringView() : text.mid(space + 1).trimmed();
    // Mixed separators fail on the part count: "2024-05/06" splits at '-' into two parts.
    const QChar separator = datePart.contains(u'-') ? u'-' : u'/';
    const auto parts = datePart.split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    const int first = parts[0].toInt(&ok[0]);
    const int second = parts[1].toInt(&ok[1]);
    const int third = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    // A first part of four characters means year first; otherwise the order is month, day, year,
    // so "3/5/2024" is 5 March.
    const QDate date = parts[0].size() == 4 ? QDate(first, second, third) : QDate(third, first, second);
    if (!date.isValid())
        return std::nullopt;
    Timestamp stamp = Timestamp::fromDate(date);
    if (!timePart.isEmpty()) {
        const auto pieces = timePart.split(u':');
        // Seconds may be missing and then stay 0, but an hour alone is refused.
        if (pieces.size() < 2 || pieces.size() > 3)
            return std::nullopt;
        int units[3] = {0, 0, 0};
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            bool valid = false;
            units[i] = pieces[i].toInt(&valid);
            if (!valid)
                return std::nullopt;
        }
        const QTime time(units[0], units[1], units[2]);
        if (!time.isValid())
            return std::nullopt;
        stamp.nanosOfDay = std::int64_t(time.msecsSinceStartOfDay()) * 1'000'000;
    }
    return stamp;
}

// Parsing and evaluating recurse once per level of '(', so the levels are bounded; criteria that
// people and programs write nest a few levels at most.
constexpr int maxNesting = 100;

// Parses one text once. It keeps only a view, so the text must stay alive until parseAll()
// returns.
class Parser {
public:
    explicit Parser(QStringView text)
        : m_text(text) {}

    Node parseAll() {
        Node root = parseOr();
        skipSpace();
        // Text left over after a complete condition is an error, not ignored: "A=1 B=2" stops at
        // position 5 with B=2 as the word found. A ')' that shows up here has no partner, since
        // parsePrimary() consumes the matched ones.
        if (m_pos < m_text.size()) {
            if (m_text[m_pos] == u')')
                fail(QStringLiteral("')' without a matching '('"), m_pos);
            fail(QStringLiteral("AND or OR expected, found '%1'").arg(nextWord()), m_pos);
        }
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what, qsizetype pos) const {
        // m_pos counts from 0, the messages from 1.
        throw ParseError{QStringLiteral("%1 at position %2").arg(what).arg(pos + 1)};
    }

    void skipSpace() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    QString nextWord() const {
        qsizetype end = m_pos;
        while (end < m_text.size() && !m_text[end].isSpace())
            ++end;
        // Cut to 20 characters to keep error messages short; the position does not move.
        return m_text.mid(m_pos, std::min<qsizetype>(end - m_pos, 20)).toString();
    }

    // The keyword at the current position, followed by a non-name character; consumed when present.
    bool acceptKeyword(QStringView keyword) {
        // Blanks are skipped even when the keyword then turns out not to be there.
        skipSpace();
        const qsizetype end = m_pos + keyword.size();
        if (end > m_text.size() ||
            m_text.mid(m_pos, keyword.size()).compare(keyword, Qt::CaseInsensitive) != 0)
            return false;
        // Keeps "ORDER" from being read as OR. Only the character after the keyword is tested, so
        // 'x'OR is accepted without a blank.
        if (end < m_text.size() && isNameChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }

    // AND binds tighter because each operand of OR is a whole parseAnd(): a AND b OR c becomes
    // Or(And(a, b), c). A single operand is returned without a group, so a group has at least two
    // children, and a OR b OR c is one group of three, not nested pairs.
    Node parseOr() {
        Node first = parseAnd();
        if (!acceptKeyword(u"OR"))
            return first;
        Node group;
        group.kind = Node::Kind::Or;
        group.children.push_back(std::move(first));
        do
            group.children.push_back(parseAnd());
        while (acceptKeyword(u"OR"));
        return group;
    }

    Node parseAnd() {
        Node first = parsePrimary();
        if (!acceptKeyword(u"AND"))
            return first;
        Node group;
        group.kind = Node::Kind::And;
        group.children.push_back(std::move(first));
        do
            group.children.push_back(parsePrimary());
        while (acceptKeyword(u"AND"));
        return group;
    }

    Node parsePrimary() {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == u'(') {
            // Remembered so that a missing ')' is reported at the '(' it belongs to, not at the
            // end of the text.
            const qsizetype open = m_pos++;
            if (m_depth == maxNesting)
                fail(QStringLiteral("more than %1 nested '('").arg(maxNesting), open);
            ++m_depth;
            Node inner = parseOr();
            // Counts the levels open at the moment, so any number of groups side by side is
            // allowed. After an error the count stays raised, which does no harm as the parser is
            // not used again.
            --m_depth;
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != u')')
                fail(QStringLiteral("missing ')' for the '('"), open);
            ++m_pos;
            // Parentheses leave no node of their own; they only shape the tree.
            return inner;
        }
        Node node;
        node.comparison = parseComparison();
        return node;
    }

    Comparison parseComparison() {
        Comparison comparison;
        skipSpace();
        // Kept one-based like the positions in the messages, so that later complaints about the
        // field or the value can point into the text the same way.
        comparison.fieldPosition = m_pos + 1;
        comparison.field = parseFieldName();
        comparison.op = parseOp(comparison.field);
        skipSpace();
        comparison.valuePosition = m_pos + 1;
        comparison.value = parseValue(comparison.field);
        return comparison;
    }

    QString parseFieldName() {
        if (m_pos >= m_text.size())
            fail(QStringLiteral("a field name expected, the text ends"), m_pos);
        if (m_text[m_pos] == u'[') {
            // Brackets allow blanks and any other character except ']', which cannot be escaped.
            // The name is returned untrimmed, though a blank one is refused.
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                fail(QStringLiteral("missing ']' for the field name"), m_pos);
            const QString name = m_text.mid(m_pos + 1, close - m_pos - 1).toString();
            if (name.trimmed().isEmpty())
                fail(QStringLiteral("empty field name"), m_pos);
            m_pos = close + 1;
            return name;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            fail(QStringLiteral("a field name expected, found '%1'").arg(nextWord()), start);
        return m_text.mid(start, m_pos - start).toString();
    }

    Op parseOp(const QString& field) {
        skipSpace();
        const auto at = [&](qsizetype offset) {
            // Past the end this gives a null character, which matches no operator, so looking two
            // characters ahead needs no further check.
            return m_pos + offset < m_text.size() ? m_text[m_pos + offset] : QChar();
        };
        const auto take = [&](qsizetype length, Op op) {
            m_pos += length;
            return op;
        };
        if (at(0) == u'=')
            return take(1, Op::Equal);
        // The two-character operators come before '<' and '>'. The other way round "<=" would be
        // taken as Less and the value would start at '='.
        if (at(0) == u'<' && at(1) == u'>')
            return take(2, Op::NotEqual);
        if (at(0) == u'<' && at(1) == u'=')
            return take(2, Op::LessEqual);
        if (at(0) == u'>' && at(1) == u'=')
            return take(2, Op::GreaterEqual);
        if (at(0) == u'<')
            return take(1, Op::Less);
        if (at(0) == u'>')
            return take(1, Op::Greater);
        if (acceptKeyword(u"LIKE"))
            return Op::Like;
        if (m_pos >= m_text.size())
            fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=, LIKE) expected after '%1', the text ends")
                     .arg(field),
                 m_pos);
        // fail() does not return, so no return statement is needed after it.
        fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=, LIKE) expected after '%1', found '%2'")
                 .arg(field, nextWord()),
             m_pos);
    }

    Literal parseValue(const QString& field) {
        if (m_pos >= m_text.size())
            fail(QStringLiteral("a value expected for '%1', the text ends").arg(field), m_pos);
        const QChar c = m_text[m_pos];
        if (c == u'\'' || c == u'"')
            return parseQuoted(c);
        if (c == u'#')
            return parseDateLiteral();
        // The first character decides the kind of value. A bare word other than NULL, TRUE or
        // FALSE is refused, so text has to be quoted.
        if (c.isDigit() || c == u'.' || c == u'-' || c == u'+')
            return parseNumber();
        Literal literal;
        if (acceptKeyword(u"NULL")) {
            literal.kind = Literal::Kind::Null;
            return literal;
        }
        const bool isTrue = acceptKeyword(u"TRUE");
        if (isTrue || acceptKeyword(u"FALSE")) {
            literal.kind = Literal::Kind::Boolean;
            literal.flag = isTrue;
            // The text gets one fixed spelling, whatever case was typed.
            literal.text = isTrue ? QStringLiteral("True") : QStringLiteral("False");
            return literal;
        }
        fail(QStringLiteral("a value ('text', number, #date#, NULL) expected for '%1', found '%2'")
                 .arg(field, nextWord()),
             m_pos);
    }

    // Either quote character may open the text and the same one has to close it. Doubled, it
    // stands for itself: 'it''s' gives it's. The other kind of quote is ordinary text inside.
    Literal parseQuoted(QChar quote) {
        const qsizetype start = m_pos++;
        Literal literal;
        while (true) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("the quoted text is not closed"), start);
            if (m_text[m_pos] == quote) {
                if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == quote) {
                    literal.text += quote;
                    m_pos += 2;
                    continue;
                }
                ++m_pos;
                return literal;
            }
            literal.text += m_text[m_pos++];
        }
    }

    Literal parseDateLiteral() {
        const qsizetype start = m_pos;
        const qsizetype close = m_text.indexOf(u'#', m_pos + 1);
        if (close < 0)
            fail(QStringLiteral("the date is not closed with '#'"), start);
        Literal literal;
        literal.kind = Literal::Kind::Date;
        literal.text = m_text.mid(start + 1, close - start - 1).toString();
        // Parsed here rather than when the condition is evaluated, so a bad date is reported with
        // its position.
        const auto date = parseDate(literal.text);
        if (!date)
            fail(QStringLiteral("'%1' is not a date (yyyy-mm-dd or m/d/yyyy, optionally hh:mm:ss)")
                     .arg(literal.text),
                 start);
        literal.date = *date;
        m_pos = close + 1;
        return literal;
    }

    Literal parseNumber() {
        const qsizetype start = m_pos;
        if (m_text[m_pos] == u'-' || m_text[m_pos] == u'+')
            ++m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
            ++m_pos;
        const qsizetype mantissaEnd = m_pos;
        if (m_pos < m_text.size() && (m_text[m_pos] == u'e' || m_text[m_pos] == u'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == u'-' || m_text[m_pos] == u'+'))
                ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
        }
        Literal literal;
        literal.kind = Literal::Kind::Number;
        literal.text = m_text.mid(start, m_pos - start).toString();
        bool ok = false;
        literal.number = literal.text.toDouble(&ok);
        // "12abc" stops scanning at 'a', a name character, and is reported whole by joining "12"
        // with the word that follows.
        if (!ok || (m_pos < m_text.size() && isNameChar(m_text[m_pos])))
            fail(QStringLiteral("'%1' is not a number").arg(literal.text + nextWord()), start);
        // The exact value is set only when no exponent was written: 0.10 gets both forms, 1e3 only
        // the double.
        if (mantissaEnd == m_pos)
            literal.exact = Decimal::parse(literal.text);
        return literal;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_depth = 0; // '(' open around the current position
};

} // namespace

Parsed parse(QStringView text) {
    Parsed parsed;
    if (text.trimmed().isEmpty()) {
        parsed.error = QStringLiteral("empty criteria");
        return parsed;
    }
    try {
        // The root is assigned only after the whole text has parsed, so a failed parse never
        // leaves half a tree behind.
        parsed.root = Parser(text).parseAll();
    } catch (const ParseError& error) {
        parsed.error = error.message;
    }
    return parsed;
}

// Gives each operator the spelling parseOp() reads, so the two have to change together.
QString opText(Op op) {
    switch (op) {
    case Op::Equal:
        return QStringLiteral("=");
    case Op::NotEqual:
        return QStringLiteral("<>");
    case Op::Less:
        return QStringLiteral("<");
    case Op::Greater:
        return QStringLiteral(">");
    case Op::LessEqual:
        return QStringLiteral("<=");
    case Op::GreaterEqual:
        return QStringLiteral(">=");
    case Op::Like:
        return QStringLiteral("LIKE");
    }
    return QString();
}

} // namespace data::criteria
