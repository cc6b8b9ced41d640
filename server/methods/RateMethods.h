#pragma once

namespace server {

class Dispatcher;

// The rate items of a setting: list, read, add, change, delete, copy, dates.
namespace RateMethods {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
