#pragma once

namespace server {

class Dispatcher;

// Get_YHCKJX_List, View_YHCKJX_Item, GetAccount_YHCKJX: reading settings.
namespace SettingQueries {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
