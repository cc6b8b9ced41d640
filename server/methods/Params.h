#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace server {

// The attributes of one element of a parameter text. Attribute and element names are matched
// without regard to case ("Verify" and "verify" are one attribute, and one element may not
// hold both), because callers spell them both ways. Values are read strictly: a missing
// required attribute or a value that is not of its kind is a MethodError (BadParameter) naming
// the attribute; a message quotes at most the start of a value.
class Params {
public:
    // A list attribute ("1,2,3") holds at most this many items.
    static constexpr int kMaxListItems = 10'000;

    // Reads a parameter text: one root element (ParamReader has the limits). An empty text gives
    // an element without attributes (methods that take no parameter). Text that is not XML, or
    // that cannot be stored exactly as written, is refused.
    static Params parse(QStringView text);
    // The same from UTF-8 bytes, as they come over the network or from a command line; bytes
    // that are not valid UTF-8 are refused.
    static Params parseUtf8(QByteArrayView text);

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
    friend class ParamReader;
    struct Attribute {
        QString name;
        QString value;
    };
    // Elements with more attributes than this find them through an index by folded name.
    static constexpr qsizetype kLinearSearch = 8;

    void addAttribute(QString name, QString value);
    const QString* find(const QString& name) const;
    [[noreturn]] void refuseValue(const QString& name, const QString& kind) const;
    QString m_name;
    QList<Attribute> m_attributes;
    QHash<QString, qsizetype> m_index;
    QList<Params> m_children;
};

} // namespace server
