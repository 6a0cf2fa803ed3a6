// Saving and loading a scene: the records it writes, and a round trip into new objects.
#include "test_generator.h"

#include <vortatest/memory_serialization.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>
#include <vortatest/test_registration.h>

#include <hostcore/document.h>
#include <hostcore/free_camera.h>
#include <hostcore/host_mesh.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <hostcore/object_factory.h>
#include <hostcore/snapshot_manager.h>

#include <vorta/Exceptions.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The generator class is registered before the scene is made, because it is needed twice: when a
// mesh node is added by id, and when the factory rebuilds that generator on load.
class ScenePersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass<TestBoxGenerator>();
        scene = host.NewScene();
    }

    TestHost host;
    HostScene* scene = nullptr;
};

TEST_F(ScenePersistenceTest, RecordsFollowTheProjectShape)
{
    // The worked example: a scene whose root refers back to it and holds one mesh node.
    INode* mesh = scene->GetRoot()->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.Test.Box"));
    // A MemorySaver captures the fields of one object and keeps pointers to the objects it refers
    // to, so each node below needs a saver of its own.
    MemorySaver sceneRecord;
    scene->Save(&sceneRecord);
    EXPECT_EQ(sceneRecord.objects.value(QStringLiteral("root")), scene->GetRoot());
    EXPECT_EQ(sceneRecord.objects.value(QStringLiteral("camera")), scene->GetCamera());

    MemorySaver rootRecord;
    qobject_cast<ISerializable*>(scene->GetRoot())->Save(&rootRecord);
    EXPECT_EQ(rootRecord.objects.value(QStringLiteral("scene")), scene);
    // The root has no parent, and its record has no such key at all instead of a null entry.
    EXPECT_FALSE(rootRecord.objects.contains(QStringLiteral("parent")));
    EXPECT_EQ(rootRecord.lists.value(QStringLiteral("children")), QObjectList{mesh});
    EXPECT_EQ(rootRecord.values.value(QStringLiteral("name")).toString(), QStringLiteral("Root"));

    MemorySaver meshRecord;
    qobject_cast<ISerializable*>(mesh)->Save(&meshRecord);
    EXPECT_EQ(meshRecord.objects.value(QStringLiteral("scene")), scene);
    EXPECT_EQ(meshRecord.objects.value(QStringLiteral("parent")), scene->GetRoot());
    EXPECT_EQ(meshRecord.objects.value(QStringLiteral("generator")),
              qobject_cast<MeshNode*>(mesh)->GetGenerator());
    EXPECT_FALSE(meshRecord.lists.contains(QStringLiteral("children"))); // an empty list leaves no trace
    // Generated parts are rebuilt, not stored.
    EXPECT_FALSE(meshRecord.lists.contains(QStringLiteral("meshes")));

    MemoryArchive archive;
    // The archive follows references from the scene and numbers the records, and a reference is
    // stored as an index into that list. Here the scene is 0, the root 1 and the mesh 2, so the
    // root's children are {2} and the mesh has scene 0 and parent 1.
    archive.Save(scene);
    // At least three, because the camera and other objects reached from the scene get records as
    // well. Only the first three have positions the test relies on.
    ASSERT_GE(archive.records.size(), 3u);
    EXPECT_EQ(archive.records[0].classId, QStringLiteral("scene"));
    EXPECT_EQ(archive.records[0].references.value(QStringLiteral("root")), 1);
    EXPECT_EQ(archive.records[1].classId, QStringLiteral("node.group"));
    EXPECT_EQ(archive.records[1].references.value(QStringLiteral("scene")), 0);
    EXPECT_EQ(archive.records[1].lists.value(QStringLiteral("children")), QList<int>{2});
    EXPECT_EQ(archive.records[2].classId, QStringLiteral("node.mesh"));
    EXPECT_EQ(archive.records[2].references.value(QStringLiteral("scene")), 0);
    EXPECT_EQ(archive.records[2].references.value(QStringLiteral("parent")), 1);
}

TEST_F(ScenePersistenceTest, ScriptToRunIsNeverSaved)
{
    scene->SetMetadata(QString::fromLatin1(HostScene::kScriptToRunKey), QStringLiteral("print('hi')"));
    // A second, ordinary key shows that the metadata map is written and only the script entry is
    // left out.
    scene->SetMetadata(QStringLiteral("render.width"), 800);
    MemorySaver saver;
    scene->Save(&saver);
    const QVariantMap metadata = saver.maps.value(QStringLiteral("metadata"));
    EXPECT_FALSE(metadata.contains(QString::fromLatin1(HostScene::kScriptToRunKey)));
    EXPECT_EQ(metadata.value(QStringLiteral("render.width")).toInt(), 800);
    // It stays in the open scene.
    EXPECT_TRUE(scene->GetMetadata(QString::fromLatin1(HostScene::kScriptToRunKey)).isValid());
}

