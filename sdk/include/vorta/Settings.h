// Application settings. Values come back with the type they were stored with.
#pragma once

#include <vorta/Export.h>

#include <QObject>
#include <QString>
#include <QVariant>

class VORTA_EXPORT ISettings : public QObject
{
    Q_OBJECT
public:
    explicit ISettings(QObject* parent = nullptr) : QObject(parent) {}
    ~ISettings() override = default;

    // The stored value, or defaultValue when the key was never written.
    virtual QVariant Value(const QString& key, const QVariant& defaultValue = QVariant()) const = 0;
    // Stores the value; emits onValueChanged only when it differs from the stored one.
    virtual void SetValue(const QString& key, const QVariant& value) = 0;

signals:
    void onValueChanged(const QString& key, const QVariant& value);
};
