#pragma once

namespace server {

class Dispatcher;

// What the module reads besides settings: ledger and custody accounts, system parameters, fund account set
// names, category and dates, the public sequence.
namespace LookupMethods {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
