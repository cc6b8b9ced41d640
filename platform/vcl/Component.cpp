/*
 * Builds the ownership tree: a component joins its owner's list when constructed and leaves it
 * when destroyed, and lookup by name or index reads that list in creation order. Destroying an
 * owner deletes what it still owns, newest first. The destroying flag is set before the first
 * deletion, so whoever asks an owned component still in the list sees it through the owner chain.
 */
#include "vcl/Component.h"

#include <QWidget>
#include <algorithm>

TComponent::TComponent(QObject* self, QObject* AOwner)
    : m_self(self)
    , m_owner(ResolveOwner(AOwner)) {
    if (m_owner)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent() {
    m_destroying = true;
    DestroyComponents();
    if (m_owner) {
        auto& list = m_owner->m_components;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::Of(const QObject* object) {
    // A cross-cast from the Qt base to the component base of the same object; null for a null
    // pointer or a plain Qt object.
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

QString TComponent::Name() const {
    return m_self->objectName();
}

void TComponent::SetName(const QString& Value) {
    if (!Value.isEmpty() && m_owner) {
        TComponent* other = m_owner->FindComponent(Value);
        // Finding itself is no clash, so a component may change just the case of its own name.
        if (other && other != this)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(Value));
    }
    m_self->setObjectName(Value);
}

TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw EComponentError(QStringLiteral("Component index out of bounds (%1)").arg(Index));
    return m_components[static_cast<std::size_t>(Index)];
}

TComponent* TComponent::FindComponent(const QString& AName) const {
    if (AName.isEmpty())
        return nullptr;
    for (TComponent* component : m_components)
        if (component->Name().compare(AName, Qt::CaseInsensitive) == 0)
            return component;
    return nullptr;
}

int TComponent::ComponentIndex() const {
    if (!m_owner)
        return -1;
    const auto& list = m_owner->m_components;
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool TComponent::Destroying() const {
    for (const TComponent* c = this; c; c = c->m_owner)
        if (c->m_destroying)
            return true;
    return false;
}

void TComponent::DestroyComponents() {
    m_destroying = true;
    // The list is read afresh each round because a destructor may delete siblings too. Unlinking
    // the component before the delete keeps its destructor from searching this list.
    while (!m_components.empty()) {
        TComponent* component = m_components.back();
        m_components.pop_back();
        component->m_owner = nullptr;
        delete component->m_self;
    }
}
