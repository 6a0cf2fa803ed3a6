/*
 * Checks how the setters of HostMaterial work with undo. The fixture hands the material a pusher
 * that puts its commands on a QUndoStack, and since push() runs a command's redo() at once, a
 * setter's effect is visible as soon as it returns. A table of setters is run through set, undo
 * and redo, while single tests cover unchanged values, whole maps and picture identity. The
 * remaining tests use a material without a pusher, refused values, and a step that outlives its
 * material.
 */
#include "test_materials.h"

#include <images/host_image.h>
#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// A Qt resource folder, so the pictures come from the test program itself and not from the disk.
const QString kBase = QStringLiteral(":/materialtest");

class MaterialUndo : public testing::Test
{
protected:
    void SetUp() override
    {
        // The material starts with front.png in its diffuse slot and no steps on the stack,
        // because the pusher is set only after construction.
        material = std::make_unique<HostMaterial>("Front", SideMaterialParameters("front.png"), kBase);
        material->SetUndoPusher([this](QUndoCommand* command) { stack.push(command); });
    }

    // Declared before the material and so destroyed after it: at the end of a test the steps left
    // on the stack outlive the material they belong to.
    QUndoStack stack;
    std::unique_ptr<HostMaterial> material;
};

// One row of the setter table. `read` returns a double so that floats, whole numbers, bools and
// single colour components can share one check.
struct SetterCase
{
    const char* name;
    std::function<void(HostMaterial&)> set;
    std::function<double(const HostMaterial&)> read;
    double before;
    double after;
};

// Each `before` is the default in MaterialValues, and each `after` differs from it, since an
// unchanged value would push no step. The clamped rows give a value beyond the range and expect
// its end: level 3 becomes 1, and 9 samples become 8.
const SetterCase kSetters[] = {
    {"opacity", [](HostMaterial& m) { m.SetOpacity(0.4f); }, [](auto& m) { return m.GetOpacity(); }, 1.0,
     0.4f},
    {"reflection level clamped", [](HostMaterial& m) { m.SetReflectionLevel(3.0f); },
     [](auto& m) { return m.GetReflectionLevel(); }, 0.05f, 1.0},
    {"reflection level", [](HostMaterial& m) { m.SetReflectionLevel(0.7f); },
     [](auto& m) { return m.GetReflectionLevel(); }, 0.05f, 0.7f},
    {"reflection blur", [](HostMaterial& m) { m.SetReflectionBlur(0.0f); },
     [](auto& m) { return m.GetReflectionBlur(); }, 0.5, 0.0},
    {"reflection samples", [](HostMaterial& m) { m.SetReflectionSamples(5); },
     [](auto& m) { return m.GetReflectionSamples(); }, 1, 5},
    {"reflection samples clamped", [](HostMaterial& m) { m.SetReflectionSamples(9); },
     [](auto& m) { return m.GetReflectionSamples(); }, 1, 8},
    {"refraction index", [](HostMaterial& m) { m.SetRefractionIndex(2.5f); },
     [](auto& m) { return m.GetRefractionIndex(); }, 1.0, 2.5},
    {"refraction blur", [](HostMaterial& m) { m.SetRefractionBlur(0.25f); },
     [](auto& m) { return m.GetRefractionBlur(); }, 0.0, 0.25},
    {"refraction samples", [](HostMaterial& m) { m.SetRefractionSamples(3); },
     [](auto& m) { return m.GetRefractionSamples(); }, 1, 3},
    {"attenuation", [](HostMaterial& m) { m.SetRefractionAttenuation(50.0f); },
     [](auto& m) { return m.GetRefractionAttenuation(); }, 10000, 50},
    {"bump level", [](HostMaterial& m) { m.SetBumpLevel(0.2f); }, [](auto& m) { return m.GetBumpLevel(); },
     1.0, 0.2f},
    {"specular level", [](HostMaterial& m) { m.SetSpecularLevel(0.9f); },
     [](auto& m) { return m.GetSpecularLevel(); }, 0.5, 0.9f},
    {"glossiness", [](HostMaterial& m) { m.SetGlossiness(30.0f); }, [](auto& m) { return m.GetGlossiness(); },
     0, 30},
    {"repeat u", [](HostMaterial& m) { m.SetRepeatU(3.0f); }, [](auto& m) { return m.GetRepeatU(); }, 1, 3},
    {"repeat v", [](HostMaterial& m) { m.SetRepeatV(0.5f); }, [](auto& m) { return m.GetRepeatV(); }, 1, 0.5},
    {"offset u", [](HostMaterial& m) { m.SetOffsetU(0.25f); }, [](auto& m) { return m.GetOffsetU(); }, 0,
     0.25},
    {"offset v", [](HostMaterial& m) { m.SetOffsetV(-2.0f); }, [](auto& m) { return m.GetOffsetV(); }, 0, -2},
    {"transformation", [](HostMaterial& m) { m.SetTextureTransformation(4); },
     [](auto& m) { return m.GetTextureTransformation(); }, 0, 4},
    {"crop", [](HostMaterial& m) { m.SetCrop(QRectF(0.5, 0, 0.5, 1)); },
     [](auto& m) { return m.GetCrop().x(); }, 0, 0.5},
    {"wrap", [](HostMaterial& m) { m.SetWrapUV(true); }, [](auto& m) { return m.GetWrapUV(); }, 0, 1},
    {"fresnel", [](HostMaterial& m) { m.SetFresnelReflection(true); },
     [](auto& m) { return m.GetFresnelReflection(); }, 0, 1},
    {"physical", [](HostMaterial& m) { m.SetPhysicalReflection(false); },
     [](auto& m) { return m.GetPhysicalReflection(); }, 1, 0},
    {"thin", [](HostMaterial& m) { m.SetThinObject(true); }, [](auto& m) { return m.GetThinObject(); }, 0, 1},
    {"diffuse lighting", [](HostMaterial& m) { m.SetDiffuseLighting(false); },
     [](auto& m) { return m.GetDiffuseLighting(); }, 1, 0},
    {"diffuse tint",
     [](HostMaterial& m) {
         // In the tint and transmittance rows only the component that is read leaves its default
         // of 1, so that one number shows the whole change.
         m.SetDiffuseTint(ColorF{0.5f, 1, 1, 1});
     },
     [](auto& m) { return m.GetDiffuseTint().r; }, 1, 0.5},
    {"specular colour",
     [](HostMaterial& m) {
         // Green goes from the default 230/255, about 0.902, to 0.
         m.SetSpecularColor(ColorF{0, 0, 0, 1});
     },
     [](auto& m) { return m.GetSpecularColor().g; }, float(230 / 255.0), 0},
    {"reflection tint",
     [](HostMaterial& m) {
         m.SetReflectionTint(ColorF{1, 1, 0.25f, 1});
     },
     [](auto& m) { return m.GetReflectionTint().b; }, 1, 0.25},
    {"transmittance",
     [](HostMaterial& m) {
         m.SetRefractionTransmittance(ColorF{1, 0.5f, 1, 1});
     },
     [](auto& m) { return m.GetRefractionTransmittance().g; }, 1, 0.5},
    {"parameters",
     [](HostMaterial& m) {
         // The map names no picture, so the empty base folder plays no part.
         m.SetParameters({{"opacity", "0.6"}}, QString());
     },
     [](auto& m) { return m.GetOpacity(); }, 1, 0.6f},
};

} // namespace

