// The magazine: the standing book with its own parts and materials and no spine picture.
#include "book_fixture.h"

#include "generator_magazine.h"

namespace {

ScriptedModel MagazineModel()
{
    // The tests compare the emitted names as ordered lists, so the order of these calls matters.
    // The staple sticks out to x -0.02, which makes the model 21.02 wide rather than 21.
    ScriptedModel model;
    model.AddBox("Cover Full", "Cover", Box(0, -0.25f, 0, 21, 0.25f, 28));
    model.AddBox("Leaves", "Leaves", Box(0.1f, -0.23f, 0, 21, 0.23f, 28));
    model.AddBox("Staple", "Staple", Box(-0.02f, -0.03f, 6, 0.004f, 0.03f, 7.2f));
    model.AddBox("Endsheet", "Endsheet", Box(0.02f, -0.24f, 0, 21, 0.24f, 28));
    model.AddBox("Spread", "Spread", Box(0.25f, -0.001f, 0, 21, 0.001f, 28));
    model.AddBox("Back Partial", "Back", Box(0, 0, 0, 21, 0.25f, 28));
    model.AddBox("Front Partial", "Front", Box(0, -0.25f, 0, 21, 0, 28));
    return model;
}

class Magazine : public BookTest
{
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        SetTemplate(":/book/magazine.fbx", MagazineModel());
    }

    // No host is attached here. The test that needs picture sizes brings its own.
    GeneratorMagazine magazine;
};

TEST_F(Magazine, TheWrappedPictureReplacesTheFrontAndBack)
{
    Build(magazine);
    // The emitted parts keep the template's order. With the wrap on, "Cover Full" takes the place
    // of both partial covers, while the other four parts stay.
    EXPECT_EQ(builder.PartNames(),
              (QStringList{"Leaves", "Staple", "Endsheet", "Spread", "Back Partial", "Front Partial"}));
    magazine.SetSolidCoverImage(true);
    Build(magazine);
    EXPECT_EQ(builder.PartNames(), (QStringList{"Cover Full", "Leaves", "Staple", "Endsheet", "Spread"}));
}

TEST_F(Magazine, ANewMagazineTakesItsSizesFromItsModel)
{
    EXPECT_FALSE(magazine.GetSmartScaling());
    Build(magazine);
    // From the staple's -0.02 to the fore-edge at 21: the width covers the whole model, not just
    // the cover.
    EXPECT_EQ(magazine.GetWidth(), 21.02f);
    EXPECT_EQ(magazine.GetHeight(), 28.0f);
    EXPECT_EQ(magazine.GetThickness(), 0.5f);
    // The staple's material has no entry of the magazine: the model node gives it no parameters.
    EXPECT_TRUE(Part("Staple").parameters.isEmpty());
    EXPECT_FALSE(Part("Leaves").parameters.isEmpty());
}

TEST_F(Magazine, WithoutASpinePictureTheThicknessFollowsTheFront)
{
    RecordingGeneratorHost h;
    magazine.SetHost(&h);
    magazine.SetWidth(21);
    magazine.SetHeight(28);
    // These sizes give the proportion for the fit: the height goes from 28 to 14, so the thickness
    // is halved from 0.5 to 0.25.
    magazine.SetThickness(0.5f);
    h.SetImageSize("Front", QSizeF(14, 14));
    EXPECT_TRUE(magazine.FitToImages());
    EXPECT_FLOAT_EQ(magazine.GetThickness(), 0.25f);
    EXPECT_EQ(magazine.GetWidth(), 14.0f);
}

TEST_F(Magazine, ItsIdentityAndMaterials)
{
    EXPECT_STREQ(magazine.ClassName(), "generator.Book.Magazine");
    EXPECT_EQ(magazine.GetProperties()[0].value("text").toString(), "Magazine");
    // One fewer than the paperback has, since there is no spine material.
    EXPECT_EQ(magazine.Materials().size(), 7);
    EXPECT_FALSE(magazine.Materials().contains("Spine"));
    EXPECT_FALSE(magazine.Materials().contains("Staple"));
    EXPECT_EQ(magazine.Materials().value("Front").toMap().value("diffuse-texture-name").toString(),
              ":/book/magazine-front.png");
    EXPECT_EQ(magazine.Materials().value("Back").toMap().value("diffuse-texture-name").toString(),
              ":/book/magazine-back.png");
}

} // namespace
