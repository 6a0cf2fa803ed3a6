#include "frame_buffer.h"
#include "frame_renderer.h"
#include "tracer_rig.h"

#include <vortatest/memory_settings.h>

#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

using rayfleet::FrameBuffer;
using rayfleet::FrameRenderer;

namespace {

TEST(FrameRendererTest, ChunkSizeGrowsWithTheLongerSide)
{
    struct Case
    {
        int w, h, s;
    } cases[] = {{640, 480, 20}, {1920, 1080, 60}, {8192, 8192, 256}, {200, 200, 8},
                 {287, 100, 8},  {288, 100, 9},    {300, 100, 9},     {100, 9000, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(FrameRenderer::ChunkSize(c.w, c.h), c.s);
    }
}

// Counts frameRendered() as it is emitted on the workers.
struct RenderedCounter
{
    std::atomic<int> count{0};
    explicit RenderedCounter(FrameRenderer* renderer)
    {
        QObject::connect(
            renderer, &FrameRenderer::frameRendered, renderer, [this]() { ++count; }, Qt::DirectConnection);
    }
    // The last chunk emits just after it frees the gate: give it a moment to arrive.
    int Settled(int expected)
    {
        for (int i = 0; i < 5000 && count.load() < expected; ++i)
            QThread::msleep(1);
        return count.load();
    }
};

struct RendererRig
{
    TracerRig scene;
    MemorySettings settings;
    QSemaphore gate{1};
    std::unique_ptr<FrameBuffer> frame;
    std::unique_ptr<FrameRenderer> renderer;

    void Make(int w, int h, FrameBuffer* fb = nullptr)
    {
        scene.Build();
        frame.reset(fb ? fb : new FrameBuffer(&settings, false));
        frame->Resize(w, h);
        renderer.reset(new FrameRenderer(scene.rays.get(), frame.get(), &gate));
    }
    // Runs one pass to its end; false when none was started.
    bool Pass()
    {
        if (!renderer->RenderPass())
            return false;
        gate.acquire();
        gate.release();
        return true;
    }
};

TEST(FrameRendererTest, ChunksCoverTheFrameRowByRowWithNarrowLastOnes)
{
    RendererRig rig;
    rig.Make(300, 100);
    ASSERT_TRUE(rig.Pass());
    const auto chunks = rig.renderer->Chunks();
    ASSERT_EQ(chunks.size(), 34 * 12);
    EXPECT_EQ(chunks[0].firstRow, 0);
    EXPECT_EQ(chunks[0].lastColumn, 8);
    EXPECT_EQ(chunks[1].firstColumn, 9);
    EXPECT_EQ(chunks[33].firstColumn, 297);
    EXPECT_EQ(chunks[33].lastColumn, 299); // 3 pixels wide
    EXPECT_EQ(chunks[34].firstRow, 9);
    EXPECT_EQ(chunks.last().firstRow, 99);
    EXPECT_EQ(chunks.last().lastRow, 99); // 1 pixel high
    // Every pixel got its sample: the background everywhere.
    for (int i = 0; i < 300 * 100; i += 97) {
        EXPECT_EQ(int(rig.frame->Pixels()[4 * i + 2]), 51) << i; // red 0.2
    }
}

TEST(FrameRendererTest, PassIsRefusedOnceEveryPixelIsFinished)
{
    RendererRig rig;
    rig.settings.SetValue(QStringLiteral("Raytracer2/NoiseLevel"), 100); // 40 samples
    rig.Make(16, 16);
    RenderedCounter rendered(rig.renderer.get());
    // The first pass sets every pixel, 40 more leave them unchanged, one more finds nothing.
    int passes = 0;
    while (rig.Pass()) {
        ++passes;
        ASSERT_LT(passes, 100);
    }
    EXPECT_EQ(passes, 42);
    EXPECT_EQ(rendered.Settled(42), 42);
    EXPECT_TRUE(rig.gate.tryAcquire()); // refused passes leave the gate free
    rig.gate.release();
    // A restart wakes every chunk and pixel.
    rig.gate.acquire();
    rig.renderer->Restart();
    rig.gate.release();
    EXPECT_TRUE(rig.Pass());
}

class RefusingFrameBuffer : public FrameBuffer
{
public:
    using FrameBuffer::FrameBuffer;

protected:
    bool PrepareNextPass() override { return false; }
};

TEST(FrameRendererTest, RefusedPreparationTouchesNoChunk)
{
    RendererRig rig;
    rig.Make(64, 64, new RefusingFrameBuffer(&rig.settings, false));
    EXPECT_FALSE(rig.renderer->RenderPass());
    EXPECT_TRUE(rig.renderer->Chunks().isEmpty());
    EXPECT_EQ(rig.frame->PrepareCount(), 1);
    EXPECT_TRUE(rig.gate.tryAcquire());
}

TEST(FrameRendererTest, StoppedPassStillEndsAndFreesTheGate)
{
    RendererRig rig;
    rig.scene.AddLight({0, 0, 5});
    AddBoxNode(rig.scene.scene, QStringLiteral("box"), {{-1, -1, 0}, {1, 1, 2}});
    rig.Make(400, 300);
    RenderedCounter rendered(rig.renderer.get());
    ASSERT_TRUE(rig.renderer->RenderPass());
    rig.renderer->Stop();
    rig.gate.acquire(); // the last chunk frees it
    rig.gate.release();
    EXPECT_EQ(rendered.Settled(1), 1);
    EXPECT_TRUE(rig.renderer->IsStopped());
}

} // namespace