TEST_F(MaterialUndo, EverySetterIsOneUndoStep)
{
    for (const SetterCase& c : kSetters) {
        SCOPED_TRACE(c.name);
        // Every row needs a fresh material with default values, so the fixture's setup runs again.
        // This replaces the previous material while its step is still on the stack; the clear()
        // that follows removes that step so the count starts from 0.
        SetUp();
        stack.clear();
        // The spy must be created after the setup, as it listens to this one material object.
        QSignalSpy changed(material.get(), &IMaterial::changed);
        c.set(*material);
        EXPECT_EQ(stack.count(), 1);
        // Setting, undoing and redoing must emit one signal each, so the count climbs 1, 2, 3
        // through the row.
        EXPECT_EQ(changed.count(), 1);
        // Both sides are compared as floats, so a row may write 0.4f or 0.5 without the wider
        // double digits mattering.
        EXPECT_FLOAT_EQ(float(c.read(*material)), float(c.after));
        stack.undo();
        EXPECT_EQ(changed.count(), 2);
        EXPECT_FLOAT_EQ(float(c.read(*material)), float(c.before));
        stack.redo();
        EXPECT_EQ(changed.count(), 3);
        EXPECT_FLOAT_EQ(float(c.read(*material)), float(c.after));
    }
}

// Passing a value that is already set must neither push a step nor emit a signal; otherwise undo
// would have steps that appear to do nothing.
TEST_F(MaterialUndo, SettingTheCurrentValueMakesNoStep)
{
    QSignalSpy changed(material.get(), &IMaterial::changed);
    material->SetOpacity(1.0f);
    material->SetWrapUV(false);
    material->SetDiffuseTint(ColorF{1, 1, 1, 1});
    material->SetCrop(QRectF(0, 0, 1, 1));
    // The same map as in the fixture, picture name included: naming the picture already shown is
    // no change either.
    material->SetParameters(SideMaterialParameters("front.png"), kBase);
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// A map of several values is one step; undo brings back all of them, pictures included.
TEST_F(MaterialUndo, ParameterMapIsOneStep)
{
    // GetImage() hands over a reference, which is released at the end. Holding it through the test
    // also keeps this address from being reused, so the pointer comparison below really proves
    // identity.
    IImage* front = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    material->SetParameters(
        {{"opacity", "0.5"}, {"reflection-level", "0.9"}, {"diffuse-texture-name", "back.png"}}, kBase);
    // Three keys changed, one of them a picture, yet a single undo must be enough for all of them.
    EXPECT_EQ(stack.count(), 1);
    EXPECT_FLOAT_EQ(material->GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(material->GetReflectionLevel(), 0.9f);
    EXPECT_EQ(material->GetDiffuseTexture(), ":/materialtest/back.png");
    stack.undo();
    EXPECT_FLOAT_EQ(material->GetOpacity(), 1.0f);
    EXPECT_FLOAT_EQ(material->GetReflectionLevel(), 0.05f);
    EXPECT_EQ(material->GetDiffuseTexture(), ":/materialtest/front.png");
    IImage* restored = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    EXPECT_EQ(restored, front); // the very picture shown before, not a new read
    restored->Release();
    front->Release();
}

TEST_F(MaterialUndo, UndoOfAPictureChange)
{
    material->SetDiffuseTexture(":/materialtest/back.png");
    IImage* back = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    ASSERT_NE(back, nullptr);
    // The two pictures are told apart by height: back.png has 3 rows, front.png has 2.
    EXPECT_EQ(back->GetHeight(), 3);
    stack.undo();
    IImage* front = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    EXPECT_EQ(front->GetHeight(), 2);
    stack.redo();
    IImage* again = material->GetImage(MATERIAL_SLOT_DIFFUSE);
    // Redo must bring back the same object, not another load of the same file.
    EXPECT_EQ(again, back);
    // `back` and `again` are the same object but came from two GetImage() calls, so it is released
    // twice, once for each.
    for (IImage* image : {back, front, again})
        image->Release();
}

// With no pusher set, a setter changes the material directly and still emits one signal per call,
// two in total here.
TEST(MaterialWithoutUndo, SettersApplyDirectly)
{
    HostMaterial material("M", SideMaterialParameters(""), QString());
    QSignalSpy changed(&material, &IMaterial::changed);
    material.SetOpacity(0.5f);
    material.SetParameters({{"bump-level", "0.1"}}, QString());
    EXPECT_FLOAT_EQ(material.GetOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(material.GetBumpLevel(), 0.1f);
    EXPECT_EQ(changed.count(), 2);
}

TEST(MaterialWithoutUndo, InvalidSetterValuesAreRefused)
{
    HostMaterial material("M", SideMaterialParameters(""), QString());
    QSignalSpy changed(&material, &IMaterial::changed);
    EXPECT_THROW(material.SetOpacity(std::nanf("")), InvalidParameterException);
    // 6 is refused rather than brought to the nearest value, unlike the 9 samples in the setter
    // table.
    EXPECT_THROW(material.SetTextureTransformation(6), InvalidParameterException);
    EXPECT_THROW(material.SetCrop(QRectF(qInf(), 0, 1, 1)), InvalidParameterException);
    EXPECT_THROW(material.SetDiffuseTint(ColorF{std::nanf(""), 0, 0, 1}), InvalidParameterException);
    // A refused value must leave no trace: no signal for any of the four calls, and the opacity
    // still at its default.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FLOAT_EQ(material.GetOpacity(), 1.0f);
}

// Steps may outlive their material on a stack; undoing them then does nothing.
TEST(MaterialUndoLifetime, StepOfADeletedMaterialIsHarmless)
{
    QUndoStack stack;
    // A plain pointer, because the material has to be deleted in the middle of the test while the
    // stack lives on.
    auto* material = new HostMaterial("M", SideMaterialParameters("front.png"), kBase);
    material->SetUndoPusher([&stack](QUndoCommand* command) { stack.push(command); });
    material->SetDiffuseTexture(":/materialtest/back.png");
    // Only differences from this count are checked, so pictures held elsewhere do not disturb the
    // test. At this point the step holds front.png as the value before and back.png as the value
    // after.
    int live = HostImage::LiveCount();
    delete material;
    EXPECT_EQ(HostImage::LiveCount(), live); // the step still holds both pictures
    // Both directions are run, since each must cope with the material being gone.
    stack.undo();
    stack.redo();
    stack.clear();
    // Clearing the stack destroys the step and with it the last references to the two pictures,
    // hence two fewer.
    EXPECT_EQ(HostImage::LiveCount(), live - 2);
}
