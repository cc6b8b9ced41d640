#pragma once

namespace server {

class Dispatcher;

// The queries a host needs to run the module: dictionaries, rights, operators, the database date, fund
// account sets, ledger accounts for the account picker.
namespace HostMethods {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
