// The built ringfile plug-in in the stand-in host: its registrations, and every binder created
// by id in a document and built from the shipped template read by the host's model importer.
#include <vortatest/deliverable_in_host.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <vorta/Functions.h>
#include <vorta/Models.h>

#include <QJsonObject>
#include <QSet>
#include <QUndoStack>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Entry
{
    const char* id;
    const char* name;
};

// The order matters: the registration test compares entry by entry, and the three binders built
// from the common template have to come before the Angle-D.
const Entry kEntries[] = {
    {"generator.Binders.Comb", "Binder: Comb"},
    {"generator.Binders.Wire", "Binder: Wire"},
    {"generator.Binders.Coil", "Binder: Coil"},
    {"generator.Binders.AngleD", "Binder: Angle-D"},
};
const Entry* const kRingBinders = kEntries;

// The base class is given the plug-in's name and provides the host and the document that the tests
// work in; ringfile is just a clearer name for its deliverable.
class BindersInTheHost : public DeliverableInTheHost
{
protected:
    BindersInTheHost() : DeliverableInTheHost("ringfile") {}

    BuiltPlugin& ringfile = deliverable;
};

TEST_F(BindersInTheHost, TheBindersAreRegisteredInOrderAndCreatableByLowerCaseId)
{
    EXPECT_EQ(ringfile.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "ringfile");
    EXPECT_EQ(ringfile.loader.instance(), ringfile.object);
    QList<GeneratorInfo> generators;
    // Filtering by the prefix keeps the registry's own order, which is then compared with
    // kEntries.
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators())
        if (info.id.startsWith("generator.Binders."))
            generators << info;
    ASSERT_EQ(generators.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEntries[i].id);
        EXPECT_EQ(generators[i].id, kEntries[i].id);
        EXPECT_EQ(generators[i].name, kEntries[i].name);
        EXPECT_EQ(generators[i].icon.size(), QSize(48, 48));
        // The registry lists the mixed-case id, while the meta-type that creates the object is
        // registered under the lower-case one.
        EXPECT_NE(QMetaType::type(QByteArray(kEntries[i].id).toLower()), int(QMetaType::UnknownType));
        std::unique_ptr<QObject> object(CreateObjectById(QString(kEntries[i].id).toLower()));
        ASSERT_TRUE(object);
        ISerializable* serializable = qobject_cast<ISerializable*>(object.get());
        ASSERT_TRUE(serializable);
        // The object reports the mixed-case id although it was created by the lower-case one.
        EXPECT_STREQ(serializable->ClassName(), kEntries[i].id);
    }
}

// Triangles that do not run clockwise seen from where their vertex normals point.
int WronglyWound(const RecordingMeshBuilder::Part& part)
{
    int wrong = 0;
    // An incomplete triangle at the end is left out, and a part without indices counts as 0.
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex& a = part.vertices[part.indices[t]];
        const Vertex& b = part.vertices[part.indices[t + 1]];
        const Vertex& c = part.vertices[part.indices[t + 2]];
        // The cross product points at a viewer who sees the corners run counter-clockwise, so a
        // clockwise triangle has it against its normals. For (0, 0, 0), (0, 1, 0), (1, 0, 0) with
        // normals +z it is (0, 0, -1), and the product with the summed normals is -3: wound
        // correctly.
        const TVec3<float> face = Cross(b.pos - a.pos, c.pos - a.pos);
        // Triangles with almost no area have no dependable direction and are not judged.
        if (Length(face) < 1e-9f)
            continue;
        // Written as a negated comparison so that a NaN, for which every comparison is false,
        // counts as wrong too.
        if (!(Dot(face, a.normal + b.normal + c.normal) < 0.0f))
            ++wrong;
    }
    return wrong;
}

