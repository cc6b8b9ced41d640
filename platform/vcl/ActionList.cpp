#include "ActionList.h"

#include "Action.h"
#include "Application.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<quint64> nextSerial{1};

} // namespace

TActionList::TActionList(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner)
    , serial_(nextSerial++) {
    TApplication::RegisterActionList(this);
}

TActionList::~TActionList() {
    TApplication::UnregisterActionList(this);
    for (TAction* action : std::vector<TAction*>(actions_))
        action->SetActionList(nullptr);
}

TAction* TActionList::Actions(int Index) const {
    if (Index < 0 || Index >= ActionCount())
        throw EComponentError(QStringLiteral("Action index out of bounds (%1)").arg(Index));
    return actions_[static_cast<std::size_t>(Index)];
}

int TActionList::IndexOf(const TAction* Action) const {
    const auto found = std::find(actions_.begin(), actions_.end(), Action);
    return found == actions_.end() ? -1 : static_cast<int>(found - actions_.begin());
}

void TActionList::AddAction(TAction* Action) { actions_.push_back(Action); }

void TActionList::RemoveAction(TAction* Action) {
    actions_.erase(std::remove(actions_.begin(), actions_.end(), Action), actions_.end());
}

void TActionList::UpdateActions() {
    // A handler may add or remove actions; walk a snapshot guarded against deletion.
    std::vector<QPointer<TAction>> snapshot(actions_.begin(), actions_.end());
    for (const QPointer<TAction>& action : snapshot)
        if (action)
            action->Update();
}

bool TActionList::IsShortCut(TShortCut ShortCut) {
    if (ShortCut == scNone)
        return false;
    for (TAction* action : actions_)
        if (action->ShortCut() == ShortCut)
            return action->Execute();
    return false;
}
