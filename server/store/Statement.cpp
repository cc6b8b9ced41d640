/*
 * Forwards binding, stepping and column reads to the engine backend it owns, and adds the decoding
 * of text columns to UTF-16. A moved-from statement has no backend and may only be assigned to or
 * destroyed.
 */
#include "store/Statement.h"

#include "store/Backend.h"

#include <utility>

namespace server::store {

Statement::Statement(std::unique_ptr<StatementBackend> backend)
    : m_backend(std::move(backend)) {}

// Defined here because deleting the backend needs its full type, which the header only declares.
Statement::~Statement() = default;

Statement::Statement(Statement&& other) noexcept
    : m_backend(std::move(other.m_backend)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        m_backend = std::move(other.m_backend);
        // The old buffers go, and with them any views textView handed out.
        m_texts.clear();
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    m_backend->bindInteger(index, value);
    return *this;
}

Statement& Statement::bind(int index, QStringView value) {
    m_backend->bindText(index, value);
    return *this;
}

Statement& Statement::bindNull(int index) {
    m_backend->bindNull(index);
    return *this;
}

bool Statement::step() {
    return m_backend->step();
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    m_backend->reset();
}

bool Statement::isNull(int column) const {
    return m_backend->isNull(column);
}

std::int64_t Statement::integer(int column) const {
    return m_backend->integer(column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

QStringView Statement::textView(int column) const {
    const QByteArrayView data = m_backend->utf8(column);
    if (data.isNull())
        return {};
    const std::size_t size = std::size_t(data.size());
    // Growing the outer list moves the inner buffers without copying them, so views of other
    // columns stay valid.
    if (m_texts.size() <= std::size_t(column))
        m_texts.resize(std::size_t(column) + 1);
    std::vector<QChar>& buffer = m_texts[std::size_t(column)];
    if (buffer.size() < size + 1) // UTF-8 never has fewer units than UTF-16
        buffer.resize(size + 1);
    // The end pointer gives the real length: "中" is 3 bytes, gets room for 4 units and yields a
    // view of 1.
    const QChar* end = m_decoder.appendToBuffer(buffer.data(), data);
    return QStringView(buffer.data(), end - buffer.data());
}

} // namespace server::store