TEST_F(ScenePersistenceTest, RoundTripGivesTheSameObjectsAndValues)
{
    // The values differ from the defaults, so that a field lost on the way shows up: for example
    // intensity 3 against 1, ambient level 0.7 against 0.2, and the floor hidden instead of shown.
    INode* group = scene->GetRoot()->AddGroup(QStringLiteral("Group A"));
    qobject_cast<HostNode*>(group)->SetTranslation({1.5f, -2.25f, 3.0f}, false);
    // Unlike 1.5 or -2.25, 33.3333 has no exact binary form, so it reveals a conversion to text
    // that drops digits.
    qobject_cast<HostNode*>(group)->SetRotation({0.0f, 10.0f, 33.3333f}, false);
    group->SetVisible(false);
    MeshNode* mesh =
        qobject_cast<MeshNode*>(group->AddMesh(QStringLiteral("Box"), QStringLiteral("generator.Test.Box")));
    qobject_cast<TestBoxGenerator*>(mesh->GetGenerator())->SetWidth(25.0f);
    // Set on a material of a generated part. Parts are rebuilt on load, so this value survives
    // only if the materials are saved apart from them.
    mesh->GetMaterials()[0]->SetOpacity(0.125f);
    LightNode* light = qobject_cast<LightNode*>(scene->GetRoot()->AddLight(QStringLiteral("Key")));
    light->SetIntensity(3.0f);
    light->SetCastShadows(false);
    light->SetColor(ColorF{0.25f, 0.5f, 1.0f, 1.0f});
    // This node has no generator, so its triangles must be stored in the project themselves.
    MeshNode* imported = AddBoxNode(scene, QStringLiteral("Imported"), TBBox<float>{{0, 0, 0}, {2, 3, 4}});
    scene->GetCamera()->SetDistance(42.0f);
    scene->GetCamera()->SetAngles(-45.0f, 15.0f);
    scene->SetAmbientLevel(0.7f);
    scene->SetShowFloor(false);
    scene->SetMetadata(QStringLiteral("render.width"), 800);
    scene->GetSnapshotManager()->Take(nullptr, scene->GetCamera(), QStringLiteral("Front view"));
    // The node is found again by its place as the third child, so the pointer itself is not
    // needed.
    Q_UNUSED(imported);

    MemoryArchive archive;
    archive.Save(scene);
    SerializableObjectFactory factory;
    // The loaded scene belongs to no document, so the test has to own it.
    std::unique_ptr<QObject> loadedObject(archive.Load(&factory));
    HostScene* loaded = qobject_cast<HostScene*>(loadedObject.get());
    ASSERT_NE(loaded, nullptr);

    INode* root = loaded->GetRoot();
    EXPECT_EQ(root->GetScene(), loaded);
    // Sibling order is part of what is saved: the group is 0, the light 1 and the imported mesh 2,
    // and the indices below depend on it.
    ASSERT_EQ(root->GetChildren().size(), 3u);
    HostNode* g = qobject_cast<HostNode*>(root->GetChildren()[0]);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetName(), QStringLiteral("Group A"));
    EXPECT_FALSE(g->IsVisible());
    EXPECT_EQ(g->GetParent(), root);
    EXPECT_FLOAT_EQ(g->GetTranslation().y, -2.25f);
    EXPECT_FLOAT_EQ(g->GetRotation().z, 33.3333f); // no precision lost
    // Compares the whole matrix, which shows that the loaded node's matrix agrees with its
    // restored translation and rotation.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(g->GetMatrix().m[i], qobject_cast<HostNode*>(group)->GetMatrix().m[i]);

    ASSERT_EQ(g->GetChildren().size(), 1u);
    MeshNode* m = qobject_cast<MeshNode*>(g->GetChildren()[0]);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(qobject_cast<TestBoxGenerator*>(m->GetGenerator()), nullptr);
    // The saved width of 25 must reach the generator before the parts are built. Otherwise the
    // bounding box checked next would have the default size.
    EXPECT_FLOAT_EQ(qobject_cast<TestBoxGenerator*>(m->GetGenerator())->GetWidth(), 25.0f);
    // Rebuilt on load, with the saved material objects kept.
    EXPECT_FLOAT_EQ(m->GetBBox().max.x - m->GetBBox().min.x, 25.0f);
    ASSERT_EQ(m->GetMaterials().size(), 2u);
    EXPECT_FLOAT_EQ(m->GetMaterials()[0]->GetOpacity(), 0.125f);
    // The rebuilt part has to point at the restored material object. With a fresh material of its
    // own, the opacity above would be right in the list but would not show on the mesh.
    EXPECT_EQ(m->GetMeshes()[0]->GetMaterial(), m->GetMaterials()[0]);

    LightNode* l = qobject_cast<LightNode*>(root->GetChildren()[1]);
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->GetIntensity(), 3.0f);
    EXPECT_FALSE(l->GetCastShadows());
    EXPECT_FLOAT_EQ(l->GetColor().g, 0.5f);

    MeshNode* stored = qobject_cast<MeshNode*>(root->GetChildren()[2]);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetGenerator(), nullptr);
    ASSERT_EQ(stored->GetMeshes().size(), 1u);
    // Six faces with four vertices each make 24, since corners are not shared between faces. Two
    // triangles per face make 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(stored->GetMeshes()[0]->GetVertices().size(), 24u);
    EXPECT_EQ(stored->GetMeshes()[0]->GetIndices().size(), 36u);
    EXPECT_FLOAT_EQ(stored->GetBBox().max.z, 4.0f);
    EXPECT_NE(stored->GetMeshes()[0]->GetMaterial(), nullptr);

    EXPECT_FLOAT_EQ(loaded->GetCamera()->GetDistance(), 42.0f);
    EXPECT_FLOAT_EQ(loaded->GetCamera()->GetHAngle(), -45.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(loaded->GetCamera()->GetMatrix().m[i], scene->GetCamera()->GetMatrix().m[i]);
    EXPECT_FLOAT_EQ(loaded->GetAmbientLevel(), 0.7f);
    EXPECT_FALSE(loaded->GetShowFloor());
    // Values come back from a project as text.
    EXPECT_EQ(loaded->GetMetadata(QStringLiteral("render.width")), QVariant(QStringLiteral("800")));
    ASSERT_EQ(loaded->GetSnapshotManager()->GetSnapshots().size(), 1);
    EXPECT_EQ(loaded->GetSnapshotManager()->GetSnapshots()[0]->GetName(), QStringLiteral("Front view"));
}

