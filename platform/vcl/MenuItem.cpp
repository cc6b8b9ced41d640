/*
 * Implements a tree of menu entries in which each parent owns its sub-items. An entry in m_items
 * and that entry's m_parent must change together; Insert, Remove and Clear do this, and the other
 * editing methods go through them. An optional action link reads and writes the same m_values that
 * the property accessors use. Lookups walk the tree in menu order.
 */
#include "vcl/MenuItem.h"

#include "vcl/ActionLink.h"

#include <algorithm>

namespace {

QString PlainCaption(const QString& caption) {
    QString text = caption;
    return text.remove(QLatin1Char('&'));
}

} // namespace

TMenuItem::TMenuItem(QObject* AOwner)
    : QObject(AOwner)
    , TComponent(this, AOwner) {}

TMenuItem::~TMenuItem() {
    // Sub-items are freed first; then the item leaves its parent's list, which would otherwise
    // keep a dangling pointer.
    Clear();
    if (m_parent)
        m_parent->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EComponentError(QStringLiteral("Menu index out of range (%1)").arg(Index));
    return m_items[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    const auto found = std::find(m_items.begin(), m_items.end(), Item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    // An item has at most one parent, so moving it means calling Remove on the old parent first.
    if (!Item || Item->m_parent)
        throw EComponentError(QStringLiteral("Menu inserted twice"));
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count())
        throw EComponentError(QStringLiteral("Menu index out of range (%1)").arg(Index));
    m_items.insert(m_items.begin() + Index, Item);
    Item->m_parent = this;
}

void TMenuItem::Delete(int Index) {
    // Items does the range check, so a bad index raises before anything is removed.
    Remove(Items(Index));
}

void TMenuItem::Remove(TMenuItem* Item) {
    const auto found = std::find(m_items.begin(), m_items.end(), Item);
    if (found == m_items.end())
        return;
    m_items.erase(found);
    Item->m_parent = nullptr;
}

void TMenuItem::Clear() {
    while (!m_items.empty()) {
        TMenuItem* item = m_items.back();
        m_items.pop_back();
        // Detached before deletion, so the item's destructor does not call back into Remove on
        // this list.
        item->m_parent = nullptr;
        delete item;
    }
}

// Searches direct sub-items only, so "open" finds "&Open" here but not inside a nested menu.
TMenuItem* TMenuItem::Find(const QString& ACaption) const {
    const QString wanted = PlainCaption(ACaption);
    for (TMenuItem* item : m_items)
        if (PlainCaption(item->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) const {
    // scNone means no shortcut, so it must not match items that have none.
    if (Value == scNone)
        return nullptr;
    for (TMenuItem* item : m_items) {
        // An item is tested before its sub-items, and those before its next sibling. Disabled and
        // hidden items match too.
        if (item->ShortCut() == Value)
            return item;
        if (TMenuItem* inner = item->FindShortCut(Value))
            return inner;
    }
    return nullptr;
}

TAction* TMenuItem::Action() const {
    return m_actionLink ? m_actionLink->Action() : nullptr;
}

void TMenuItem::SetAction(TAction* Value) {
    m_actionLink.reset();
    // The callbacks capture this, which holds because the item owns the link and m_actionLink,
    // declared last, is destroyed before m_values.
    if (Value)
        m_actionLink = std::make_unique<TActionLink>(
            Value, [this] { return m_values; }, [this](const TActionValues& values) { m_values = values; });
}

void TMenuItem::InitiateActions() {
    if (m_actionLink)
        m_actionLink->Update();
    // Loops over a copy, so an update that adds or removes entries cannot invalidate the
    // iteration.
    for (TMenuItem* item : std::vector<TMenuItem*>(m_items))
        item->InitiateActions();
}

void TMenuItem::Click() {
    if (!Enabled())
        return;
    if (OnClick)
        OnClick(this);
    else if (m_actionLink)
        m_actionLink->Execute();
}
