/*
 * Writes four colours from the host's settings into a named shared memory block at fixed byte
 * offsets. The block stays mapped for as long as this object holds it.
 */
#include "app/AppearanceBlock.h"

#include "base/SharedMemory.h"

#include <cstdint>

namespace host {

namespace {

// Stores the lowest byte first whatever the machine's own byte order: 0x11223344 becomes 44 33 22
// 11.
void writeColor(void* block, std::size_t offset, std::uint32_t color) {
    auto* bytes = static_cast<std::uint8_t*>(block) + offset;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(color >> (8 * i));
}

} // namespace

AppearanceBlock::AppearanceBlock() = default;
AppearanceBlock::~AppearanceBlock() = default;

bool AppearanceBlock::publish(int applicationHandle, const HostSettings& settings, QString* error) {
    auto block =
        std::make_unique<SharedMemory>(QStringLiteral("GlobalMemoryVariantOf%1").arg(applicationHandle));
    if (!block->OpenOrCreate(kSize) || !block->Map(kSize)) {
        if (error)
            *error = block->LastErrorText();
        return false;
    }
    writeColor(block->Data(), 256, settings.gridRow);
    writeColor(block->Data(), 260, settings.gridAlternateRow);
    writeColor(block->Data(), 268, settings.gridSelectedRow);
    writeColor(block->Data(), 308, settings.unverifiedFont);
    // Taken over only after opening and mapping succeeded, so a failed publish leaves an earlier
    // block in place.
    m_block = std::move(block);
    return true;
}

} // namespace host