TEST_F(ScenePersistenceTest, DamagedTreesCannotMakeCyclesOrSharedNodes)
{
    // Two groups that list each other, and a third listed by both: each node gets one parent.
    MemoryArchive archive;
    // Records refer to each other by position in the list: 0 is the scene, 1 the root, 2 is A and
    // 3 is B.
    MemoryArchive::Record sceneRecord;
    sceneRecord.classId = QStringLiteral("scene");
    sceneRecord.references.insert(QStringLiteral("root"), 1);
    MemoryArchive::Record rootRecord;
    rootRecord.classId = QStringLiteral("node.group");
    // The root lists A, itself and B.
    rootRecord.lists.insert(QStringLiteral("children"), {2, 1, 3});
    MemoryArchive::Record a;
    a.classId = QStringLiteral("node.group");
    a.values.insert(QStringLiteral("name"), QStringLiteral("A"));
    // A lists the root, which would close a cycle, and B, which the root lists as well.
    a.lists.insert(QStringLiteral("children"), {1, 3});
    MemoryArchive::Record b;
    b.classId = QStringLiteral("node.group");
    b.values.insert(QStringLiteral("name"), QStringLiteral("B"));
    // B lists A, which closes the second cycle.
    b.lists.insert(QStringLiteral("children"), {2});
    archive.records = {sceneRecord, rootRecord, a, b};

    SerializableObjectFactory factory;
    std::unique_ptr<QObject> loaded(archive.Load(&factory));
    HostScene* s = qobject_cast<HostScene*>(loaded.get());
    ASSERT_NE(s, nullptr);
    // Every node is reached once from the root; walking the tree ends.
    int count = 0;
    // A std::function, so that the lambda can call itself. The depth limit ends the recursion if a
    // cycle got through: ASSERT_LT returns from the current call only, but no call goes deeper
    // than 10.
    std::function<void(INode*, int)> walk = [&](INode* n, int depth) {
        ASSERT_LT(depth, 10);
        ++count;
        for (INode* child : n->GetChildren()) {
            // The parent pointer must agree with the list the node was found in, or moves and
            // removals would work on the wrong list.
            EXPECT_EQ(child->GetParent(), n);
            walk(child, depth + 1);
        }
    };
    walk(s->GetRoot(), 0);
    // The root, A and B, once each. If B stayed under both the root and A, the walk would count it
    // twice.
    EXPECT_EQ(count, 3);
}

TEST_F(ScenePersistenceTest, SceneWithoutRootIsRefused)
{
    MemoryArchive archive;
    MemoryArchive::Record sceneRecord;
    // The record has a class but no "root" reference. Loading must throw here, because code that
    // uses a scene takes GetRoot() to be non-null.
    sceneRecord.classId = QStringLiteral("scene");
    archive.records = {sceneRecord};
    SerializableObjectFactory factory;
    EXPECT_THROW(archive.Load(&factory), LoadingException);
}

} // namespace
