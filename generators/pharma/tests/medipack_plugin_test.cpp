// The built medipack plug-in in the stand-in host: its palette rows, its creatable classes, and
// each generator created by id building its mesh from the shipped models read by the host's
// model importer.
#include "mesh_checks.h"

#include <vortatest/deliverable_in_host.h>
#include <vortatest/mesh_node_parts.h>

#include <hostcore/document.h>
#include <hostcore/mesh_node.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Materials.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QMetaType>
#include <algorithm>

namespace {

// The fixture names the plug-in to load, and the base class brings the host and the loaded
// plug-in. The tests then work through the public interface: Add makes a node by class id, PartsOf
// builds its mesh into recorded parts, and BoundsOf measures them, so a change inside a generator
// shows up here as a changed name, count or measure.
class MedipackInTheHost : public DeliverableInTheHost
{
protected:
    MedipackInTheHost() : DeliverableInTheHost("medipack") {}

    // A second name for the base's plug-in, not a second load, so the identity check on the
    // loader's instance looks at the object the host is using.
    BuiltPlugin& medipack = deliverable;
};

TEST_F(MedipackInTheHost, ThePaletteOffersBottleJarTubePillsAndCapButNoVial)
{
    // The ids and names are gathered in the order the host lists them and compared as one list, so
    // a missing, additional or reordered row fails. The prefix filter leaves aside generators that
    // come from elsewhere.
    QStringList rows;
    for (const GeneratorInfo& info : host.Context()->Generators()->Generators()) {
        if (info.id.startsWith("generator.pharma.")) {
            rows << info.id + "|" + info.name;
            EXPECT_FALSE(info.icon.isNull()) << info.id.toStdString();
        }
    }
    // The vial is absent from the rows although its id can still be created, which the next test
    // shows. Cap is the one name without the "Pharma: " prefix.
    EXPECT_EQ(rows, QStringList({"generator.pharma.Bottle|Pharma: Bottle",
                                 "generator.pharma.CremeJar|Pharma: Creme Jar",
                                 "generator.pharma.Tube|Pharma: Tube", "generator.pharma.Pills|Pharma: Pills",
                                 "generator.pharma.Cap|Cap"}));
    // One plug-in object for every request.
    EXPECT_EQ(medipack.loader.instance(), medipack.object);
}

TEST_F(MedipackInTheHost, EveryIdMakesItsClassAndACopyRequestMakesNothing)
{
    // Each pair holds a class id and the class it must make. The vial's id leads to
    // GeneratorBottle, so two ids share one class and the id cannot be told from the class name
    // alone.
    const std::pair<const char*, const char*> classes[] = {
        {"generator.pharma.Bottle", "GeneratorBottle"},     {"generator.pharma.Vial", "GeneratorBottle"},
        {"generator.pharma.CremeJar", "GeneratorCremeJar"}, {"generator.pharma.Tube", "GeneratorTube"},
        {"generator.pharma.Pills", "GeneratorPills"},       {"generator.pharma.Cap", "GeneratorCap"},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.first);
        // Qt's type registry knows the class under the lower-case id, for example
        // "generator.pharma.cremejar", while the lookup below is given the id in mixed case. Both
        // ways of finding it have to work.
        EXPECT_NE(QMetaType::type(QByteArray(c.first).toLower()), int(QMetaType::UnknownType));
        const CreatableClass* entry = FindCreatableClass(c.first);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->registryName, QByteArray(c.first).toLower());
        EXPECT_TRUE(entry->serializable);
        // A null argument asks for a new object with default settings.
        QObject* object = static_cast<QObject*>(entry->construct(nullptr));
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->metaObject()->className(), c.second);
        // A non-null argument is a request to copy that object, and it is answered with null. The
        // object passed in stays with the test and is destroyed just after.
        EXPECT_EQ(entry->construct(object), nullptr);
        entry->destroy(object);
        // Destroying null must do nothing, so a caller may hand back the null result of a refused
        // copy.
        entry->destroy(nullptr);
    }
}

