#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <utility>

namespace xml {
class XmlElement;
}

namespace server {

// The attributes of one element of a parameter text. Attribute and element names are matched
// without regard to case ("Verify" and "verify" are one attribute), because callers spell them
// both ways. Values are read strictly: a missing required attribute or a value that is not of
// its kind is a MethodError (BadParameter) naming the attribute.
class Params {
public:
    // Reads a parameter text: one root element. An empty text gives an element without
    // attributes (methods that take no parameter). Text that is not XML is refused.
    static Params parse(const QString& text);

    bool has(const QString& name) const;
    QString text(const QString& name) const;                        // required, may be empty
    std::optional<QString> optionalText(const QString& name) const; // absent -> nullopt
    std::int64_t integer(const QString& name) const;                // required
    int int32(const QString& name) const;                           // required, within 32 bits
    // A comma-separated list of numbers ("1,2,3"; blanks and empty pieces left out), each
    // number once, in their order.
    QList<int> int32List(const QString& name) const;
    std::optional<std::int64_t> optionalInteger(const QString& name) const; // absent or empty -> nullopt
    QDate date(const QString& name) const;                                  // required, not empty
    std::optional<QDate> optionalDate(const QString& name) const;           // absent or empty -> nullopt
    // "1"/"0" (also "True"/"False"); absent gives the fallback.
    bool flag(const QString& name, bool fallback) const;

    // The child elements of that name, in document order.
    QList<Params> children(const QString& name) const;

private:
    static Params fromElement(const xml::XmlElement& element);
    const QString* find(const QString& name) const;
    [[noreturn]] void refuseValue(const QString& name, const QString& kind) const;
    QString m_name;
    QList<std::pair<QString, QString>> m_attributes;
    QList<Params> m_children;
};

} // namespace server
