#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Calls a named server-side business method through the host. `result` and `error` are cleared
// first; on success `result` holds the returned XML text, on failure (a negative return) `error`
// says why. The wide form takes texts as they are; the narrow form takes the platform's narrow
// text (UTF-8).
int BussinessMethod(const QString& name, const QString& param, QVariant& result, QString& error);
int BussinessMethod(const QByteArray& name, const QByteArray& param, QVariant& result, QString& error);
