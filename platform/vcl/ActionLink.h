#pragma once

#include "vcl/Action.h"

#include <QMetaObject>
#include <QPointer>
#include <functional>

// Binds a client (control, menu item) to an action. On binding the client takes every value of
// the action; afterwards a value follows the action only while the client still shows what the
// action had, so a client that set its own caption (or shortcut...) keeps it.
class TActionLink {
public:
    using Reader = std::function<TActionValues()>;
    using Writer = std::function<void(const TActionValues&)>;

    TActionLink(TAction* Action, Reader read, Writer write);
    ~TActionLink();
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;

    TAction* Action() const { return m_action; }
    // Runs the action; false when it is gone or did not run.
    bool Execute();
    // Refreshes the action's states (before a menu shows or a shortcut is tried).
    void Update();

private:
    void ActionChanged();

    QPointer<TAction> m_action;
    Reader m_read;
    Writer m_write;
    TActionValues m_last;
    QMetaObject::Connection m_connection;
};
