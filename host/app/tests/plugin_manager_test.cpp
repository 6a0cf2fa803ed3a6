// Finding, loading and deleting plug-in libraries, and what each one registered.
#include "test_plugins.h"

#include <hostapp/plugin_listing.h>
#include <hostapp/plugin_manager.h>

#include <vortatest/capturing_logger.h>
#include <vortatest/test_host.h>

#include <hostcore/host_application.h>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// Copies built test plug-ins into temporary folders under chosen file names, lets a PluginManager
// load them, and checks what was kept, what was skipped and why, and in which order. Deliverables
// and SkippedNamed reduce the manager's lists to something easy to compare. The PluginListing
// tests go one step further: they initialise the plug-ins in a real HostApplication and check
// which registrations are credited to which plug-in. Two tests set environment variables, which
// belong to the whole process, so they clear or restore them before they end.
QStringList Deliverables(const PluginManager& manager)
{
    QStringList names;
    for (const PluginManager::LoadedPlugin& p : manager.Plugins()) {
        names.append(p.deliverable);
    }
    return names;
}

// Compares the bare file name, so the folder plays no part and the first match wins. The result
// points at an entry of the manager's list and is null when nothing matches, so callers assert on
// it before they read the reason.
const PluginManager::SkippedFile* SkippedNamed(const PluginManager& manager, const QString& fileName)
{
    for (const PluginManager::SkippedFile& s : manager.Skipped()) {
        if (QFileInfo(s.path).fileName() == fileName) {
            return &s;
        }
    }
    return nullptr;
}

TEST(PluginManager, KeepsCartanaPluginsInFileNameOrderAndSkipsTheRest)
{
    QTemporaryDir folder;
    // Copied in the opposite order to their names: renderkit comes first but is called libb, probe
    // second but liba. The expected order probe, renderkit can therefore only come from the file
    // names.
    CopyPlugin(RenderkitPlugin(), folder, QStringLiteral("libb_renderkit.so"));
    CopyPlugin(ProbePlugin(), folder, QStringLiteral("liba_probe.so"));
    CopyPlugin(ForeignPlugin(), folder, QStringLiteral("libc_foreign.so"));
    WriteBrokenLibrary(folder, QStringLiteral("libbroken.so"));
    QFile readme(folder.filePath(QStringLiteral("README.txt")));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();

    CapturingLogger log;
    PluginManager manager(&log);
    manager.LoadFolders({folder.path()});

    EXPECT_EQ(Deliverables(manager), (QStringList{"probe", "renderkit"}));
    // Two, not three: the text file is passed over without an entry, while the broken library and
    // the foreign plug-in are recorded.
    ASSERT_EQ(manager.Skipped().size(), 2);
    const PluginManager::SkippedFile* broken = SkippedNamed(manager, QStringLiteral("libbroken.so"));
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->reason.isEmpty());
    const PluginManager::SkippedFile* foreign = SkippedNamed(manager, QStringLiteral("libc_foreign.so"));
    ASSERT_NE(foreign, nullptr);
    // The foreign library is a working Qt plug-in with another interface id, and the reason must
    // name the id that was found.
    EXPECT_TRUE(foreign->reason.contains(QStringLiteral("org.example.Foreign")))
        << foreign->reason.toStdString();
    // Each skipped file is in the log with its reason.
    EXPECT_TRUE(log.Contains(QStringLiteral("libbroken.so")));
    EXPECT_TRUE(log.Contains(broken->reason));
    EXPECT_FALSE(log.Contains(QStringLiteral("README.txt")));
    for (const PluginManager::LoadedPlugin& p : manager.Plugins()) {
        EXPECT_NE(p.plugin, nullptr);
        // There is no host in this test, so the object already exists after loading, before
        // Initialize could be called.
        EXPECT_NE(p.object, nullptr);
    }
}

