#include "Component.h"

#include <QWidget>

#include <algorithm>

TComponent::TComponent(QObject* self, QObject* AOwner)
    : self_(self)
    , owner_(ResolveOwner(AOwner)) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    destroying_ = true;
    DestroyComponents();
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::Of(const QObject* object) {
    return dynamic_cast<TComponent*>(const_cast<QObject*>(object));
}

TComponent* TComponent::ResolveOwner(QObject* AOwner) {
    auto* widget = qobject_cast<QWidget*>(AOwner);
    if (!widget)
        return Of(AOwner);
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        TComponent* component = Of(w);
        if (component && component->IsRootComponent())
            return component;
    }
    return Of(AOwner);
}

QString TComponent::Name() const { return self_->objectName(); }

void TComponent::SetName(const QString& Value) {
    if (!Value.isEmpty() && owner_) {
        TComponent* other = owner_->FindComponent(Value);
        if (other && other != this)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(Value));
    }
    self_->setObjectName(Value);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EComponentError(QStringLiteral("Component index out of bounds (%1)").arg(Index));
    return components_[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const QString& AName) const {
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* component : components_)
        if (component->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

int TComponent::ComponentIndex() const {
    if (!owner_)
        return -1;
    const auto& list = owner_->components_;
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool TComponent::Destroying() const {
    for (const TComponent* c = this; c; c = c->owner_)
        if (c->destroying_)
            return true;
    return false;
}

void TComponent::DestroyComponents() {
    destroying_ = true;
    while (!components_.empty()) {
        TComponent* component = components_.back();
        components_.pop_back();
        component->owner_ = nullptr;
        delete component->self_;
    }
}
