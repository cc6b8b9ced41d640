#pragma once

namespace server {

class Dispatcher;

// GetPendingTasks_YHCKJX: the settings waiting for the caller's verification, for the host's
// pending-task list.
namespace PendingTasks {
void registerAll(Dispatcher& dispatcher);
}

} // namespace server
