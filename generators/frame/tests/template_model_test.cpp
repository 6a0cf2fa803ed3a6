/*
 * Checks how a template model is measured, loaded, posed and scaled. The fixture writes a small
 * file, registers a scripted model for its bytes and installs the test host as the plug-in
 * context. PrepareTemplateModel then runs its whole path, and the host's record shows the loads,
 * poses and scales it caused.
 */
#include <generatorframe/plugin_context.h>
#include <generatorframe/template_model.h>

#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Exceptions.h>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Vec3 = TVec3<float>;

// A box flat on one axis keeps its other extents, while a box inverted on even one axis counts as
// empty and gives zero on all three.
TEST(TemplateModel, BoxExtents)
{
    const struct
    {
        const char* name;
        TBBox<float> box;
        Vec3 extents;
    } cases[] = {
        {"a box", {{-1, -2, -3}, {3, 2, 1}}, {4, 4, 4}},
        {"flat along z", {{0, 0, 2}, {5, 1, 2}}, {5, 1, 0}},
        {"the empty box", TBBox<float>::Empty(), {0, 0, 0}},
        {"inverted on one axis only", {{0, 3, 0}, {1, 2, 1}}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 e = BoxExtents(c.box);
        EXPECT_EQ(e.x, c.extents.x);
        EXPECT_EQ(e.y, c.extents.y);
        EXPECT_EQ(e.z, c.extents.z);
    }
}

// The y axis has no extent, so its factor stays 1 although a size of 5 is asked for; x and z are 8
// / 4 and 1 / 2.
TEST(TemplateModel, ScaleFactorsStayFiniteForAnAxisWithoutExtent)
{
    const Vec3 f = ScaleFactors({4, 0, 2}, {8, 5, 1});
    EXPECT_EQ(f.x, 2.0f);
    EXPECT_EQ(f.y, 1.0f);
    EXPECT_EQ(f.z, 0.5f);
}

// The bytes connect the parts of the fixture: the file at path holds them, and the scripted model
// is found by them once the file has been read.
class TemplateModelBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("template.model");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // A 4 x 2 x 3 body (x, y, z) and a lid that the animation lifts by 2.
        ScriptedModel model = ScriptedModel::Box("Body", "Front", {{-2, -1, 0}, {2, 1, 3}});
        model.AddBox("Lid", "Top", {{-2, -1, 3}, {2, 1, 3.5f}});
        // Only the lid moves. Its top is at z = 3.5, so a fraction of 1 raises it to 5.5 and makes
        // the whole box taller.
        model.pose = [](float fraction, std::vector<ScriptedPart>& parts) {
            for (ScriptedPart& part : parts) {
                if (part.name == "Lid") {
                    for (Vertex& v : part.vertices)
                        v.pos.z += 2.0f * fraction;
                }
            }
        };
        host.Models().SetModel(bytes, model);
        // The loader reaches the model factory through this context and throws without it, so it
        // must be set before any build.
        SetPluginContext(host.Context());
        materials.insert("Front", QVariantMap{{"opacity", "1"}});
    }
    // The context outlives a single test, so it is cleared before the host it points to is
    // destroyed.
    void TearDown() override { SetPluginContext(nullptr); }

    // The record of the first model created; a test must have built one before calling it.
    const std::shared_ptr<ScriptedModelRecord>& Record() { return host.Models().Created().at(0); }

    // Declared before model, so the model node is destroyed first, while the host still exists.
    TestHost host;
    QTemporaryDir folder;
    QString path;
    const QByteArray bytes = "scripted template";
    QVariantMap materials;
    std::unique_ptr<ModelNode> model;
};

