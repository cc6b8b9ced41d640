#include "methods/Params.h"

#include "methods/DateText.h"
#include "methods/MethodError.h"
#include "xml/XmlDocument.h"

#include <QSet>
#include <limits>

namespace server {

Params Params::parse(const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    xml::XmlDocument document;
    if (!document.loadXml(text) || document.root().isNull())
        throw MethodError(ErrorCode::BadParameter,
                          QStringLiteral("参数格式错误，不是有效的XML：%1").arg(document.errorText()));
    return fromElement(document.root());
}

Params Params::fromElement(const xml::XmlElement& element) {
    Params params;
    params.m_name = element.name();
    for (const QString& name : element.attributeNames())
        params.m_attributes.append({name, element.attribute(name)});
    for (const xml::XmlElement& child : element.children())
        params.m_children.append(fromElement(child));
    return params;
}

const QString* Params::find(const QString& name) const {
    for (const auto& [key, value] : m_attributes)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    return nullptr;
}

void Params::refuseValue(const QString& name, const QString& kind) const {
    throw MethodError(ErrorCode::BadParameter,
                      QStringLiteral("参数“%1”的值“%2”不是%3").arg(name, *find(name), kind));
}

bool Params::has(const QString& name) const {
    return find(name) != nullptr;
}

QString Params::text(const QString& name) const {
    const QString* value = find(name);
    if (!value)
        throw MethodError(ErrorCode::BadParameter, QStringLiteral("参数缺少“%1”").arg(name));
    return *value;
}

std::optional<QString> Params::optionalText(const QString& name) const {
    const QString* value = find(name);
    return value ? std::optional<QString>(*value) : std::nullopt;
}

std::int64_t Params::integer(const QString& name) const {
    const QString value = text(name).trimmed();
    bool ok = false;
    const std::int64_t number = value.toLongLong(&ok);
    if (!ok)
        refuseValue(name, QStringLiteral("整数"));
    return number;
}

int Params::int32(const QString& name) const {
    const std::int64_t number = integer(name);
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        refuseValue(name, QStringLiteral("有效的编号"));
    return static_cast<int>(number);
}

QList<int> Params::int32List(const QString& name) const {
    QList<int> numbers;
    QSet<int> seen;
    for (const QString& piece : text(name).split(u',')) {
        const QString item = piece.trimmed();
        if (item.isEmpty())
            continue;
        bool ok = false;
        const int number = item.toInt(&ok);
        if (!ok)
            throw MethodError(ErrorCode::BadParameter,
                              QStringLiteral("参数“%1”中的“%2”不是有效的编号").arg(name, item));
        if (!seen.contains(number)) {
            seen.insert(number);
            numbers.append(number);
        }
    }
    return numbers;
}

std::optional<std::int64_t> Params::optionalInteger(const QString& name) const {
    const QString* value = find(name);
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return integer(name);
}

QDate Params::date(const QString& name) const {
    const std::optional<QDate> value = optionalDate(name);
    if (!value) {
        if (!has(name))
            text(name); // reports the missing attribute
        throw MethodError(ErrorCode::BadParameter, QStringLiteral("参数“%1”不能为空").arg(name));
    }
    return *value;
}

std::optional<QDate> Params::optionalDate(const QString& name) const {
    const QString* value = find(name);
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QDate> date = DateText::parse(*value);
    if (!date)
        refuseValue(name, QStringLiteral("有效的日期"));
    return date;
}

bool Params::flag(const QString& name, bool fallback) const {
    const QString* value = find(name);
    if (!value || value->trimmed().isEmpty())
        return fallback;
    const QString text = value->trimmed();
    if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    refuseValue(name, QStringLiteral("1或0"));
}

QList<Params> Params::children(const QString& name) const {
    QList<Params> result;
    for (const Params& child : m_children)
        if (child.m_name.compare(name, Qt::CaseInsensitive) == 0)
            result.append(child);
    return result;
}

} // namespace server
