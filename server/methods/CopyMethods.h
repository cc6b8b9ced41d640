#pragma once

namespace server {

class Dispatcher;

// Copying a setting to other fund account sets: CheckAccount_YHCKJX, CheckDykm_Date_YHCKJX,
// MultiAccountCopy_YHCKJX.
namespace CopyMethods {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