TEST_F(TemplateModelBuild, UnsizedGeneratorTakesTheTemplateSizeOnce)
{
    // A width of 0 marks the generator as unsized, which lets the template fill in all three
    // sizes.
    float width = 0, height = 0, length = 0;
    ModelNode* posed = PrepareTemplateModel(model, path, materials, 0.0f, width, height, length);
    ASSERT_EQ(posed, model.get());
    // The template measures 4 across, 2 in depth and 3.5 up.
    EXPECT_EQ(width, 4.0f);
    EXPECT_EQ(length, 2.0f);
    EXPECT_EQ(height, 3.5f);
    ASSERT_EQ(host.Models().Created().size(), 1u);
    EXPECT_EQ(Record()->loadCount, 1);
    EXPECT_EQ(Record()->createdFrom, bytes);
    EXPECT_EQ(Record()->materials.value("Front").toMap().value("opacity").toString(), "1");
    ASSERT_EQ(Record()->scales.size(), 1u);
    // The size was just taken from the same box, so wanted size and extent are equal and the
    // factors are 1.
    EXPECT_EQ(Record()->scales[0], (Vec3{1, 1, 1}));

    // Later builds keep the model and the size.
    PrepareTemplateModel(model, path, materials, 0.0f, width, height, length);
    EXPECT_EQ(host.Models().Created().size(), 1u);
    EXPECT_EQ(Record()->loadCount, 1);
    EXPECT_EQ(width, 4.0f);
}

TEST_F(TemplateModelBuild, PosedModelIsScaledToTheSize)
{
    // With the posed box of 4 x 2 x 5.5 the factors are 8 / 4 = 2, 1 / 2 = 0.5 and 11 / 5.5 = 2.
    // Measuring before posing would give 11 / 3.5 for z.
    float width = 8, height = 11, length = 1;
    PrepareTemplateModel(model, path, materials, 1.0f, width, height, length);
    // Posed at 1 the lid reaches z = 5.5: the box is 4 x 2 x 5.5.
    ASSERT_EQ(Record()->animationPositions, std::vector<float>({1.0f}));
    ASSERT_EQ(Record()->scales.size(), 1u);
    EXPECT_EQ(Record()->scales[0], (Vec3{2.0f, 0.5f, 2.0f}));
    // A sized generator keeps its size.
    EXPECT_EQ(width, 8.0f);
    EXPECT_EQ(height, 11.0f);
    EXPECT_EQ(length, 1.0f);
}

TEST_F(TemplateModelBuild, FlatTemplateGetsFiniteFactors)
{
    const QByteArray flatBytes = "flat template";
    // The card has no depth: y runs from 0 to 0, so the length taken from it is 0.
    host.Models().SetModel(flatBytes, ScriptedModel::Box("Card", "Front", {{0, 0, 0}, {2, 0, 4}}));
    const QString flatPath = folder.filePath("flat.model");
    QFile file(flatPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(flatBytes);
    file.close();

    float width = 0, height = 0, length = 0;
    PrepareTemplateModel(model, flatPath, materials, 0.0f, width, height, length);
    EXPECT_EQ(length, 0.0f);
    length = 3.0f; // a depth the card does not have
    width = 6.0f;
    PrepareTemplateModel(model, flatPath, materials, 0.0f, width, height, length);
    const Vec3 f = Record()->scales.back();
    // 6 / 2 gives 3 across. The depth of 3 cannot be reached from an extent of 0, so y keeps 1,
    // and the unchanged height gives 4 / 4 = 1.
    EXPECT_EQ(f.x, 3.0f);
    EXPECT_EQ(f.y, 1.0f);
    EXPECT_EQ(f.z, 1.0f);
}

TEST_F(TemplateModelBuild, FailuresAreReportedAsExceptions)
{
    float width = 0, height = 0, length = 0;
    EXPECT_THROW(
        PrepareTemplateModel(model, folder.filePath("missing.model"), materials, 0, width, height, length),
        Exception);

    const QString other = folder.filePath("other.model");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes no model is made for");
    file.close();
    // The file can be read but the factory makes no model from its bytes, which is the
    // LoadingException case.
    EXPECT_THROW(PrepareTemplateModel(model, other, materials, 0, width, height, length), LoadingException);
    // A failed load leaves the pointer empty, so the same variables serve for the next attempt.
    EXPECT_EQ(model, nullptr);

    SetPluginContext(nullptr);
    // The path is valid here; the context is checked before the file is read, so the missing
    // context decides the exception.
    EXPECT_THROW(PrepareTemplateModel(model, path, materials, 0, width, height, length), LogicException);
    // Sizes are taken only after a successful load, so none of the failures has touched them.
    EXPECT_EQ(width, 0.0f);
}

} // namespace
