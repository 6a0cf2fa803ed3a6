// The scene's signals around inserts, removals, moves, selection and node changes.
#include <vortatest/mesh_fixtures.h>
#include <vortatest/scene_signal_recorder.h>
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_scene.h>
#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <vorta/Images.h>

#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <cmath>
#include <iterator>
#include <vorta/Exceptions.h>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The tree is the root with A, B and Box, in that order, and the light C inside A. The members are
// public because the case tables reach them through a SceneSignalsTest pointer, and a class
// derived from the fixture may not use protected members that way.
class SceneSignalsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Building the tree goes through the same document, so tests compare the undo stack with a
        // count taken beforehand instead of with fixed numbers.
        document = host.NewDocument();
        scene = document->HostSceneObject();
        root = scene->GetRoot();
        a = root->AddGroup(QStringLiteral("A"));
        b = root->AddGroup(QStringLiteral("B"));
        c = a->AddLight(QStringLiteral("C"));
        box = AddBoxNode(scene, QStringLiteral("Box"), TBBox<float>{{0, 0, 0}, {1, 1, 1}});
    }

    QUndoStack* Stack() { return document->Undo()->Stack(); }

    // Keeps the order of the list, so comparing names also checks the order of the nodes.
    QStringList Names(const NodeList& nodes)
    {
        QStringList names;
        for (INode* n : nodes)
            names << n->GetName();
        return names;
    }

    TestHost host;
    Document* document = nullptr;
    HostScene* scene = nullptr;
    INode* root = nullptr;
    INode* a = nullptr;
    INode* b = nullptr;
    INode* c = nullptr;
    INode* box = nullptr;
};

TEST_F(SceneSignalsTest, InsertIsAnnouncedBeforeAndAfterWithItsPosition)
{
    // The recorder is made after the tree, so it hears only what the test does.
    SceneSignalRecorder recorder(scene);
    INode* d = root->AddGroup(QStringLiteral("D"));
    ASSERT_EQ(recorder.events.size(), 2u);
    const auto& before = recorder.events[0];
    EXPECT_EQ(before.signal, QStringLiteral("before"));
    EXPECT_EQ(before.kind, 0);
    EXPECT_EQ(before.node, d);
    EXPECT_EQ(before.parent, root);
    // A, B and Box hold positions 0 to 2, so the new group goes to 3.
    EXPECT_EQ(before.position, 3);
    // An update is written as kind, name and position. Kind 0 is an insertion, 1 a removal and 2 a
    // move.
    EXPECT_EQ(recorder.Updates(), QStringList{QStringLiteral("0:D@3")});
}

TEST_F(SceneSignalsTest, RemovalOfASubtreeIsOneRemovalAndItsUndoInsertsEveryNode)
{
    scene->SetSelection(NodeList{c}, SELECTION_REPLACE);
    SceneSignalRecorder recorder(scene);
    scene->Delete(NodeList{a});
    // Only the top of the removed subtree is announced. A view has to drop C together with A by
    // itself.
    EXPECT_EQ(recorder.Updates(), QStringList{QStringLiteral("1:A@0")});
    EXPECT_EQ(recorder.Count(QStringLiteral("selection")), 1); // C went with A
    EXPECT_TRUE(scene->GetSelection().empty());
    // Deleted nodes stay alive for undo, so the pointers may still be used here, and undo brings
    // back the same objects instead of copies.
    EXPECT_TRUE(a->IsDeleted());
    EXPECT_TRUE(c->IsDeleted());
    EXPECT_EQ(Names(root->GetChildren()), (QStringList{QStringLiteral("B"), QStringLiteral("Box")}));

    recorder.Clear();
    Stack()->undo();
    // Parents first, so that a view that mirrors single insertions sees the whole subtree.
    EXPECT_EQ(recorder.Updates(), (QStringList{QStringLiteral("0:A@0"), QStringLiteral("0:C@0")}));
    EXPECT_FALSE(c->IsDeleted());
    EXPECT_EQ(c->GetParent(), a);
}

TEST_F(SceneSignalsTest, DeleteRefusesTheRootAndSkipsDescendantsOfListedNodes)
{
    SceneSignalRecorder recorder(scene);
    const int steps = Stack()->count();
    // A refused request leaves neither a step nor a signal, not even the one sent before a change.
    scene->Delete(NodeList{root});
    EXPECT_EQ(Stack()->count(), steps);
    EXPECT_TRUE(recorder.events.empty());

    // C is listed twice and also lies inside A, and it comes before A in the list. The result must
    // not depend on that order: one removal, one step.
    scene->Delete(NodeList{c, a, c});
    EXPECT_EQ(recorder.Updates(), QStringList{QStringLiteral("1:A@0")});
    EXPECT_EQ(Stack()->count(), steps + 1);
}

