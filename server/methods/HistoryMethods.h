#pragma once

namespace server {

class Dispatcher;

// Get_YHCKJX_History: the audit trail of one setting.
namespace HistoryMethods {

void registerAll(Dispatcher& dispatcher);

} // namespace HistoryMethods

} // namespace server
