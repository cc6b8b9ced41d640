/*
 * Reads and writes an object's declared properties by name through Qt's meta-object. The getters
 * and the setter look the property up with PublishedProperty, which throws when it is absent,
 * while IsPublishedProp answers the same question without throwing.
 */
#include "vcl/TypInfo.h"

#include "vcl/VclTypes.h"

#include <QMetaProperty>

namespace {

QMetaProperty PublishedProperty(const QObject* instance, const char* name) {
    // A null instance counts as a missing property and raises the same error. Inherited properties
    // are found; dynamic ones added with setProperty are not.
    const int index = instance ? instance->metaObject()->indexOfProperty(name) : -1;
    if (index < 0)
        throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(QLatin1String(name)));
    return instance->metaObject()->property(index);
}

} // namespace

bool IsPublishedProp(const QObject* Instance, const char* PropName) {
    return Instance && Instance->metaObject()->indexOfProperty(PropName) >= 0;
}

QVariant GetPropValue(const QObject* Instance, const char* PropName) {
    return PublishedProperty(Instance, PropName).read(Instance);
}

void SetPropValue(QObject* Instance, const char* PropName, const QVariant& Value) {
    const QMetaProperty property = PublishedProperty(Instance, PropName);
    if (!property.isWritable() || !property.write(Instance, Value))
        throw EPropertyError(
            QStringLiteral("Property %1 cannot be set to this value").arg(QLatin1String(PropName)));
}

QObject* GetObjectProp(const QObject* Instance, const char* PropName) {
    const QVariant value = GetPropValue(Instance, PropName);
    // A property of a non-object type gives nullptr, but a missing one still throws from
    // GetPropValue.
    return value.canConvert<QObject*>() ? value.value<QObject*>() : nullptr;
}
