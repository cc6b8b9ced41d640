/*
 * Turns parameter text into Params handles and reads typed values from them. parse and parseUtf8
 * both arrive at valid UTF-8 and hand it to readUtf8, which deals with blank and oversized text
 * before ParamReader builds the document. Attribute getters go through find, which searches only
 * the handle's own element and decodes the value afresh on each call, while children returns
 * further handles on the same shared document. Bad input ends in refuse, which throws MethodError
 * with BadParameter.
 */
#include "methods/Params.h"

#include "methods/DateText.h"
#include "methods/MethodError.h"
#include "methods/ParamReader.h"
#include "methods/UnicodeText.h"

#include <QSet>
#include <limits>

namespace server {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw MethodError(ErrorCode::BadParameter, message);
}

void requireSize(qsizetype size) {
    if (size > ParamReader::kMaxBytes)
        refuse(QStringLiteral("参数文本过长：超过%1字节").arg(ParamReader::kMaxBytes));
}

bool isBlank(QByteArrayView text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

const QString kNotStorable = QStringLiteral("参数文本中含有空字符或不成对的代理项，不能按原样保存");

// Valid UTF-8 from here on.
Params readUtf8(QByteArray text) {
    // Needed again after the check in parse, which counted UTF-16 units: 400,000 Chinese
    // characters pass there but take 1,200,000 bytes here, above the limit of 1,048,576.
    requireSize(text.size());
    // Blank text yields a Params without a document, for which find and children return nothing;
    // the XML reader would refuse it for having no root.
    if (isBlank(text))
        return {};
    // Names and values are later read as NUL-terminated strings, so a NUL inside the text would
    // cut one short.
    if (text.contains('\0'))
        refuse(kNotStorable);
    return ParamReader::read(std::move(text));
}

} // namespace

Params Params::parse(QStringView text) {
    requireSize(text.size()); // every character takes at least one byte
    // Half a surrogate pair has no UTF-8 form; Qt writes it as '?', so only a text with a '?'
    // needs the closer look.
    QByteArray utf8 = text.toUtf8();
    // The check looks at the original text, so a question mark the caller really wrote does not
    // cause a refusal by itself.
    if (utf8.contains('?') && !UnicodeText::isStorable(text))
        refuse(kNotStorable);
    return readUtf8(std::move(utf8));
}

Params Params::parseUtf8(QByteArrayView text) {
    requireSize(text.size());
    // Must come before the reader, which expects valid UTF-8; QString::fromUtf8 would later
    // replace bad bytes silently.
    if (!UnicodeText::isValidUtf8(text))
        refuse(QStringLiteral("参数文本不是有效的UTF-8编码"));
    return readUtf8(text.toByteArray());
}

bool Params::sameName(const char* a, const char* b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    // The loop stops at the end of the shorter name, so this holds only if both ended together:
    // "Rate" against "RateX" compares NUL with 'X' and fails.
    return *a == *b;
}

// The first match is the only one, since ParamReader refuses an element with two attributes of the
// same name.
std::optional<QString> Params::find(const QString& name) const {
    if (!m_document)
        return std::nullopt;
    const QByteArray wanted = name.toUtf8();
    const ParamDocument::Element& element = m_document->elements[std::size_t(m_element)];
    for (int i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i) {
        const ParamDocument::Attribute& attribute = m_document->attributes[std::size_t(i)];
        if (sameName(attribute.name, wanted.constData()))
            return QString::fromUtf8(attribute.value);
    }
    return std::nullopt;
}

// Call it only for an attribute known to be present, because the result of find is dereferenced
// unchecked.
void Params::refuseValue(const QString& name, const QString& kind) const {
    refuse(QStringLiteral("参数“%1”的值“%2”不是%3").arg(name, excerpt(*find(name)), kind));
}

bool Params::has(const QString& name) const {
    return find(name).has_value();
}

