// The OpenGL still renderer: its parameters, its run and its picture, and its failure.
#include "gl_fixture.h"

#include "advanced_gl_render.h"
#include "framebuffer_functions.h"

#include <hostcore/free_camera.h>

#include <vorta/Exceptions.h>
#include <vorta/Images.h>

#include <QSignalSpy>

namespace {

// Drives AdvancedGlRender through the calls a host makes, Init with a property map, Start and then
// GetResult, while spies watch its progress, done and log signals. Start emits done before it
// returns, so the spies are checked straight after it without an event loop. Trouble shows in two
// ways: an unusable size is thrown by Init as an InvalidParameterException, while a run that
// cannot draw ends through done with RENDER_EXIT_ERROR. The scene, the host context and its log
// come from GlTest.
class StillRendererTest : public GlTest
{
protected:
    // An invalid QVariant leaves its key out of the map, so a missing property can be told from
    // one that is present but unusable, such as 0.
    QVariantMap Size(const QVariant& width, const QVariant& height)
    {
        QVariantMap props;
        if (width.isValid()) {
            props.insert(QStringLiteral("width"), width);
        }
        if (height.isValid()) {
            props.insert(QStringLiteral("height"), height);
        }
        return props;
    }
};

// With both properties missing the message names the width, so that one is looked up first. Sides
// from 1 to 8192 pass, and 8193 is refused even when the other side is 1. Text is converted to a
// number: "640" counts as 640, while "wide" becomes 0 and is reported as 0x10.
TEST_F(StillRendererTest, InitRefusesAMissingOrUnsupportedSize)
{
    struct Case
    {
        QVariant width, height;
        const char* message; // null: accepted
    } cases[] = {
        {QVariant(), 600, "The 'width' property is missed"},
        {QVariant(), QVariant(), "The 'width' property is missed"},
        {800, QVariant(), "The 'height' property is missed"},
        {9000, 600, "Unsupported resolution 9000x600"},
        {8193, 1, "Unsupported resolution 8193x1"},
        {0, 10, "Unsupported resolution 0x10"},
        {QStringLiteral("wide"), 10, "Unsupported resolution 0x10"},
        {8192, 1, nullptr},
        {1, 8192, nullptr},
        {QStringLiteral("640"), 480, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        AdvancedGlRender render;
        if (!c.message) {
            EXPECT_NO_THROW(render.Init(context.get(), scene, &context->log, Size(c.width, c.height)));
            EXPECT_EQ(render.Width(), c.width.toInt());
            continue;
        }
        try {
            render.Init(context.get(), scene, &context->log, Size(c.width, c.height));
            // Reached only when Init did not throw. Without it a wrongly accepted size would pass
            // unnoticed, since the checks in the catch block would not run.
            ADD_FAILURE() << "accepted";
        } catch (const InvalidParameterException& e) {
            EXPECT_EQ(e.GetMessage(), QLatin1String(c.message));
            EXPECT_EQ(e.GetFunction(), QStringLiteral("AdvancedGlRender::Init()"));
            EXPECT_EQ(e.GetParameter(), QStringLiteral("props"));
        }
    }
}

TEST_F(StillRendererTest, APictureIsRenderedInsideStartWithTheViewsLook)
{
    scene->SetShowSkylight(false);
    AddBox(QStringLiteral("Red"), {{-1, -1, 0}, {1, 1, 2}}, QStringLiteral("#ff0000"));
    AddLight({2, -6, 5});
    AdvancedGlRender render;
    EXPECT_EQ(render.GetResult(72), nullptr);
    render.Init(context.get(), scene, &context->log, Size(256, 256));
    // The spies must be in place before Start, which emits its signals while it runs; a spy made
    // afterwards would count nothing.
    QSignalSpy progress(&render, &IRender::progress);
    QSignalSpy done(&render, &IRender::done);
    QSignalSpy log(&render, &IRender::log);
    render.Start(false);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_FINISHED);
    QList<int> steps;
    for (const QList<QVariant>& call : progress) {
        steps.append(call.at(0).toInt());
    }
    // The whole list is compared, so a missing, repeated or reordered step fails as well as a
    // wrong value.
    EXPECT_EQ(steps, (QList<int>{0, 5, 50, 100}));
    EXPECT_EQ(log.count(), 0);

    IImage* first = render.GetResult(300);
    IImage* second = render.GetResult(72);
    ASSERT_NE(first, nullptr);
    // Both calls give the same image object whatever the argument, but each call hands out a
    // reference of its own, hence the two releases below.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetWidth(), 256);
    EXPECT_EQ(first->GetHeight(), 256);

    // The same scene in a view of the picture's shape: the same pixels.
    scene->Camera()->SetAspect(1.0f);
    const QImage frame = Render(256, 256);
    ASSERT_FALSE(frame.isNull());
    const uchar* bytes = first->GetBytes();
    int differing = 0;
    for (int y = 0; y < 256; y += 8) {
        for (int x = 0; x < 256; x += 8) {
            const QColor c = frame.pixelColor(x, y);
            // Four bytes a pixel in B, G, R, A order, rows from the top without padding, so p[2]
            // is compared with red and p[0] with blue.
            const uchar* p = bytes + (y * 256 + x) * 4;
            // The three channel differences are added up: 2 + 2 + 2 still passes, 7 in a single
            // channel does not.
            differing +=
                std::abs(p[2] - c.red()) + std::abs(p[1] - c.green()) + std::abs(p[0] - c.blue()) > 6;
        }
    }
    EXPECT_EQ(differing, 0);
    // The box is in the middle of the picture: red.
    const uchar* middle = bytes + (128 * 256 + 128) * 4;
    EXPECT_GT(middle[2], middle[1] + 40);
    first->Release();
    second->Release();

    // Stop after the run changes nothing.
    render.Stop();
    EXPECT_EQ(done.count(), 1);
}

TEST_F(StillRendererTest, AWideStripOfOnePixelIsRendered)
{
    AdvancedGlRender render;
    render.Init(context.get(), scene, &context->log, Size(8192, 1));
    QSignalSpy done(&render, &IRender::done);
    // The other tests pass false; with true the run also ends before Start returns.
    render.Start(true);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_FINISHED);
    IImage* strip = render.GetResult(72);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetWidth(), 8192);
    EXPECT_EQ(strip->GetHeight(), 1);
    strip->Release();
}

TEST_F(StillRendererTest, WithoutFramebuffersTheRunEndsWithTheErrorCode)
{
    // A driver without framebuffer objects: the picture cannot be drawn off screen.
    vistagl::Framebuffers().Init(vistagl::FramebufferSource());
    AdvancedGlRender render;
    render.Init(context.get(), scene, &context->log, Size(64, 64));
    QSignalSpy done(&render, &IRender::done);
    QSignalSpy log(&render, &IRender::log);
    render.Start(false);
    // The functions are restored right after the run, before the first ASSERT, which could leave
    // the test early and let later tests run without framebuffers.
    vistagl::Framebuffers().Init();
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_ERROR);
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(render.GetResult(72), nullptr);
    EXPECT_FALSE(context->log.Errors().isEmpty());
}

// No size or scene has been given, yet Start neither throws nor stays silent: a caller waiting for
// done still gets its signal.
TEST_F(StillRendererTest, StartingWithoutInitEndsWithTheErrorCode)
{
    AdvancedGlRender render;
    QSignalSpy done(&render, &IRender::done);
    render.Start(false);
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done.at(0).at(0).value<eRenderExitCode>(), RENDER_EXIT_ERROR);
}

} // namespace
