#pragma once

#include <QObject>
#include <QVariant>

// Published properties reached by name, as code written against the platform does.
bool IsPublishedProp(const QObject* Instance, const char* PropName);
// Raises EPropertyError when the property is not published.
QVariant GetPropValue(const QObject* Instance, const char* PropName);
// Raises EPropertyError when the property is not published, is read-only or refuses the value.
void SetPropValue(QObject* Instance, const char* PropName, const QVariant& Value);
// The object a published property holds (a control's Font); nullptr when it holds none.
QObject* GetObjectProp(const QObject* Instance, const char* PropName);
