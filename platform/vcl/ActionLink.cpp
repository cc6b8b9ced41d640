/*
 * Copies an action's values to a client through two callbacks and keeps in m_last what the action
 * had at the previous copy. Changed leads to ActionChanged, which compares the client with m_last
 * field by field to find the values that still follow.
 */
#include "vcl/ActionLink.h"

namespace {

// With previous "Open" and current "Load", a client showing "Open" turns to "Load" and one showing
// "Browse" stays.
template <class T> void Follow(T& client, const T& previous, const T& current) {
    if (client == previous)
        client = current;
}

} // namespace

TActionLink::TActionLink(TAction* Action, Reader read, Writer write)
    : m_action(Action)
    , m_read(std::move(read))
    , m_write(std::move(write))
    , m_last(Action->Values()) {
    // The lambda holds this, so the destructor must disconnect; with the action as context the
    // connection also ends when the action goes first.
    m_connection = QObject::connect(Action, &TAction::Changed, Action, [this] { ActionChanged(); });
    m_write(m_last);
}

TActionLink::~TActionLink() {
    QObject::disconnect(m_connection);
}

bool TActionLink::Execute() {
    return m_action && m_action->Execute();
}

void TActionLink::Update() {
    if (m_action)
        m_action->Update();
}

void TActionLink::ActionChanged() {
    const TActionValues& current = m_action->Values();
    TActionValues client = m_read();
    Follow(client.Caption, m_last.Caption, current.Caption);
    Follow(client.Hint, m_last.Hint, current.Hint);
    Follow(client.Enabled, m_last.Enabled, current.Enabled);
    Follow(client.Visible, m_last.Visible, current.Visible);
    Follow(client.Checked, m_last.Checked, current.Checked);
    Follow(client.ImageIndex, m_last.ImageIndex, current.ImageIndex);
    Follow(client.ShortCut, m_last.ShortCut, current.ShortCut);
    // Stored before the write, so a change of the action set off by m_write is compared with the
    // values just handled.
    m_last = current;
    m_write(client);
}
