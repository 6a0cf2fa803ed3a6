// The loader of script documents.
#include "js_loading_format.h"

#include <hostcore/host_scene.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>
#include <vorta/Scene.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes host scenes by the class id the loader asks for, and nothing else.
class SceneFactory : public IObjectFactory
{
public:
    explicit SceneFactory(IApplicationContext* context) : context(context) {}
    QObject* Create(const QString& classId) override
    {
        // Recorded before the id is checked, so a request that gets nullptr is listed too.
        requested.append(classId);
        return classId == "scene" ? new HostScene(context) : nullptr;
    }

    IApplicationContext* context;
    QStringList requested;
};

class NothingFactory : public IObjectFactory
{
public:
    // Gives an object, not null, but one that does not cast to IScene.
    QObject* Create(const QString&) override { return new QObject; }
};

TEST(ScriptDocuments, TheSceneCarriesTheFileBytesUnchanged)
{
    TestHost host;
    SceneFactory factory(host.Context());
    JSLoadingFormat loader;
    // The length 5 is needed because the text holds a zero byte, where the constructor would
    // otherwise stop. The last case has two-byte UTF-8 characters, so a conversion to another
    // encoding would show.
    const QByteArray cases[] = {QByteArray("abc"), QByteArray("pr\0nt", 5), QByteArray("\xc3\xa9t\xc3\xa9")};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        std::unique_ptr<QObject> root(loader.Load(bytes, &factory, QString()));
        IScene* scene = qobject_cast<IScene*>(root.get());
        ASSERT_TRUE(scene);
        const QVariant value = scene->GetMetadata("script-to-run");
        // The type is checked by itself because toByteArray() would also convert a string.
        EXPECT_EQ(value.userType(), QMetaType::QByteArray);
        EXPECT_EQ(value.toByteArray(), bytes);
        // Loading only stores the script; the scene has no nodes yet.
        EXPECT_TRUE(scene->GetRoot()->GetChildren().empty());
    }
    // One request for each of the three loads, and for no other class id.
    EXPECT_EQ(factory.requested, QStringList({"scene", "scene", "scene"}));
}

TEST(ScriptDocuments, AnEmptyFileGivesAnEmptyScript)
{
    TestHost host;
    SceneFactory factory(host.Context());
    JSLoadingFormat loader;
    std::unique_ptr<QObject> root(loader.Load(QByteArray(), &factory, QString()));
    IScene* scene = qobject_cast<IScene*>(root.get());
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->GetMetadata("script-to-run").toByteArray().isEmpty());
}

TEST(ScriptDocuments, AFactoryThatGivesNoSceneIsALoadingFailure)
{
    NothingFactory factory;
    JSLoadingFormat loader;
    EXPECT_THROW(loader.Load("print(1)", &factory, QString()), LoadingException);
    // A null factory ends in the same exception as a wrong object.
    EXPECT_THROW(loader.Load("print(1)", nullptr, QString()), LoadingException);
}

TEST(ScriptDocuments, ListsCannotBeLoaded)
{
    TestHost host;
    SceneFactory factory(host.Context());
    JSLoadingFormat loader;
    try {
        loader.LoadList("print(1)", &factory, {});
        // Reached only if LoadList() returns; the try block is there so that the message can be
        // compared.
        ADD_FAILURE() << "no exception";
    } catch (const LogicException& e) {
        EXPECT_EQ(e.GetMessage(), "Not implemented");
    }
    EXPECT_TRUE(loader.Reserved().isEmpty());
    // The refusal comes before the factory is asked for anything.
    EXPECT_TRUE(factory.requested.isEmpty());
}

} // namespace