TEST(PluginManager, APluginWhoseObjectCannotBeMadeIsSkipped)
{
    QTemporaryDir folder;
    // The failing plug-in sorts first, so finding probe afterwards shows that one failure does not
    // end the loading of the folder.
    CopyPlugin(ThrowerPlugin(), folder, QStringLiteral("liba_thrower.so"));
    CopyPlugin(ProbePlugin(), folder, QStringLiteral("libb_probe.so"));
    CapturingLogger log;
    PluginManager manager(&log);
    manager.LoadFolders({folder.path()});
    EXPECT_EQ(Deliverables(manager), (QStringList{"probe"}));
    const PluginManager::SkippedFile* thrower = SkippedNamed(manager, QStringLiteral("liba_thrower.so"));
    ASSERT_NE(thrower, nullptr);
    EXPECT_EQ(thrower->reason,
              QStringLiteral("its plug-in object could not be made: the thrower cannot start"));
    EXPECT_TRUE(log.Contains(thrower->reason));
}

TEST(PluginManager, FoldersAreTakenInTheOrderGiven)
{
    QTemporaryDir first;
    QTemporaryDir second;
    CopyPlugin(RenderkitPlugin(), first);
    CopyPlugin(ProbePlugin(), second);
    // The manager also works with no logger at all.
    PluginManager manager(nullptr);
    manager.LoadFolders({first.path(), second.path()});
    EXPECT_EQ(Deliverables(manager), (QStringList{"renderkit", "probe"}));
}

TEST(PluginManager, ALibraryReachedTwiceIsLoadedOnce)
{
    QTemporaryDir folder;
    CopyPlugin(ProbePlugin(), folder);
    PluginManager manager(nullptr);
    manager.LoadFolders({folder.path(), folder.path()});
    EXPECT_EQ(Deliverables(manager), (QStringList{"probe"}));
    // The second pass over the folder meets a library that is already loaded and records it as
    // skipped instead of adding it again.
    ASSERT_EQ(manager.Skipped().size(), 1);
    EXPECT_FALSE(manager.LoadFile(folder.filePath(QStringLiteral("missing.so"))));
}

TEST(PluginManager, PluginsAreDeletedLastLoadedFirst)
{
    QTemporaryDir folder;
    CopyPlugin(ProbePlugin(), folder, QStringLiteral("lib1_probe.so"));
    CopyPlugin(RenderkitPlugin(), folder, QStringLiteral("lib2_renderkit.so"));
    const QString logPath = folder.filePath(QStringLiteral("deletions.log"));
    // The plug-ins read this variable at the moment they are deleted, so it must stay set until
    // DeletePlugins has run.
    qputenv("CARTANA_TEST_PLUGIN_LOG", logPath.toLocal8Bit());
    {
        // The inner block destroys the manager while the variable is still set, so a deletion
        // noted by its destructor would also land in the log and break the exact comparison below.
        PluginManager manager(nullptr);
        manager.LoadFolders({folder.path()});
        ASSERT_EQ(Deliverables(manager), (QStringList{"probe", "renderkit"}));
        manager.DeletePlugins();
        EXPECT_TRUE(manager.Plugins().isEmpty());
    }
    qunsetenv("CARTANA_TEST_PLUGIN_LOG");
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()), QStringLiteral("renderkit deleted\nprobe deleted\n"));
}

TEST(PluginManager, DefaultFolders)
{
    const QByteArray saved = qgetenv("CARTANA_PLUGIN_PATH");
    qputenv("CARTANA_PLUGIN_PATH", "/opt/a:/opt/b");
    EXPECT_EQ(PluginManager::DefaultFolders(), (QStringList{"/opt/a", "/opt/b"}));
    qunsetenv("CARTANA_PLUGIN_PATH");
    // Without the variable there is a single folder, "plugins" beside the executable.
    EXPECT_EQ(
        PluginManager::DefaultFolders(),
        (QStringList{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("plugins"))}));
    if (!saved.isEmpty()) {
        qputenv("CARTANA_PLUGIN_PATH", saved);
    }
}

// Kind and id must both match; the remaining field of a registration is not compared.
bool Has(const QList<Registration>& list, const QString& kind, const QString& id)
{
    for (const Registration& r : list) {
        if (r.kind == kind && r.id == id) {
            return true;
        }
    }
    return false;
}

