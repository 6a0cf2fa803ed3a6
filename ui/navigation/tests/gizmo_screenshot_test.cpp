// A picture of the gizmo on a selected box from the box generators, saved for people to look at
// and checked for the handles' colours.
#include "host_window_fixture.h"

#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>

#include <vorta/Functions.h>

#include <QDir>
#include <functional>

namespace {

// Adds nothing to HostWindowTest but a suite name of its own; host, scene, camera, view and
// viewSize in the test body come from the base.
class GizmoScreenshotTest : public HostWindowTest
{
};

// Reads each scan line as an array of QRgb, so the image must have 32 bits a pixel.
// QColor::fromRgb drops the alpha, so the test function judges colour alone.
int CountPixels(const QImage& frame, const std::function<bool(const QColor&)>& test)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            count += test(QColor::fromRgb(line[x])) ? 1 : 0;
    }
    return count;
}

TEST_F(GizmoScreenshotTest, TheTranslationGizmoOnASelectedBox)
{
    BuiltPlugin cartonry("cartonry");
    ASSERT_TRUE(cartonry.plugin) << cartonry.loader.errorString().toStdString();
    cartonry.plugin->Initialize(host.get());

    INode* box = scene->GetRoot()->AddMesh("Box", "generator.Boxes.Box");
    ASSERT_TRUE(box);
    const TBBox<float> bounds = qobject_cast<IMeshNode*>(box)->GetBBox();
    ASSERT_TRUE(bounds.IsValid());
    const TVec3<float> centre = bounds.Center();
    // The box's diagonal. The light's offset and the camera's distance are multiples of it, so the
    // picture is framed alike whatever size the generator gives the box.
    const float extent = Length(bounds.max - bounds.min);
    INode* light = scene->GetRoot()->AddLight("Light");
    qobject_cast<ILightNode*>(light)->SetCastShadows(false);
    qobject_cast<ITransformations*>(light)->SetTranslation({-extent, -2 * extent, 2 * extent}, false);
    PlaceCamera(centre, 2.5f * extent, 55.0f, 22.0f);

    scene->SetSelection(NodeList{box}, SELECTION_REPLACE);
    QAction* translation = Command("Translation");
    ASSERT_TRUE(translation);
    translation->trigger();
    // The pointer over the x arrow lights it up.
    Frame();
    // Elements 12 to 14 of the world matrix hold the node's position, where the gizmo sits.
    // WorldPerPixel turns 120 pixels into world units at that depth.
    Matrix world;
    GetNodeGlobalMatrix(world, box);
    const TVec3<float> origin{world.m[12], world.m[13], world.m[14]};
    QTest::mouseMove(
        view, At(origin + TVec3<float>{1, 0, 0} * float(120 * WorldPerPixel(camera, origin, viewSize))));
    Settle();

    const QImage frame = Frame();
    ASSERT_EQ(frame.size(), viewSize);
    const QString folder =
        QDir(qEnvironmentVariable("CARTANA_BINARY_DIR", QDir::currentPath())).filePath("test-artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("orbitnav_gizmo_on_box.png");
    ASSERT_TRUE(frame.save(path, "PNG"));
    EXPECT_EQ(QImage(path).size(), viewSize);

    // The three arrows in their colours, the selection box in its grey.
    auto axis = [](int own) {
        // The remainder by 3 finds the two other channels: for own = 2 they are 0 and 1. A pixel
        // (200, 30, 30) passes for own = 0, a grey (120, 120, 120) for none.
        return [own](const QColor& c) {
            const int values[3] = {c.red(), c.green(), c.blue()};
            return values[own] > 100 && values[(own + 1) % 3] < 60 && values[(own + 2) % 3] < 60;
        };
    };
    EXPECT_GT(CountPixels(frame, axis(0)), 200);
    EXPECT_GT(CountPixels(frame, axis(1)), 200);
    EXPECT_GT(CountPixels(frame, axis(2)), 200);
    EXPECT_GT(CountPixels(frame,
                          [](const QColor& c) {
                              // Each channel may be 59 to 69.
                              return std::abs(c.red() - 64) < 6 && std::abs(c.green() - 64) < 6 &&
                                     std::abs(c.blue() - 64) < 6;
                          }),
              50);
    // The box itself shows around the gizmo's origin.
    const QColor corner = frame.pixelColor(3, 3);
    // Halfway from the box's centre to its top: with z from 0 to 10 that is 7.5, well inside the
    // outline.
    const QColor inside = frame.pixelColor(At(centre + TVec3<float>{0, 0, bounds.max.z - centre.z} * 0.5f));
    EXPECT_GT(std::abs(inside.red() - corner.red()) + std::abs(inside.green() - corner.green()) +
                  std::abs(inside.blue() - corner.blue()),
              30);
}

} // namespace
