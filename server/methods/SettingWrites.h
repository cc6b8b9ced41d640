#pragma once

namespace server {

class Dispatcher;

// Add_YHCKJX_Item, Edit_YHCKJX_Item, Verify_YHCKJX_Item, Del_YHCKJX_Item, Undo_YHCKJX_Item: the maker–checker
// cycle.
namespace SettingWrites {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