QString Params::text(const QString& name) const {
    const std::optional<QString> value = find(name);
    if (!value)
        refuse(QStringLiteral("参数缺少“%1”").arg(name));
    return *value;
}

std::optional<QString> Params::optionalText(const QString& name) const {
    return find(name);
}

std::int64_t Params::integer(const QString& name) const {
    const QString value = text(name).trimmed();
    bool ok = false;
    // Fails on blank text and on numbers beyond 64 bits as well as on other text, so all of these
    // are refused.
    const std::int64_t number = value.toLongLong(&ok);
    if (!ok)
        refuseValue(name, QStringLiteral("整数"));
    return number;
}

int Params::int32(const QString& name) const {
    const std::int64_t number = integer(name);
    // 3000000000 is a good 64-bit integer but exceeds 2147483647; without this check the cast
    // would turn it into a different number.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        refuseValue(name, QStringLiteral("有效的编号"));
    return static_cast<int>(number);
}

QList<int> Params::int32List(const QString& name) const {
    QList<int> numbers;
    QSet<int> seen;
    const QString list = text(name);
    // Counted before splitting: n commas make n + 1 pieces, so 9,999 commas are the most allowed.
    // Empty and repeated pieces count towards the limit too.
    if (list.count(u',') >= kMaxListItems)
        refuse(QStringLiteral("参数“%1”中的编号过多：超过%2个").arg(name).arg(kMaxListItems));
    for (const QStringView piece : QStringView(list).split(u',')) {
        const QStringView item = piece.trimmed();
        if (item.isEmpty())
            continue;
        bool ok = false;
        const int number = item.toInt(&ok);
        if (!ok)
            refuse(QStringLiteral("参数“%1”中的“%2”不是有效的编号").arg(name, excerpt(item)));
        // The set finds repeats quickly and the list keeps the order of first appearance: "3,
        // 1,,3" gives 3, 1.
        if (!seen.contains(number)) {
            seen.insert(number);
            numbers.append(number);
        }
    }
    return numbers;
}

std::optional<std::int64_t> Params::optionalInteger(const QString& name) const {
    const std::optional<QString> value = find(name);
    // Blank has to be caught here, because integer would refuse it instead of treating it as
    // absent.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return integer(name);
}

QDate Params::date(const QString& name) const {
    const std::optional<QDate> value = optionalDate(name);
    // optionalDate gives the same answer for missing and blank, so the two are told apart here to
    // give each its own message; for a missing attribute text throws and the line after it is not
    // reached.
    if (!value) {
        if (!has(name))
            text(name); // reports the missing attribute
        refuse(QStringLiteral("参数“%1”不能为空").arg(name));
    }
    return *value;
}

std::optional<QDate> Params::optionalDate(const QString& name) const {
    const std::optional<QString> value = find(name);
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QDate> date = DateText::parse(*value);
    if (!date)
        refuseValue(name, QStringLiteral("有效的日期"));
    return date;
}

// A blank value also gives the fallback, but any other text, such as "2" or "yes", is refused
// rather than read as the fallback.
bool Params::flag(const QString& name, bool fallback) const {
    const std::optional<QString> value = find(name);
    if (!value || value->trimmed().isEmpty())
        return fallback;
    const QString text = value->trimmed();
    if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    refuseValue(name, QStringLiteral("1或0"));
}

// Finds direct children only, not deeper descendants. Each handle shares ownership of the
// document, so it stays valid after the parent Params is gone.
QList<Params> Params::children(const QString& name) const {
    QList<Params> result;
    if (!m_document)
        return result;
    const QByteArray wanted = name.toUtf8();
    const ParamDocument::Element& element = m_document->elements[std::size_t(m_element)];
    for (int i = element.firstChild; i < element.firstChild + element.childCount; ++i)
        if (sameName(m_document->elements[std::size_t(i)].name, wanted.constData()))
            result.append(Params(m_document, i));
    return result;
}

} // namespace server
