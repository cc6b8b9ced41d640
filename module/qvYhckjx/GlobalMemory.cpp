/*
 * Holds one shared memory block for the whole library and reads and writes colours in it byte by
 * byte. OpenGlobalMemory fills the static holder, and the readers go through View(), which gives
 * null until that has happened and again after CloseGlobalMemory.
 */
#include "qvYhckjx/GlobalMemory.h"

#include "base/SharedMemory.h"

#include <memory>
#include <system_error>

namespace {

// The mapping and its view, held from library start to unload; released by the destructor when
// the library goes even if nobody called CloseGlobalMemory.
std::unique_ptr<SharedMemory>& Block() {
    static std::unique_ptr<SharedMemory> block;
    return block;
}

std::uint8_t* View() {
    const auto& block = Block();
    return block && block->IsMapped() ? static_cast<std::uint8_t*>(block->Data()) : nullptr;
}

// The lowest byte goes first: 0x00F7F3EE at offset 260 is stored as EE, F3, F7, 00.
// ReadGlobalColor reverses this.
void WriteColor(std::uint8_t* view, TGlobalColor color, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        view[color + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void WriteDefaultColors(std::uint8_t* view) {
    for (const TGlobalColor color : {gcGridRow, gcGridAlternateRow, gcGridSelectedRow, gcUnverifiedFont})
        WriteColor(view, color, DefaultGlobalColor(color));
}

[[noreturn]] void RaiseSystemError(int error, const QString& name) {
    throw std::system_error(error, std::system_category(), name.toStdString());
}

} // namespace

QString GlobalMemoryName(qintptr applicationHandle) {
    return QStringLiteral("GlobalMemoryVariantOf%1").arg(applicationHandle);
}

void OpenGlobalMemory(qintptr applicationHandle) {
    auto& block = Block();
    // A held block stays even when another handle is passed; CloseGlobalMemory must come first to
    // change it.
    if (block)
        return;
    const QString name = GlobalMemoryName(applicationHandle);
    auto opened = std::make_unique<SharedMemory>(name);
    if (!opened->OpenOrCreate(kGlobalMemorySize))
        RaiseSystemError(opened->LastError(), name);
    if (!opened->Map(kGlobalMemorySize)) {
        // Saved before Close, which could replace the last error.
        const int error = opened->LastError();
        opened->Close();
        RaiseSystemError(error, name);
    }
    // A block that already existed keeps its colours.
    if (opened->Created())
        WriteDefaultColors(static_cast<std::uint8_t*>(opened->Data()));
    // Stored only after every step succeeded, so a failed call leaves no block held and can be
    // repeated.
    block = std::move(opened);
}

void CloseGlobalMemory() {
    Block().reset();
}

bool GlobalMemoryMapped() {
    return View() != nullptr;
}

std::uint32_t DefaultGlobalColor(TGlobalColor color) {
    switch (color) {
    case gcGridRow:
        return 0x00FFFFFF; // white
    case gcGridAlternateRow:
        return 0x00F7F3EE; // pale blue-grey
    case gcGridSelectedRow:
        return 0x00F0D9C0; // light blue
    case gcUnverifiedFont:
        return 0x000000FF; // red
    }
    return 0;
}

std::optional<std::uint32_t> ReadGlobalColor(TGlobalColor color) {
    const std::uint8_t* view = View();
    if (!view)
        return std::nullopt;
    std::uint32_t value = 0;
    // Widened before the shift, since a byte would be promoted to a signed int and a shift by 24
    // could reach its sign bit.
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t(view[color + i]) << (8 * i);
    return value;
}
