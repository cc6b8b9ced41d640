#pragma once

#include "vcl/VclTypes.h"

#include <QObject>
#include <QString>
#include <vector>

// The published properties every component has. Each class that publishes properties lists the
// macros of what it publishes right after Q_OBJECT (see Control.h for the whole scheme).
#define VCL_COMPONENT_PROPERTIES                                                                             \
    Q_PROPERTY(QString Name READ Name WRITE SetName)                                                         \
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

// What makes an object a component: an owner that destroys it, a name unique among the owner's
// components, a tag, and the list of components it owns.
//
// TComponent is not a QObject: every concrete component is a Qt class (QObject for non-visual
// components, a widget class for controls) that also derives from TComponent or one of its
// descendants, Qt class first. The name is the QObject's objectName, so Qt's findChild finds
// components by their design names.
//
// Owner and parent differ, as on the platform: a control's Qt parent is the widget it sits in, its
// owner the form or frame it was designed in. Constructors take one QObject* AOwner:
//  - a non-widget (the application, a data module): that is the owner; a control gets no parent;
//  - a form or frame widget: that is the owner, and the parent of a control or frame;
//  - any other widget (a panel...): the parent; the owner is the nearest form or frame around it.
// Forms are windows: their AOwner is only their owner, never their parent.
class TComponent {
public:
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The Qt object that is this component.
    QObject* Self() const { return m_self; }
    static TComponent* Of(const QObject* object);

    TComponent* Owner() const { return m_owner; }
    QString Name() const;
    // Raises EComponentError when another component of the same owner has that name (ignoring
    // case); the empty name is always allowed.
    void SetName(const QString& Value);
    int Tag() const { return m_tag; }
    void SetTag(int Value) { m_tag = Value; }

    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int Index) const;
    // The owned component of that name, ignoring case; nullptr when none.
    TComponent* FindComponent(const QString& AName) const;
    int ComponentIndex() const;

    // Frees every owned component, last first; from then on the component counts as destroying.
    void DestroyComponents();
    // True once this component or one of its owners began to be destroyed: events of such
    // components are not run (SafeCall), as their handlers may belong to a form half gone.
    bool Destroying() const;

protected:
    TComponent(QObject* self, QObject* AOwner);
    // Forms, frames and the application own what is designed in them.
    virtual bool IsRootComponent() const { return false; }

private:
    static TComponent* ResolveOwner(QObject* AOwner);

    QObject* m_self;
    TComponent* m_owner = nullptr;
    std::vector<TComponent*> m_components;
    int m_tag = 0;
    bool m_destroying = false;
};