TEST_F(MedipackInTheHost, ABottleBuildsItsGlassLabelAndShippedCap)
{
    IMeshNode* node = Add("generator.pharma.Bottle");
    ASSERT_TRUE(node && node->GetGenerator());
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
    QStringList materials;
    for (const RecordingMeshBuilder::Part& part : parts) {
        materials << part.material;
        ExpectWellFormed(part);
        EXPECT_EQ(CountNotClockwise(part), 0) << part.name.toStdString();
    }
    // Removing duplicates keeps the first occurrence, so the comparison also fixes the order in
    // which the materials first appear: glass, label, label back, cap.
    materials.removeDuplicates();
    EXPECT_EQ(materials, QStringList({"Body", "Label", "Label Back", "Cap"}));
    // The shipped cap-1 stands on the lip and is brought to the cap height.
    const TBBox<float> cap = BoundsOf(parts, "Cap");
    // The cap is 8.3 - 7.6 = 0.7 high, the same height the separate cap shape has by default.
    EXPECT_NEAR(cap.min.z, 7.6f, 1e-4);
    EXPECT_NEAR(cap.max.z, 8.3f, 1e-4);
    EXPECT_GT(cap.max.x, 1.3f) << "the cap reaches round the neck";
    EXPECT_LT(cap.max.x, 2.0f);
}

TEST_F(MedipackInTheHost, EveryShippedCapStandsOnTheNeckAtTheCapHeight)
{
    IMeshNode* node = Add("generator.pharma.Cap");
    ASSERT_TRUE(node);
    IGenerator* cap = node->GetGenerator();
    // This list gives the names that capTypeIdx indexes, so the loop below covers the whole choice
    // without repeating the names here.
    const QStringList names = cap->property("capTypeIdxValues").toStringList();
    // The count is fixed on purpose: adding or dropping a cap model means changing it here.
    ASSERT_EQ(names.size(), 22);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // setProperty returns false for a name the class does not declare, so the assertion also
        // catches a renamed property that would otherwise leave the same cap under test in each
        // round.
        ASSERT_TRUE(cap->setProperty("capTypeIdx", i));
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        ASSERT_FALSE(parts.empty());
        for (const RecordingMeshBuilder::Part& part : parts) {
            EXPECT_EQ(part.material, "Cap");
            EXPECT_FALSE(part.indices.empty());
            ExpectWellFormed(part);
            EXPECT_EQ(CountNotClockwise(part), 0);
            // Normals off unit length by more than 0.001 are counted and reported once per part,
            // instead of one failure per vertex.
            int badNormals = 0;
            for (const Vertex& v : part.vertices)
                badNormals += std::fabs(Length(v.normal) - 1.0f) > 1e-3f;
            EXPECT_EQ(badNormals, 0);
        }
        // With no material given, the box covers the whole shape. Here the cap stands alone, so it
        // starts at z = 0 and not at a bottle's lip.
        const TBBox<float> box = BoundsOf(parts);
        EXPECT_NEAR(box.min.z, 0.0f, 1e-4);
        EXPECT_NEAR(box.max.z, 0.7f, 1e-4);
        // The neck of 2.6 fits inside: the cap reaches beyond 1.3 from the axis on every side.
        EXPECT_GT(box.max.x, 1.3f);
        EXPECT_LT(box.min.x, -1.3f);
        EXPECT_GT(box.max.y, 1.3f);
        EXPECT_LT(box.min.y, -1.3f);
        // The upper limit is twice the neck's radius, 2 x 1.3 = 2.6, which catches a model brought
        // in at the wrong scale.
        EXPECT_LT(box.max.x, 2.6f);
    }
}

TEST_F(MedipackInTheHost, ACremeJarTakesItsTemplatesSize)
{
    IMeshNode* node = Add("generator.pharma.CremeJar");
    ASSERT_TRUE(node);
    IGenerator* jar = node->GetGenerator();
    const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
    QStringList materials;
    for (const RecordingMeshBuilder::Part& part : parts) {
        materials << part.material;
        ExpectWellFormed(part);
        EXPECT_EQ(CountNotClockwise(part), 0) << part.name.toStdString();
    }
    // Sorting makes the order of the parts irrelevant. Duplicates are kept, so this also demands
    // exactly one part per material.
    std::sort(materials.begin(), materials.end());
    EXPECT_EQ(materials, QStringList({"Body", "Cap", "Label", "Label Back"}));
    // The test sets none of these sizes before reading them; they are what a new jar has after its
    // first build.
    EXPECT_NEAR(jar->property("diameter").toFloat(), 7.02f, 1e-4);
    EXPECT_NEAR(jar->property("height").toFloat(), 5.0f, 1e-4);
    EXPECT_NEAR(jar->property("labelHeight").toFloat(), 2.4f, 1e-4);
    const TBBox<float> box = BoundsOf(parts);
    EXPECT_NEAR(box.max.z - box.min.z, 5.0f, 1e-4);

    // A taller label pushes the lid up by the growth.
    ASSERT_TRUE(jar->setProperty("labelHeight", 3.4f));
    // The label grows from 2.4 to 3.4, by 1.0, so the top of the lid moves from 5.0 to 6.0. The
    // parts must be built again, since those recorded earlier show the old size.
    const TBBox<float> lid = BoundsOf(PartsOf(node), "Cap");
    EXPECT_NEAR(lid.max.z, 6.0f, 1e-4);
}

