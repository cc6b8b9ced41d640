#pragma once

#include "app/HostSettings.h"

#include <QString>
#include <memory>

class SharedMemory;

namespace host {

// The shared appearance block the host publishes to its modules: "GlobalMemoryVariantOf<handle>",
// 352 bytes, with the grid colours at bytes 256, 260 and 268 and the font colour of unverified rows
// at 308 (little-endian). The host creates it before it loads a module and holds it while it runs;
// the rest of the block is left zero.
class AppearanceBlock {
public:
    static constexpr std::size_t kSize = 352;

    AppearanceBlock();
    ~AppearanceBlock();
    AppearanceBlock(const AppearanceBlock&) = delete;
    AppearanceBlock& operator=(const AppearanceBlock&) = delete;

    // Opens (or creates) the block of this application handle and writes the colours; false with
    // the system's reason in `error`.
    bool publish(int applicationHandle, const HostSettings& settings, QString* error);

private:
    std::unique_ptr<SharedMemory> m_block;
};

} // namespace host
