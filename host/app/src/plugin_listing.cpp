/*
 * Finds out what each plug-in registers by comparing the host's registries before and after that
 * plug-in's Initialize. PluginListing::Initialize records the host's own registrations, then gives
 * the host one ListingPlugin proxy per loaded plug-in, so that initialisation runs through the
 * host's usual path. Each proxy takes the two snapshots around the real call and writes the
 * difference into its own entry. Print then shows the stored results together with the files the
 * manager skipped, so Initialize has to run first.
 */
#include <hostapp/plugin_listing.h>
#include <hostapp/plugin_manager.h>

#include <hostcore/host_application.h>
#include <hostcore/registries.h>

#include <vorta/Display.h>
#include <vorta/Generators.h>
#include <vorta/IPlugin.h>
#include <vorta/Render.h>
#include <vorta/Serialization.h>
#include <vorta/Tools.h>
#include <vorta/Upload.h>
#include <vorta/UserInterface.h>

#include <QDir>
#include <QTextStream>

namespace {

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The kind is compared as text, so "loader" and "saver" must be spelled as SnapshotRegistrations
// passes them. Exporters get no lookup and are listed under their MIME type.
void AddFormats(QList<Registration>& list, const QString& kind, const QList<SerializerFormat>& formats,
                const SerializersRegistry* serializers)
{
    for (const SerializerFormat& format : formats) {
        QString id;
        const SerializersRegistry::Entry* entry = nullptr;
        if (kind == QLatin1String("loader")) {
            entry = serializers->FindLoaderBySuffix(format.ext);
        } else if (kind == QLatin1String("saver")) {
            entry = serializers->FindSaverByMime(format.mime);
        }
        // A lookup by suffix can return the entry of another format with the same suffix. Its type
        // id is used only when the MIME types agree; otherwise the MIME type stands in as the id.
        if (entry && entry->format.mime == format.mime) {
            id = entry->typeId;
        }
        list.append({kind, id.isEmpty() ? format.mime : id,
                     QStringLiteral("%1 (%2, .%3)").arg(Quoted(format.name), format.mime, format.ext)});
    }
}

// Forwards to the real plug-in and notes what its Initialize registered.
class ListingPlugin : public IPlugin
{
public:
    // The proxy owns none of these pointers; the plug-in, the host and the entry must all outlive
    // it.
    ListingPlugin(IPlugin* plugin, HostApplication* host, PluginListing::Entry* entry)
        : plugin_(plugin), host_(host), entry_(entry)
    {
    }

    void Initialize(IApplicationContext* context) override
    {
        const QList<Registration> before = SnapshotRegistrations(*host_);
        try {
            plugin_->Initialize(context);
        } catch (...) {
            // A plug-in may register some things before it throws, so these are noted too. The
            // exception is passed on for the host to deal with as it would without the proxy, and
            // initialised stays false.
            entry_->registrations = NewRegistrations(before, SnapshotRegistrations(*host_));
            throw;
        }
        entry_->initialised = true;
        entry_->registrations = NewRegistrations(before, SnapshotRegistrations(*host_));
    }
    void InitializeDocument(IDocumentContext* document) override { plugin_->InitializeDocument(document); }

private:
    IPlugin* plugin_;
    HostApplication* host_;
    PluginListing::Entry* entry_;
};

} // namespace