TEST_F(MedipackInTheHost, ATubeBuildsItsBodyAndHeadAndEveryShippedCapSitsOnTheNeck)
{
    IMeshNode* node = Add("generator.pharma.Tube");
    ASSERT_TRUE(node);
    IGenerator* tube = node->GetGenerator();
    ASSERT_TRUE(tube);
    const QStringList names = tube->property("capTypeIdxValues").toStringList();
    // One more than the 22 of the cap shape: index 0 stands for no cap, which is why the loop
    // expects no "Cap" material there.
    ASSERT_EQ(names.size(), 23);
    EXPECT_EQ(tube->property("capType").toString(), "flip-top-small");
    // Length 15, head 0.3 and neck 0.6: the neck's tip at z = -8.4, the cap 1 high beyond it.
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_TRUE(tube->setProperty("capTypeIdx", i));
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        QStringList materials;
        for (const RecordingMeshBuilder::Part& part : parts) {
            materials << part.material;
            ExpectWellFormed(part);
            // The body's ridged seal starts with a step across the axis; the head and the caps
            // face out everywhere.
            if (part.material != "Label") {
                EXPECT_EQ(CountNotClockwise(part), 0) << part.name.toStdString();
            }
        }
        materials.removeDuplicates();
        // The cap's parts come before the body and the head when there is a cap, and the
        // comparison holds that order.
        EXPECT_EQ(materials, i == 0 ? QStringList({"Label", "Head"}) : QStringList({"Cap", "Label", "Head"}));
        const TBBox<float> body = BoundsOf(parts, "Label");
        // The length of 15 lies centred on the origin, from -7.5 to 7.5, and the body reaches 0.5
        // further at the end away from the head.
        EXPECT_NEAR(body.min.z, -7.5f, 1e-4);
        EXPECT_NEAR(body.max.z, 8.0f, 1e-4);
        const TBBox<float> head = BoundsOf(parts, "Head");
        // The head starts where the body ends and takes in the neck: -7.5 - 0.3 - 0.6 = -8.4.
        EXPECT_NEAR(head.min.z, -8.4f, 1e-4);
        EXPECT_NEAR(head.max.z, -7.5f, 1e-4);
        if (i == 0)
            continue;
        const TBBox<float> cap = BoundsOf(parts, "Cap");
        // The tube's cap points down the z axis: from the tip at -8.4 it goes on by its height of
        // 1 to -9.4.
        EXPECT_NEAR(cap.min.z, -9.4f, 1e-4);
        EXPECT_NEAR(cap.max.z, -8.4f, 1e-4);
        // The neck of 0.8 fits inside: the cap reaches beyond 0.4 from the axis on every side.
        EXPECT_GT(cap.max.x, 0.4f);
        EXPECT_LT(cap.min.x, -0.4f);
        EXPECT_GT(cap.max.y, 0.4f);
        EXPECT_LT(cap.min.y, -0.4f);
        EXPECT_LT(cap.max.x, 0.8f);
    }
}

