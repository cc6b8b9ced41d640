#include "MenuItem.h"

#include "ActionLink.h"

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
    Clear();
    if (parent_)
        parent_->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EComponentError(QStringLiteral("Menu index out of range (%1)").arg(Index));
    return items_[static_cast<std::size_t>(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
    const auto found = std::find(items_.begin(), items_.end(), Item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item || Item->parent_)
        throw EComponentError(QStringLiteral("Menu inserted twice"));
    if (Index < 0 || Index > Count())
        throw EComponentError(QStringLiteral("Menu index out of range (%1)").arg(Index));
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
}

void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

void TMenuItem::Remove(TMenuItem* Item) {
    const auto found = std::find(items_.begin(), items_.end(), Item);
    if (found == items_.end())
        return;
    items_.erase(found);
    Item->parent_ = nullptr;
}

void TMenuItem::Clear() {
    while (!items_.empty()) {
        TMenuItem* item = items_.back();
        items_.pop_back();
        item->parent_ = nullptr;
        delete item;
    }
}

TMenuItem* TMenuItem::Find(const QString& ACaption) const {
    const QString wanted = PlainCaption(ACaption);
    for (TMenuItem* item : items_)
        if (PlainCaption(item->Caption()).compare(wanted, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) const {
    if (Value == scNone)
        return nullptr;
    for (TMenuItem* item : items_) {
        if (item->ShortCut() == Value)
            return item;
        if (TMenuItem* inner = item->FindShortCut(Value))
            return inner;
    }
    return nullptr;
}

TAction* TMenuItem::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TMenuItem::SetAction(TAction* Value) {
    actionLink_.reset();
    if (Value)
        actionLink_ = std::make_unique<TActionLink>(
            Value, [this] { return values_; }, [this](const TActionValues& values) { values_ = values; });
}

void TMenuItem::InitiateActions() {
    if (actionLink_)
        actionLink_->Update();
    for (TMenuItem* item : std::vector<TMenuItem*>(items_))
        item->InitiateActions();
}

void TMenuItem::Click() {
    if (!Enabled())
        return;
    if (OnClick)
        OnClick(this);
    else if (actionLink_)
        actionLink_->Execute();
}
