// The built ringfile plug-in before and after Initialize: its construction registers nothing,
// Initialize makes the four binders creatable by their lower-case ids. In an executable of its
// own, since Qt's meta-type registry lives for the whole process.
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>

#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QMetaType>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char* const kIds[] = {"generator.Binders.Comb", "generator.Binders.Wire", "generator.Binders.Coil",
                            "generator.Binders.AngleD"};

TEST(RingfilePlugin, TheBindersBecomeCreatableInInitialize)
{
    BuiltPlugin ringfile("ringfile");
    ASSERT_TRUE(ringfile.plugin) << ringfile.loader.errorString().toStdString();
    for (const char* id : kIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(QMetaType::type(QByteArray(id).toLower()), int(QMetaType::UnknownType));
        EXPECT_EQ(CreateObjectById(QString(id).toLower()), nullptr);
    }
    TestHost host;
    host.App().InitializePlugins({ringfile.plugin});
    for (const char* id : kIds) {
        SCOPED_TRACE(id);
        EXPECT_NE(QMetaType::type(QByteArray(id).toLower()), int(QMetaType::UnknownType));
        EXPECT_EQ(QMetaType::type(id), int(QMetaType::UnknownType));
        std::unique_ptr<QObject> object(CreateObjectById(QString(id).toLower()));
        ASSERT_TRUE(object);
        EXPECT_TRUE(qobject_cast<IGenerator*>(object.get()));
    }
    // The registry has the mixed-case ids; the fourth's display name differs from its list title.
    QStringList names;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id == "generator.Binders.AngleD")
            names << info.name;
    EXPECT_EQ(names, QStringList({"Binder: Angle-D"}));
}

} // namespace
