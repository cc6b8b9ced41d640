#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>

namespace server {

struct ParamDocument;

// The attributes of one element of a parameter text. Attribute and element names are matched
// without regard to the case of their ASCII letters ("Verify" and "verify" are one attribute,
// and one element may not hold both), because callers spell them both ways. A Params is a
// handle to one element of the text read; values stay in that text until a method asks for one. Values are
// read strictly: a missing required attribute or a value that is not of its kind is a MethodError
// (BadParameter) naming the attribute; a message quotes at most the start of a value.
class Params {
public:
    // A list attribute ("1,2,3") holds at most this many items.
    static constexpr int kMaxListItems = 10'000;

    Params() = default; // an element without attributes or children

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

    // Names are the same when they are byte for byte, ASCII letters without regard to case.
    static bool sameName(const char* a, const char* b);

private:
    friend class ParamReader;
    Params(std::shared_ptr<const ParamDocument> document, int element)
        : m_document(std::move(document))
        , m_element(element) {}

    std::optional<QString> find(const QString& name) const;
    [[noreturn]] void refuseValue(const QString& name, const QString& kind) const;
    std::shared_ptr<const ParamDocument> m_document; // none: an empty text
    int m_element = 0;
};

} // namespace server