TEST_F(BindersInTheHost, EachBinderIsBuiltFromTheShippedTemplate)
{
    // The first three entries share one template and one list of parts; the Angle-D has its own
    // test.
    for (int k = 0; k < 3; ++k) {
        const Entry& e = kRingBinders[k];
        SCOPED_TRACE(e.id);
        IMeshNode* node = Add(e.id);
        ASSERT_TRUE(node && node->GetGenerator());
        // Closed, half open and flat. The order matters for the undo below, which steps back from
        // the last value to the one before.
        for (float angle : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(angle);
            // setProperty returns true just for a property the class declares, so a misspelt or
            // missing coverAngle fails here.
            ASSERT_TRUE(node->GetGenerator()->setProperty("coverAngle", angle));
            const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
            QStringList names;
            for (const RecordingMeshBuilder::Part& part : parts) {
                names << part.name;
                EXPECT_EQ(part.material, part.name);
                EXPECT_FALSE(part.indices.empty()) << part.name.toStdString();
                EXPECT_EQ(WronglyWound(part), 0) << part.name.toStdString();
                for (const Vertex& v : part.vertices)
                    ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
            }
            const QString binding = k == 0 ? "Comb" : "Coil";
            // Each cover has its own Inside, so that name comes twice. The wire shares the coil's
            // part name. The box checks below pick parts 0 and 2 by this order.
            EXPECT_EQ(names, QStringList({"Front", "Inside", "Back", "Inside", binding, "Leaves", "Paper"}));
            // A new binder: covers 8.4 by 12, half a unit thick when closed.
            TBBox<float> front = TBBox<float>::Empty(), back = TBBox<float>::Empty();
            for (const Vertex& v : parts[0].vertices)
                front.Grow(v.pos);
            for (const Vertex& v : parts[2].vertices)
                back.Grow(v.pos);
            // The back cover's width and height are checked at every angle, the front's width just
            // when closed, since opening moves the front.
            EXPECT_NEAR(back.max.x - back.min.x, 8.4f, 1e-3f);
            EXPECT_NEAR(back.max.z - back.min.z, 12, 1e-3f);
            if (angle == 0.0f) {
                // Closed, the front lies on the low-y side and the back on the high-y side, so the
                // distance between their outer faces is the binder's thickness.
                EXPECT_NEAR(back.max.y - front.min.y, 0.5f, 1e-3f);
                EXPECT_NEAR(front.max.x - front.min.x, 8.4f, 1e-3f);
            }
            if (angle == 1.0f) {
                // Opened fully, both covers rest at the same height.
                EXPECT_NEAR(front.min.y, back.min.y, 1e-3f);
            }
        }
        // Undone through the document.
        QUndoStack* stack = document->Undo()->Stack();
        // One undo takes back one setting of the angle, 1 to 0.5; had the three settings been
        // merged into one step, 0.5 would not come back.
        stack->undo();
        EXPECT_EQ(node->GetGenerator()->property("coverAngle").toFloat(), 0.5f);
    }
}

TEST_F(BindersInTheHost, TheShippedTemplatesHoldThePartsTheBindersUse)
{
    const QByteArray bytes = ReadAllFile(":/binders/binders.fbx");
    std::unique_ptr<ModelNode> model(models.CreateModelNode(bytes));
    ASSERT_TRUE(model);
    model->Load(bytes, QVariantMap(), nullptr);
    RecordingMeshBuilder builder;
    model->EmitMeshes(&builder);
    QSet<QString> names;
    for (const QString& name : builder.PartNames())
        names.insert(name);
    // Twelve parts are common to all kinds. Each of the three kinds adds five, and the comb and
    // the wire two end pieces each: 12 + 15 + 4 = 31.
    QSet<QString> expected{"CoverMain",   "InsideMain",   "CoverTop",     "InsideTop",
                           "CoverBottom", "InsideBottom", "LeavesMain",   "PaperMain",
                           "LeavesTop",   "PaperTop",     "LeavesBottom", "PaperBottom"};
    for (const QString kind : {"Comb", "Wire", "Coil"}) {
        for (const char* base : {"Hole", "InsideHole", "PaperHole", "LeavesHole", "BinderMid_High"})
            expected.insert(kind + base);
        if (kind != "Coil") {
            expected.insert(kind + "BinderTop_High");
            expected.insert(kind + "BinderBottom_High");
        }
    }
    EXPECT_EQ(expected.size(), 31);
    // Compared with the list and not the set, since a set would hide two meshes of the same name.
    EXPECT_EQ(builder.parts.size(), 31u);
    EXPECT_EQ(names, expected);

    // The Angle-D template: five meshes; its take changes its box.
    const QByteArray angleBytes = ReadAllFile(":/binders/angle-d.fbx");
    std::unique_ptr<ModelNode> angleD(models.CreateModelNode(angleBytes));
    ASSERT_TRUE(angleD);
    angleD->Load(angleBytes, QVariantMap(), nullptr);
    RecordingMeshBuilder parts;
    angleD->EmitMeshes(&parts);
    EXPECT_EQ(parts.PartNames(), QStringList({"Cover", "Inside", "FixerBase", "Page", "Leaves"}));
    // The box is read after each change of position, since it follows the animation: 0 is closed
    // and 1 is open.
    angleD->SetAnimationPosition(0);
    const TBBox<float> closed = angleD->BoundingBox();
    angleD->SetAnimationPosition(1);
    const TBBox<float> open = angleD->BoundingBox();
    // Opened, the boards and the spine lie in one row: about 7 + 3 + 7 across.
    EXPECT_NEAR(closed.max.x - closed.min.x, 7.08f, 1e-3f);
    // The limit leaves room below the roughly 17 units, yet lies far above the closed 7.08.
    EXPECT_GT(open.max.x - open.min.x, 15.0f);
}

