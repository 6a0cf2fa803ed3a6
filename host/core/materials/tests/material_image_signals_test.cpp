#include "test_materials.h"

#include <images/host_image.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>

namespace {

const QString kBase = QStringLiteral(":/materialtest");

} // namespace

// Replacing a picture: the old one is announced gone, then the new one, then the change.
TEST(MaterialImageSignals, PictureSetterOrder)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    MaterialSignals record(&material);
    material.SetDiffuseTexture(":/materialtest/back.png");
    EXPECT_EQ(record.events, (QStringList{"unload 0 4x2", "load 0 2x3", "changed"}));
}

TEST(MaterialImageSignals, UndoAndRedoAnnounceThePicturesToo)
{
    QUndoStack stack;
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    material.SetUndoPusher([&stack](QUndoCommand* command) { stack.push(command); });
    material.SetBumpTexture(":/materialtest/back.png");
    MaterialSignals record(&material);
    stack.undo();
    stack.redo();
    EXPECT_EQ(record.events, (QStringList{"unload 3 2x3", "load 3 none", "changed", "unload 3 none",
                                          "load 3 2x3", "changed"}));
}

TEST(MaterialImageSignals, RemovingAPictureLoadsNone)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    MaterialSignals record(&material);
    material.removeDiffuseTexture();
    EXPECT_EQ(record.events, (QStringList{"unload 0 4x2", "load 0 none", "changed"}));
    EXPECT_EQ(material.GetDiffuseTexture(), "");
    EXPECT_EQ(material.GetImage(MATERIAL_SLOT_DIFFUSE), nullptr);
}

// Several pictures in one map: each replaced slot in slot order, then one change.
TEST(MaterialImageSignals, MapReplacingTwoPictures)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    MaterialSignals record(&material);
    material.SetParameters(
        {{"bump-texture-name", "front.png"}, {"diffuse-texture-name", "back.png"}, {"opacity", "0.5"}},
        kBase);
    EXPECT_EQ(record.events,
              (QStringList{"unload 0 4x2", "load 0 2x3", "unload 3 none", "load 3 4x2", "changed"}));
}

TEST(MaterialImageSignals, OtherSettersOnlyChange)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    MaterialSignals record(&material);
    material.SetOpacity(0.5f);
    material.SetCrop(QRectF(0, 0, 0.5, 0.5));
    material.SetParameters({{"diffuse-texture-name", "front.png"}, {"wrap-uv", "true"}},
                           kBase); // same picture
    EXPECT_EQ(record.events, (QStringList{"changed", "changed", "changed"}));
}

// Setting a picture names its file again: the file is read anew even under the same name.
TEST(MaterialImageSignals, SamePathReadsTheFileAgain)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    IImage* first = material.GetImage(MATERIAL_SLOT_DIFFUSE);
    MaterialSignals record(&material);
    material.SetDiffuseTexture(":/materialtest/front.png");
    IImage* second = material.GetImage(MATERIAL_SLOT_DIFFUSE);
    EXPECT_NE(first, second);
    EXPECT_EQ(record.events, (QStringList{"unload 0 4x2", "load 0 4x2", "changed"}));
    first->Release();
    second->Release();
}

// While imageLoad runs, the material already shows its new values, so a receiver that asks
// for the crop or the picture gets the ones that belong to the new image.
TEST(MaterialImageSignals, ReceiversSeeTheNewValues)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    QString seenPath;
    IImage* seenImage = nullptr;
    QObject::connect(&material, &IMaterial::imageLoad, [&](eMaterialSlot slot, IImage* image) {
        seenPath = material.GetDiffuseTexture();
        seenImage = material.GetImage(slot);
        EXPECT_EQ(seenImage, image);
    });
    material.SetDiffuseTexture(":/materialtest/back.png");
    EXPECT_EQ(seenPath, ":/materialtest/back.png");
    ASSERT_NE(seenImage, nullptr);
    seenImage->Release();
}

// A receiver that keeps an announced image takes its own reference; the image then outlives
// the material's.
TEST(MaterialImageSignals, KeptImagesStayAlive)
{
    int live = HostImage::LiveCount();
    IImage* kept = nullptr;
    {
        HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
        QObject::connect(&material, &IMaterial::imageUnload, [&](eMaterialSlot, IImage* image) {
            image->AddRef();
            kept = image;
        });
        material.SetDiffuseTexture(":/materialtest/back.png");
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(HostImage::LiveCount(), live + 1);
    EXPECT_EQ(kept->GetWidth(), 4);
    kept->Release();
    EXPECT_EQ(HostImage::LiveCount(), live);
}

TEST(MaterialImageSignals, GetImageHandsOutAReference)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    IImage* image = material.GetImage(MATERIAL_SLOT_DIFFUSE);
    auto* host = static_cast<HostImage*>(image);
    EXPECT_EQ(host->RefCount(), 2);
    image->Release();
    EXPECT_EQ(material.GetImage(eMaterialSlot(7)), nullptr);
}

TEST(MaterialImageSignals, CropButtonAsksForTheCropWindow)
{
    HostMaterial material("Front", SideMaterialParameters("front.png"), kBase);
    QSignalSpy crop(&material, &IMaterial::startCropUI);
    EXPECT_TRUE(QMetaObject::invokeMethod(&material, "startCrop"));
    EXPECT_EQ(crop.count(), 1);
}
