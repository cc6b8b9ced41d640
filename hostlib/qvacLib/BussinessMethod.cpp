/*
 * Hands a business call on to the host services; the narrow overload decodes its two texts and
 * then takes the wide one's route.
 */
#include "qvacLib/BussinessMethod.h"

#include "services/HostServices.h"

int BussinessMethod(const QString& name, const QString& param, QVariant& result, QString& error) {
    result.clear();
    error.clear();
    return HostServices().RunBussinessMethod(name, param, result, error);
}

int BussinessMethod(const QByteArray& name, const QByteArray& param, QVariant& result, QString& error) {
    return BussinessMethod(QString::fromUtf8(name), QString::fromUtf8(param), result, error);
}