TEST_F(BindersInTheHost, TheAngleDBinderIsSizedFromItsTemplateAndOpensFlat)
{
    IMeshNode* node = Add("generator.Binders.AngleD");
    ASSERT_TRUE(node && node->GetGenerator());
    IGenerator* generator = node->GetGenerator();
    // Builds the node's mesh with its present settings, checks every part on the way and returns
    // the box around all vertices. The names are collected just when a list is passed.
    auto measure = [&](QStringList* names) {
        // Starts from the empty box, so that the origin is not counted in by accident.
        TBBox<float> box = TBBox<float>::Empty();
        for (const RecordingMeshBuilder::Part& part : PartsOf(node)) {
            if (names)
                *names << part.name;
            // The mechanism is of "Metal"; every other mesh takes the material of its name.
            EXPECT_EQ(part.material, part.name == "FixerBase" ? QString("Metal") : part.name);
            EXPECT_EQ(WronglyWound(part), 0) << part.name.toStdString();
            for (const Vertex& v : part.vertices) {
                EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.pos.z));
                box.Grow(v.pos);
            }
        }
        return box;
    };
    QStringList names;
    const TBBox<float> closed = measure(&names);
    EXPECT_EQ(names, QStringList({"Cover", "Inside", "FixerBase", "Page", "Leaves"}));
    // The template's own size: boards 7 wide on a spine 0.08 thick, 3 across, 10.77 high.
    EXPECT_NEAR(generator->property("width").toFloat(), 7.08f, 1e-3f);
    EXPECT_NEAR(generator->property("height").toFloat(), 10.77f, 1e-3f);
    EXPECT_NEAR(closed.max.x - closed.min.x, 7.08f, 1e-3f);
    EXPECT_NEAR(closed.max.y - closed.min.y, 3.0f, 1e-3f);
    EXPECT_NEAR(closed.max.z - closed.min.z, 10.77f, 1e-3f);
    // Opened, the boards and the spine lie in one row: as wide as it was, and much flatter.
    ASSERT_TRUE(generator->setProperty("coverAngle", 1.0f));
    // Measured again from a fresh build, because the new angle changes the mesh.
    const TBBox<float> open = measure(nullptr);
    // The width property holds for the binder as a whole, so the opened row is fitted into the
    // same 7.08 as the closed binder.
    EXPECT_NEAR(open.max.x - open.min.x, 7.08f, 1e-3f);
    EXPECT_NEAR(open.max.z - open.min.z, 10.77f, 1e-3f);
    // Closed, y spans the 3 units of the spine, so the opened binder has to stay under 1.5.
    EXPECT_LT(open.max.y - open.min.y, 0.5f * (closed.max.y - closed.min.y));
}

} // namespace