TEST(PluginListing, EachPluginsRegistrationsAreItsOwn)
{
    QTemporaryDir folder;
    CopyPlugin(ProbePlugin(), folder);
    CopyPlugin(RenderkitPlugin(), folder);
    HostApplication host(TestHost::DefaultOptions());
    PluginManager plugins(host.Logger());
    plugins.LoadFolders({folder.path()});
    PluginListing listing;
    listing.Initialize(host, plugins);

    ASSERT_EQ(listing.Entries().size(), 2);
    // The two positions follow the load order. The assertion on deliverable confirms the first one
    // before its registrations are judged.
    const PluginListing::Entry& probe = listing.Entries()[0];
    const PluginListing::Entry& renderkit = listing.Entries()[1];
    ASSERT_EQ(probe.deliverable, QStringLiteral("probe"));
    EXPECT_TRUE(probe.initialised);
    struct Expected
    {
        const char* kind;
        const char* id;
    };
    // One row for each registration made in ProbePlugin::Initialize. The tool is listed under its
    // name in quotation marks, the others under the id they were registered with.
    const Expected expected[] = {
        {"generator", "generator.test.Probe"},
        {"display driver", "drivers.display.test.probe"},
        {"settings page", "properties.page.Probe"},
        {"renderer", "renderer.test.probe"},
        {"saver", "saver.test.probe"},
        {"loader", "loader.test.probe"},
        {"uploader", "uploaders.test.probe"},
        {"tool", "\"Probe Tool\""},
        {"job manager", "job-manager.test.probe"},
        {"script runner", "scripting.test.probe"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.id);
        EXPECT_TRUE(Has(probe.registrations, QLatin1String(e.kind), QLatin1String(e.id)));
        EXPECT_FALSE(Has(renderkit.registrations, QLatin1String(e.kind), QLatin1String(e.id)));
    }
    // The exact count catches registrations credited to probe by mistake. Anything added to
    // ProbePlugin::Initialize needs a row above.
    EXPECT_EQ(probe.registrations.size(), int(std::size(expected)));
    EXPECT_TRUE(
        Has(renderkit.registrations, QStringLiteral("renderer"), QStringLiteral("renderer.test.solid")));
    EXPECT_TRUE(
        Has(renderkit.registrations, QStringLiteral("loader"), QStringLiteral("loader.test.renderkit")));
    EXPECT_EQ(renderkit.registrations.size(), 5);
    // The host's own entries belong to nobody else.
    EXPECT_TRUE(Has(listing.HostRegistrations(), QStringLiteral("generator"),
                    QStringLiteral("generator.external.model")));
    EXPECT_FALSE(
        Has(probe.registrations, QStringLiteral("generator"), QStringLiteral("generator.external.model")));
    // The plug-ins were initialised for real: the announced job manager exists.
    EXPECT_NE(host.JobManager(), nullptr);

    QString text;
    QTextStream out(&text);
    listing.Print(plugins, out);
    EXPECT_TRUE(text.contains(QStringLiteral("probe")));
    EXPECT_TRUE(text.contains(QStringLiteral("renderer.test.timed")));
    // Shutdown runs while the plug-ins still exist. After it the locals go in reverse order, the
    // plug-in manager before the host.
    host.Shutdown();
}

// The comparison counts entries instead of treating the lists as sets: each earlier entry cancels
// one equal later entry. From a, b to a, b, a the first a and the b cancel, and one a is left over
// as new.
TEST(PluginListing, NewRegistrationsCountRepeats)
{
    const Registration a{QStringLiteral("renderer"), QStringLiteral("a"), QString()};
    const Registration b{QStringLiteral("renderer"), QStringLiteral("b"), QString()};
    EXPECT_EQ(NewRegistrations({a}, {a, b}), (QList<Registration>{b}));
    // The same id registered again by a later plug-in is that plug-in's.
    EXPECT_EQ(NewRegistrations({a, b}, {a, b, a}), (QList<Registration>{a}));
    // The same entries in another order are not news.
    EXPECT_TRUE(NewRegistrations({a, b}, {b, a}).isEmpty());
}

} // namespace
