// What each plug-in registered, for "cartana --list".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class HostApplication;
class IPlugin;
class PluginManager;
class QTextStream;

// Every registration the host can see, as "kind", "id" and a description.
struct Registration
{
    QString kind;
    QString id;
    QString detail;
    bool operator==(const Registration& other) const
    {
        return kind == other.kind && id == other.id && detail == other.detail;
    }
};

// The registries' contents at one moment; the difference of two snapshots is what happened
// between them.
QList<Registration> SnapshotRegistrations(HostApplication& host);
QList<Registration> NewRegistrations(const QList<Registration>& before, const QList<Registration>& after);

// Initialises the plug-ins in load order as the host does, noting what each one registered.
class PluginListing
{
public:
    struct Entry
    {
        QString deliverable;
        QString path;
        bool initialised = false;
        QList<Registration> registrations;
    };

    // Runs HostApplication::InitializePlugins over all of the manager's plug-ins.
    void Initialize(HostApplication& host, const PluginManager& plugins);
    void Print(const PluginManager& plugins, QTextStream& out) const;

    const QList<Registration>& HostRegistrations() const { return host_; }
    const QList<Entry>& Entries() const { return entries_; }

private:
    QList<Registration> host_;
    QList<Entry> entries_;
};
