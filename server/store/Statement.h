#pragma once

#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace server::store {

class StatementBackend;

// One prepared statement. Parameters are positional ("?"), numbered from 1; every value reaches
// the database as a bound parameter. Columns are numbered from 0. Throws SqlError on failure.
class Statement {
public:
    explicit Statement(std::unique_ptr<StatementBackend> backend);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, QStringView value);
    Statement& bind(int index, const QString& value) { return bind(index, QStringView(value)); }
    Statement& bind(int index, const char16_t* value) { return bind(index, QStringView(value)); }
    Statement& bindNull(int index);
    template <typename T> Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }

    // Runs to the next row: true when a row is available.
    bool step();
    // Runs a statement that returns no rows (or ignores them) to its end.
    void run();
    // Makes the statement ready to run again with new bindings.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    // The text of a column, a null view for NULL; the view stays valid until the next step or
    // reset, or the next textView of the same column.
    QStringView textView(int column) const;
    QString text(int column) const { return textView(column).toString(); }

private:
    std::unique_ptr<StatementBackend> m_backend;
    // Texts are decoded from the database's UTF-8 into one reused buffer per column: no
    // allocation per cell once the buffers have grown.
    mutable QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    mutable std::vector<std::vector<QChar>> m_texts;
};

} // namespace server::store
