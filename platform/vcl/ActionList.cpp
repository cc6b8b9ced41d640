/*
 * Keeps plain pointers to actions in the order they joined. Membership changes through
 * TAction::SetActionList, which calls AddAction and RemoveAction so that both sides agree. A list
 * is registered with TApplication from construction to destruction, which is how idle updates
 * reach it.
 */
#include "vcl/ActionList.h"

#include "vcl/Action.h"
#include "vcl/Application.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<quint64> nextSerial{1};

} // namespace

TActionList::TActionList(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner)
    , m_serial(nextSerial++) {
    TApplication::RegisterActionList(this);
}

TActionList::~TActionList() {
    TApplication::UnregisterActionList(this);
    // SetActionList calls RemoveAction, which erases from m_actions, so the loop walks a copy.
    for (TAction* action : std::vector<TAction*>(m_actions))
        action->SetActionList(nullptr);
}

TAction* TActionList::Actions(int Index) const {
    if (Index < 0 || Index >= ActionCount())
        throw EComponentError(QStringLiteral("Action index out of bounds (%1)").arg(Index));
    return m_actions[static_cast<std::size_t>(Index)];
}

int TActionList::IndexOf(const TAction* Action) const {
    const auto found = std::find(m_actions.begin(), m_actions.end(), Action);
    return found == m_actions.end() ? -1 : static_cast<int>(found - m_actions.begin());
}

void TActionList::AddAction(TAction* Action) {
    m_actions.push_back(Action);
}

void TActionList::RemoveAction(TAction* Action) {
    m_actions.erase(std::remove(m_actions.begin(), m_actions.end(), Action), m_actions.end());
}

void TActionList::UpdateActions() {
    // A handler may add or remove actions; walk a snapshot guarded against deletion.
    std::vector<QPointer<TAction>> snapshot(m_actions.begin(), m_actions.end());
    for (const QPointer<TAction>& action : snapshot)
        if (action)
            action->Update();
}

bool TActionList::IsShortCut(TShortCut ShortCut) {
    // scNone is the default of an action without a shortcut, so it would otherwise match the first
    // such action.
    if (ShortCut == scNone)
        return false;
    // The loop ends at the first match, so a handler that changes m_actions does not disturb it.
    for (TAction* action : m_actions)
        if (action->ShortCut() == ShortCut)
            return action->Execute();
    return false;
}
