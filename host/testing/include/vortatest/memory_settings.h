// ISettings in memory: values come back with their type; onValueChanged only on a change.
#pragma once

#include <vorta/Settings.h>

#include <QMap>

class MemorySettings : public ISettings
{
    Q_OBJECT
public:
    using ISettings::ISettings;

    QVariant Value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
    void SetValue(const QString& key, const QVariant& value) override;

    QMap<QString, QVariant> All() const { return values_; }
    // Number of onValueChanged signals emitted so far.
    int ChangeCount() const { return changes_; }

private:
    QMap<QString, QVariant> values_;
    int changes_ = 0;
};