// The entries are copies of text, so a snapshot stays as it was while the registries change.
// Within each kind they follow the registry's own order.
QList<Registration> SnapshotRegistrations(HostApplication& host)
{
    QList<Registration> list;
    for (const GeneratorInfo& info : host.GeneratorsList()->Generators()) {
        list.append({QStringLiteral("generator"), info.id, Quoted(info.name)});
    }
    for (const auto& driver : host.DisplayDriversList()->Drivers()) {
        list.append({QStringLiteral("display driver"), driver.first, Quoted(driver.second)});
    }
    for (const QString& page : host.PagesList()->Pages()) {
        list.append({QStringLiteral("settings page"), page, QString()});
    }
    const QStringList ids = host.RenderersList()->RendererIds();
    const QStringList titles = host.RenderersList()->RendererTitles();
    for (int i = 0; i < ids.size(); ++i) {
        // Ids and titles come as two separate lists matched by index; an id without a title gets
        // an empty detail.
        list.append({QStringLiteral("renderer"), ids[i], i < titles.size() ? Quoted(titles[i]) : QString()});
    }
    SerializersRegistry* serializers = host.SerializersList();
    AddFormats(list, QStringLiteral("saver"), serializers->GetSaverFormats(), serializers);
    AddFormats(list, QStringLiteral("loader"), serializers->GetLoaderFormats(), serializers);
    AddFormats(list, QStringLiteral("exporter"), serializers->GetExporterFormats(), serializers);
    UploadersRegistry* uploaders = host.UploadersList();
    for (int i = 0; i < uploaders->Count(); ++i) {
        list.append({QStringLiteral("uploader"), uploaders->TypeId(i), Quoted(uploaders->Name(i))});
    }
    ToolsRegistry* tools = host.ToolsList();
    for (unsigned i = 0; i < tools->Count(); ++i) {
        ITool* tool = tools->Tool(i);
        QString name;
        // GetName is the tool's own code, and an exception from it must not end the whole listing.
        try {
            name = tool ? tool->GetName() : QString();
        } catch (...) {
            name = QStringLiteral("(no name)");
        }
        // Tools are identified by name here, so two tools of the same name give equal entries.
        // NewRegistrations copes with this by counting occurrences.
        list.append({QStringLiteral("tool"), Quoted(name), QString()});
    }
    // There is one job manager type and one script runner type at a time. A plug-in that replaces
    // one with a different type shows it as new, while setting the same type again leaves no
    // trace.
    if (!host.JobManagerType().isEmpty()) {
        list.append({QStringLiteral("job manager"), host.JobManagerType(), QString()});
    }
    if (!host.ScriptRunnerType().isEmpty()) {
        list.append({QStringLiteral("script runner"), host.ScriptRunnerType(), QString()});
    }
    return list;
}

// With A, B before and A, A, B after, the first A and the B each use up one match and the second A
// is returned. Entries found only in before are ignored, and the result keeps the order of after.
QList<Registration> NewRegistrations(const QList<Registration>& before, const QList<Registration>& after)
{
    // Registries only grow (the job manager and script runner types may be replaced), so each
    // entry of after that before does not hold as often is new.
    QList<Registration> remaining = before;
    QList<Registration> added;
    for (const Registration& r : after) {
        const int i = remaining.indexOf(r);
        if (i >= 0) {
            remaining.removeAt(i);
        } else {
            added.append(r);
        }
    }
    return added;
}

void PluginListing::Initialize(HostApplication& host, const PluginManager& plugins)
{
    // This must be taken before any plug-in is initialised, or plug-in registrations would be
    // shown as the host's own.
    host_ = SnapshotRegistrations(host);
    entries_.clear();
    // Entries first, so the pointers the proxies keep stay valid.
    for (const PluginManager::LoadedPlugin& loaded : plugins.Plugins()) {
        Entry entry;
        entry.deliverable = loaded.deliverable;
        entry.path = loaded.path;
        entries_.append(entry);
    }
    std::vector<std::unique_ptr<ListingPlugin>> proxies;
    QList<IPlugin*> list;
    for (int i = 0; i < plugins.Plugins().size(); ++i) {
        // Entry i belongs to plug-in i because both loops walk the same list. The proxies are held
        // by pointer so that their addresses, already put in list, survive growth of the vector.
        proxies.push_back(std::make_unique<ListingPlugin>(plugins.Plugins()[i].plugin, &host, &entries_[i]));
        list.append(proxies.back().get());
    }
    host.InitializePlugins(list);
}

void PluginListing::Print(const PluginManager& plugins, QTextStream& out) const
{
    auto printRegistrations = [&out](const QList<Registration>& list) {
        if (list.isEmpty()) {
            out << "    (nothing registered)\n";
        }
        for (const Registration& r : list) {
            // The longest kind, "display driver", has 14 characters, so a width of 15 keeps the
            // ids in one column.
            out << "    " << r.kind.leftJustified(15) << ' ' << r.id;
            if (!r.detail.isEmpty()) {
                out << "  " << r.detail;
            }
            out << '\n';
        }
    };
    out << "Host:\n";
    printRegistrations(host_);
    out << "Plug-ins (" << entries_.size() << "):\n";
    for (const Entry& entry : entries_) {
        out << "  " << entry.deliverable << "  " << QDir::toNativeSeparators(entry.path);
        // The flag is set once the plug-in's Initialize has returned normally. What it registered
        // before failing is still printed below.
        if (!entry.initialised) {
            out << "  [failed to initialise, inactive]";
        }
        out << '\n';
        printRegistrations(entry.registrations);
    }
    if (!plugins.Skipped().isEmpty()) {
        out << "Skipped files (" << plugins.Skipped().size() << "):\n";
        for (const PluginManager::SkippedFile& file : plugins.Skipped()) {
            out << "  " << QDir::toNativeSeparators(file.path) << ": " << file.reason << '\n';
        }
    }
    out.flush();
}