TEST_F(SceneSignalsTest, DragMovesInListOrderAndReportsFinalPositions)
{
    // The position is a gap in the list as it was before the move. Moving A to gap 3 of A, B, Box
    // leaves it at index 2, because taking it out shifts the others down. With A and B sent to the
    // end, A lands at 2, then B is taken out and also lands at 2, which leaves A at 1. Each update
    // gives the index at the time of its own move.
    struct Case
    {
        const char* name;
        std::function<INode*(SceneSignalsTest*)> target;
        qint64 position;
        std::function<NodeList(SceneSignalsTest*)> nodes;
        QStringList rootAfter;
        QStringList updates;
    } cases[] = {
        {"to the end of the root",
         [](SceneSignalsTest* t) { return t->root; },
         3,
         [](SceneSignalsTest* t) { return NodeList{t->a}; },
         {"B", "Box", "A"},
         {"2:A@2"}},
        {"position beyond the end is clamped",
         [](SceneSignalsTest* t) { return t->root; },
         99,
         [](SceneSignalsTest* t) {
             return NodeList{t->a, t->b};
         },
         {"Box", "A", "B"},
         {"2:A@2", "2:B@2"}},
        {"a mesh target stands for its parent, after it",
         [](SceneSignalsTest* t) { return t->box; },
         0,
         [](SceneSignalsTest* t) { return NodeList{t->c}; },
         {"A", "B", "Box", "C"},
         {"2:C@3"}},
        {"into the node's own subtree is ignored",
         [](SceneSignalsTest* t) { return t->c; },
         0,
         [](SceneSignalsTest* t) { return NodeList{t->a}; },
         {"A", "B", "Box"},
         {}},
        {"into a group",
         [](SceneSignalsTest* t) { return t->b; },
         0,
         [](SceneSignalsTest* t) { return NodeList{t->box}; },
         {"A", "B"},
         {"2:Box@0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneSignalRecorder recorder(scene);
        const int steps = Stack()->count();
        // A mesh cannot hold the dragged nodes, so with Box as the target the given position 0 is
        // not used: C goes into the root right after Box, from index 2 to 3.
        scene->Drag(k.target(this), k.position, k.nodes(this));
        EXPECT_EQ(Names(root->GetChildren()), k.rootAfter);
        EXPECT_EQ(recorder.Updates(), k.updates);
        // Each move also tells the views that the node's world transform changed.
        int transformChanges = 0;
        for (const auto& e : recorder.Of(QStringLiteral("node")))
            transformChanges += (e.flags & NODE_CHANGED_TRANSFORM) ? 1 : 0;
        // One transform change for each moved node, and none for a drag that is ignored.
        EXPECT_EQ(transformChanges, k.updates.size());
        // An ignored drag pushed no step, so an undo here would take back part of the tree that
        // SetUp built.
        if (!k.updates.isEmpty()) {
            EXPECT_EQ(Stack()->count(), steps + 1);
            Stack()->undo();
            // QUndoStack::count() still includes undone steps, and a push deletes them first.
            // Without this command the next drag would replace the undone one, leave the count
            // unchanged and fail the steps + 1 check.
            Stack()->push(new QUndoCommand); // drop the redo branch
        }
        EXPECT_EQ(Names(root->GetChildren()), (QStringList{"A", "B", "Box"}));
        EXPECT_EQ(c->GetParent(), a);
    }
}

TEST_F(SceneSignalsTest, SelectionModes)
{
    // Toggling {A, B} with {B, Box} drops B, which was selected, and adds Box, which was not.
    // Removing C, which is not selected, has no effect.
    struct Case
    {
        const char* name;
        QStringList start;
        QStringList given;
        int mode;
        QStringList expected;
    } cases[] = {
        {"replace", {"A"}, {"B", "Box"}, SELECTION_REPLACE, {"B", "Box"}},
        {"replace with nothing clears", {"A", "B"}, {}, SELECTION_REPLACE, {}},
        {"toggle adds and removes", {"A", "B"}, {"B", "Box"}, SELECTION_TOGGLE, {"A", "Box"}},
        {"remove", {"A", "B", "Box"}, {"B", "C"}, SELECTION_REMOVE, {"A", "Box"}},
        {"the root is never selected", {}, {"Root", "A"}, SELECTION_REPLACE, {"A"}},
        {"duplicates count once", {}, {"A", "A"}, SELECTION_REPLACE, {"A"}},
        {"an unknown mode changes nothing", {"A"}, {"B"}, 7, {"A"}},
    };
    // Follows the order of the given names and keeps repeats, so that the duplicate case really
    // passes the same node twice.
    auto byName = [this](const QStringList& names) {
        NodeList nodes;
        for (const QString& n : names) {
            for (INode* candidate : {root, a, b, c, box})
                if (candidate->GetName() == n)
                    nodes.push_back(candidate);
        }
        return nodes;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        scene->SetSelection(byName(k.start), SELECTION_REPLACE);
        // Made after the starting selection is set, so that only the second call is counted.
        SceneSignalRecorder recorder(scene);
        scene->SetSelection(byName(k.given), k.mode);
        EXPECT_EQ(Names(scene->GetSelection()), k.expected);
        // Views are told only of a real change. The unknown mode leaves {A} as it was and sends
        // nothing, while clearing {A, B} sends one signal.
        EXPECT_EQ(recorder.Count(QStringLiteral("selection")), k.expected == k.start ? 0 : 1);
    }
}

TEST_F(SceneSignalsTest, SelectionIsNotAnUndoStep)
{
    const int steps = Stack()->count();
    scene->SetSelection(NodeList{a, b}, SELECTION_REPLACE);
    EXPECT_EQ(Stack()->count(), steps);
}

TEST_F(SceneSignalsTest, NodeChangesCarryTheirFlagsAndAreUndoable)
{
    struct Case
    {
        const char* name;
        std::function<void(SceneSignalsTest*)> change;
        quint32 flags;
    } cases[] = {
        {"name", [](SceneSignalsTest* t) { t->a->SetName(QStringLiteral("Renamed")); }, NODE_CHANGED_NAME},
        {"visibility", [](SceneSignalsTest* t) { t->a->SetVisible(false); }, NODE_CHANGED_VISIBILITY},
        {"translation",
         [](SceneSignalsTest* t) {
             qobject_cast<HostNode*>(t->a)->SetTranslation({1, 2, 3}, false);
         },
         NODE_CHANGED_TRANSFORM},
        {"light", [](SceneSignalsTest* t) { qobject_cast<LightNode*>(t->c)->SetIntensity(4.0f); },
         NODE_CHANGED_LIGHT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneSignalRecorder recorder(scene);
        // The index and not the count: each pass ends with an undo, which leaves its step on the
        // stack. The next change replaces that step, so the count would not grow, while the index
        // goes up by one and back.
        const int steps = Stack()->index();
        k.change(this);
        ASSERT_EQ(recorder.Count(QStringLiteral("node")), 1);
        // Compared as a whole value, so a change that set a second flag as well would fail.
        EXPECT_EQ(recorder.events[0].flags, k.flags);
        EXPECT_EQ(Stack()->index(), steps + 1);
        Stack()->undo();
        // Undo has to notify the views just as the change did, which makes two signals in all.
        EXPECT_EQ(recorder.Count(QStringLiteral("node")), 2);
    }
    EXPECT_EQ(a->GetName(), QStringLiteral("A"));
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FLOAT_EQ(qobject_cast<LightNode*>(c)->GetIntensity(), 1.0f);
}

TEST_F(SceneSignalsTest, SetVisibilityIsOneStepAndSignalsOnlyChangedNodes)
{
    // B is hidden beforehand, so the call below has only A and Box to change and sends two signals
    // for three listed nodes.
    b->SetVisible(false);
    SceneSignalRecorder recorder(scene);
    const int steps = Stack()->count();
    scene->SetVisibility(NodeList{a, b, box}, false);
    EXPECT_EQ(Stack()->count(), steps + 1);
    EXPECT_EQ(recorder.Count(QStringLiteral("node")), 2);
    Stack()->undo();
    EXPECT_TRUE(a->IsVisible());
    // Undo restores each node's earlier state. Showing all the listed nodes would wrongly bring B
    // back.
    EXPECT_FALSE(b->IsVisible());
    EXPECT_TRUE(box->IsVisible());
}

TEST_F(SceneSignalsTest, GizmoDragFramesMergeIntoOneStep)
{
    HostNode* node = qobject_cast<HostNode*>(box);
    const int steps = Stack()->count();
    // The last argument says whether the change may merge into the step before it. The first frame
    // passes false and so opens a new step, and the next two join it.
    node->SetTranslation({1, 0, 0}, false);
    node->SetTranslation({2, 0, 0}, true);
    node->SetTranslation({3, 0, 0}, true);
    EXPECT_EQ(Stack()->count(), steps + 1);
    node->SetTranslation({4, 0, 0}, false); // a step of its own
    EXPECT_EQ(Stack()->count(), steps + 2);
    // Merging is allowed here, but the step before is a translation, so the rotation gets its own.
    node->SetRotation({0, 0, 90}, true); // another component does not merge
    EXPECT_EQ(Stack()->count(), steps + 3);
    Stack()->undo();
    Stack()->undo();
    // The two undos took back the rotation and the move to 4. The merged step holds the value of
    // its last frame, 3.
    EXPECT_FLOAT_EQ(node->GetTranslation().x, 3.0f);
    Stack()->undo();
    // The merged step also keeps the value from before its first frame, so one undo goes from 3 to
    // 0 without stopping at 1 or 2.
    EXPECT_FLOAT_EQ(node->GetTranslation().x, 0.0f);
}

TEST_F(SceneSignalsTest, LocalMatrixIsScaleThenRotationThenTranslation)
{
    HostNode* node = qobject_cast<HostNode*>(box);
    node->SetScale({2, 3, 4}, false);
    node->SetRotation({0, 0, 90}, false); // yaw: +x turns towards +y
    node->SetTranslation({10, 20, 30}, false);
    const Matrix& m = node->GetMatrix();
    // Row vectors: (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved to (10, 22, 30).
    const float expected[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 10, 20, 30, 1};
    // The cosine of 90 degrees is not exactly 0 in floating point, so the zeros need an absolute
    // tolerance.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.m[i], expected[i], 1e-5f) << "element " << i;
}

TEST_F(SceneSignalsTest, CloneIsPlacedRightAfterItsSourceWithACopiedGenerator)
{
    SceneSignalRecorder recorder(scene);
    INode* copy = scene->Clone(a, true);
    // The copy keeps the name of its source; the numbering of new objects does not apply to it.
    EXPECT_EQ(Names(root->GetChildren()), (QStringList{"A", "A", "B", "Box"}));
    EXPECT_EQ(root->GetChildren()[1], copy);
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    // The light inside is copied too. A shared child would have two parents.
    EXPECT_NE(copy->GetChildren()[0], c);
    // The copied group is announced before its light, in the same parent-first order as an undone
    // removal.
    EXPECT_EQ(recorder.Updates(), (QStringList{"0:A@1", "0:C@0"}));
    // A copy would have to stand beside its source, and the root has no parent to hold it.
    EXPECT_THROW(scene->Clone(root, true), Exception);
}

TEST_F(SceneSignalsTest, SceneSettingsSignalWhatChangedAndUndo)
{
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(picture.save(path));
    // The changes are applied one after another to the same scene and are taken back together
    // after the loop.
    struct Case
    {
        const char* name;
        std::function<void(HostScene*)> change;
        quint32 flags;
    } cases[] = {
        {"background picture", [&path](HostScene* s) { s->SetBackgroundImage(path); },
         SCENE_CHANGED_BACKGROUND},
        {"environment picture", [&path](HostScene* s) { s->SetEnvironmentImage(path); },
         SCENE_CHANGED_ENVIRONMENT},
        {"ambient level", [](HostScene* s) { s->SetAmbientLevel(0.9f); }, SCENE_CHANGED_SETTINGS},
        {"floor", [](HostScene* s) { s->SetShowFloor(false); }, SCENE_CHANGED_SETTINGS},
        {"background colour",
         [](HostScene* s) {
             s->SetBackgroundColor(ColorF{0, 0, 0, 1});
         },
         SCENE_CHANGED_SETTINGS},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SceneSignalRecorder recorder(scene);
        k.change(scene);
        // Each setting sends one signal whose flag tells a view what to refresh. The two pictures
        // have flags of their own, and the rest share the settings flag.
        ASSERT_EQ(recorder.Count(QStringLiteral("scene")), 1);
        EXPECT_EQ(recorder.events[0].flags, k.flags);
    }
    // The caller receives a reference to the image and must give it back with Release().
    IImage* background = scene->GetBackgroundImageObject();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetWidth(), 4);
    background->Release();
    // One undo for each case, which works only if each change was exactly one step. The checks
    // below are the scene's defaults: no picture, the floor shown and an ambient level of 0.2.
    for (size_t i = 0; i < std::size(cases); ++i)
        Stack()->undo();
    EXPECT_EQ(scene->GetBackgroundImageObject(), nullptr);
    EXPECT_TRUE(scene->GetShowFloor());
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), 0.2f);
    // Out of range values are held to the range; a non-finite one is refused.
    scene->SetAmbientLevel(7.0f);
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), 1.0f);
    // NaN compares false with both limits, so a plain range check does not catch it. The level
    // must stay at the 1.0 set just before.
    scene->SetAmbientLevel(NAN);
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), 1.0f);
}

} // namespace
