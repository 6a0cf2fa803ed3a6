// Application settings over an INI file (or memory), keeping each value's type.
#pragma once

#include <vorta/Settings.h>

#include <QMap>
#include <QVariant>
#include <memory>

class QSettings;

class SettingsStore : public ISettings
{
    Q_OBJECT
public:
    // A store over the INI file at path.
    explicit SettingsStore(const QString& path, QObject* parent = nullptr);
    // A store that keeps its values in memory only (tests, throw-away runs).
    static SettingsStore* CreateInMemory(QObject* parent = nullptr);
    ~SettingsStore() override;

    QVariant Value(const QString& key, const QVariant& defaultValue = QVariant()) const override;
    void SetValue(const QString& key, const QVariant& value) override;

    // Where the values live; empty for a memory store.
    QString FileName() const;
    // Writes pending changes to disk.
    void Sync();

    // The settings file chosen when none is given: CARTANA_SETTINGS, else the user location.
    static QString DefaultFileName();

    // Typed text form written to the file; exposed for tests of the encoding.
    static QString Encode(const QVariant& value);
    static QVariant Decode(const QVariant& stored);

private:
    SettingsStore(QObject* parent);
    QVariant Read(const QString& key) const;

    std::unique_ptr<QSettings> file_;
    QMap<QString, QVariant> memory_;
};