TEST_F(MedipackInTheHost, EveryShippedPillTypeMakesAWholePackWithItsRim)
{
    IMeshNode* node = Add("generator.pharma.Pills");
    ASSERT_TRUE(node);
    IGenerator* pills = node->GetGenerator();
    ASSERT_TRUE(pills);
    // Both bends are set to zero because the measures below are taken along the axes and hold for
    // a flat pack.
    ASSERT_TRUE(pills->setProperty("bend1", 0.0f));
    ASSERT_TRUE(pills->setProperty("bend2", 0.0f));
    const QStringList types = pills->property("pillTypeIdxValues").toStringList();
    ASSERT_EQ(types.size(), 22);
    // The first 17 material names are taken as the pill's own, so the generator has to keep
    // listing those first.
    const QStringList pillMaterials = pills->MaterialNames().mid(0, 17);
    for (int i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(types[i].toStdString());
        ASSERT_TRUE(pills->setProperty("pillTypeIdx", i));
        const std::vector<RecordingMeshBuilder::Part> parts = PartsOf(node);
        // The rim's 32 edge pieces and 8 corners follow the cells.
        ASSERT_GT(parts.size(), 40u);
        // What precedes the 40 rim parts belongs to the 15 cells, five columns by three rows. With
        // 5 parts per cell, for example, there would be 75 + 40 = 115 parts, and the rim would
        // start at index 75.
        const size_t cells = parts.size() - 40;
        ASSERT_EQ(cells % 15, 0u);
        const size_t perCell = cells / 15;
        // The names of the first and last rim parts confirm that the split between cells and rim
        // falls in the right place.
        EXPECT_EQ(parts[cells].name, "Front Right Edge");
        EXPECT_EQ(parts.back().name, "Back Bottom Left");
        TBBox<float> foil = TBBox<float>::Empty();
        for (size_t c = 0; c < 15; ++c) {
            QStringList materials;
            TBBox<float> cover = TBBox<float>::Empty(), pill = TBBox<float>::Empty();
            // The parts of a cell lie next to each other, so cell c owns the indices from c *
            // perCell up to, but not including, (c + 1) * perCell.
            for (size_t p = c * perCell; p < (c + 1) * perCell; ++p) {
                const RecordingMeshBuilder::Part& part = parts[p];
                materials << part.material;
                ExpectWellFormed(part);
                EXPECT_EQ(CountNotClockwise(part), 0) << part.name.toStdString();
                const TBBox<float> box = BoundsOf({part});
                if (part.material == "Cover")
                    cover.Grow(box);
                else if (pillMaterials.contains(part.material))
                    pill.Grow(box);
            }
            for (const char* structural : {"Front", "Back", "Pad", "Cover"})
                EXPECT_TRUE(materials.contains(structural)) << structural;
            // The pill, turned and shifted at random, stays in its bubble.
            ASSERT_TRUE(pill.IsValid());
            // The containment is tested on axis-aligned boxes and without tolerance.
            EXPECT_GE(pill.min.x, cover.min.x);
            EXPECT_GE(pill.min.y, cover.min.y);
            EXPECT_LE(pill.max.x, cover.max.x);
            EXPECT_LE(pill.max.y, cover.max.y);
            EXPECT_GE(pill.min.z, cover.min.z);
            EXPECT_LE(pill.max.z, cover.max.z);
        }
        for (const RecordingMeshBuilder::Part& part : parts)
            if (part.material == "Front")
                foil.Grow(BoundsOf({part}));
        // The foil reaches the cells' edges: with gaps 1 the pack is five bubbles and five gaps
        // across, three and three down, and the larger side of a bubble is the pill size 2.
        const float bubbleW = (foil.max.x - foil.min.x) / 5.0f - 1.0f;
        const float bubbleH = (foil.max.y - foil.min.y) / 3.0f - 1.0f;
        // Pill types differ in which side is the longer one, so the larger of the two is compared
        // with the pill size.
        EXPECT_NEAR(std::max(bubbleW, bubbleH), 2.0f, 1e-4);
        EXPECT_NEAR(foil.min.x, -foil.max.x, 1e-4);
        EXPECT_NEAR(foil.min.y, -foil.max.y, 1e-4);
    }
}

TEST_F(MedipackInTheHost, ANewTubeAndANewPackFitTheirShippedPicturesAsTheyAre)
{
    // The pictures are drawn at 100 pixels a centimetre to the new shapes' sizes.
    MeshNode* tubeNode = dynamic_cast<MeshNode*>(Add("generator.pharma.Tube"));
    ASSERT_TRUE(tubeNode);
    // Fitting writes the sizes it finds into the generator's properties. For pictures that already
    // match, the values must come out as they went in, within a fraction of a pixel.
    tubeNode->FitToImages();
    IGenerator* tube = tubeNode->GetGenerator();
    EXPECT_NEAR(tube->property("diameter").toFloat(), 3.0f, 2e-3);
    EXPECT_NEAR(tube->property("length").toFloat(), 15.0f, 1e-3);

    MeshNode* packNode = dynamic_cast<MeshNode*>(Add("generator.pharma.Pills"));
    ASSERT_TRUE(packNode);
    packNode->FitToImages();
    IGenerator* pack = packNode->GetGenerator();
    EXPECT_NEAR(pack->property("gap").toFloat(), 1.0f, 1e-3);
    EXPECT_NEAR(pack->property("rowGap").toFloat(), 1.0f, 1e-3);
    // The pack is flattened after the fit and before measuring, since a bent foil would have a
    // different extent along the axes.
    ASSERT_TRUE(pack->setProperty("bend1", 0.0f));
    ASSERT_TRUE(pack->setProperty("bend2", 0.0f));
    // The whole back foil, rim included, takes the picture's 15 x 5.9.
    const TBBox<float> back = BoundsOf(PartsOf(packNode), "Back");
    // At 100 pixels a centimetre this is 1500 x 590 pixels, and the tolerance of 0.01 is one
    // pixel.
    EXPECT_NEAR(back.max.x - back.min.x, 15.0f, 1e-2);
    EXPECT_NEAR(back.max.y - back.min.y, 5.9f, 1e-2);
}

} // namespace
