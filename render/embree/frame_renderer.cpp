/*
 * Drives a pass from the gate to the finished signal. RenderPass() takes the gate, lets the frame
 * buffer choose the render size, matches the chunk grid to it and queues the active chunks. Each
 * worker runs RenderChunk() and then ChunkDone(), and whichever comes last frees the gate. The
 * gate is thus taken on one thread and released on another, which a semaphore permits and a mutex
 * does not.
 */
#include "frame_renderer.h"

#include "frame_buffer.h"
#include "ray_scene.h"

#include <foundation/Random.h>

#include <QDateTime>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace rayfleet {

FrameRenderer::ChunkRenderer::ChunkRenderer(FrameRenderer* owner_, int index_, int firstRow_,
                                            int firstColumn_, int lastRow_, int lastColumn_)
    : owner(owner_), index(index_), firstRow(firstRow_), firstColumn(firstColumn_), lastRow(lastRow_),
      lastColumn(lastColumn_)
{
    // The same chunk objects are queued again in later passes and belong to chunks_, so the pool
    // must not delete them after a run.
    setAutoDelete(false);
}

void FrameRenderer::ChunkRenderer::run()
{
    // RenderPass() neither counts nor queues an inactive chunk, so this return owes no
    // ChunkDone().
    if (!active)
        return;
    // The clock alone repeats within a millisecond; the chunk and the pass make every run's
    // sequence its own, so that neither neighbouring chunks nor consecutive passes share noise.
    const uint32_t seed = uint32_t(QDateTime::currentMSecsSinceEpoch()) ^ (uint32_t(index) * 0x9E3779B9u) ^
                          (owner->passNumber_.load() * 0x85EBCA6Bu);
    active = owner->RenderChunk(firstRow, firstColumn, lastRow, lastColumn, seed);
    // Counted down only after the flag is written: the next pass reads it.
    owner->ChunkDone();
}

FrameRenderer::FrameRenderer(RayScene* scene, FrameBuffer* frameBuffer, QSemaphore* passGate)
    : frameBuffer_(frameBuffer), scene_(scene), passGate_(passGate)
{
}

FrameRenderer::~FrameRenderer()
{
    // Runs still in the pool use this object and their chunk, so they must end before the chunks
    // are deleted. Nothing here calls Stop(); without it the wait lasts for the rest of the pass.
    pool_.waitForDone();
    qDeleteAll(chunks_);
}

// An 800 x 600 picture gets 800 / 32 = 25, which makes 32 x 24 chunks. The side is 8 below 288
// pixels and reaches its cap of 256 at 8192.
int FrameRenderer::ChunkSize(int width, int height)
{
    const int m = std::max(width, height);
    if (m < 288)
        return 8;
    return std::min(m / 32, 256);
}

QList<FrameRenderer::ChunkRect> FrameRenderer::Chunks() const
{
    QList<ChunkRect> out;
    for (const ChunkRenderer* c : chunks_)
        out.append({c->firstRow, c->firstColumn, c->lastRow, c->lastColumn, c->active});
    return out;
}

void FrameRenderer::UpdateChunks()
{
    const int W = frameBuffer_->RenderWidth();
    const int H = frameBuffer_->RenderHeight();
    // An unchanged size keeps the grid and with it the active flags, so finished chunks stay
    // skipped. A new size brings new chunks, all active.
    if (W == gridWidth_ && H == gridHeight_)
        return;
    qDeleteAll(chunks_);
    chunks_.clear();
    gridWidth_ = W;
    gridHeight_ = H;
    if (H < 1 || W < 1)
        return;
    const int s = ChunkSize(W, H);
    int index = 0;
    for (int row = 0; row < H; row += s) {
        for (int column = 0; column < W; column += s) {
            chunks_.append(new ChunkRenderer(this, index++, row, column, std::min(row + s, H) - 1,
                                             std::min(column + s, W) - 1));
        }
    }
}

bool FrameRenderer::RenderPass()
{
    passGate_->acquire();
    // This must precede UpdateChunks(), which reads the render size chosen here.
    if (!frameBuffer_->BeginPass()) {
        passGate_->release();
        return false;
    }
    UpdateChunks();
    qint64 count = 0;
    for (const ChunkRenderer* c : chunks_)
        count += c->active ? 1 : 0;
    {
        QMutexLocker lock(&mutex_);
        // The full count is stored before any chunk is queued; otherwise an early finisher could
        // take itself for the last and free the gate too soon.
        pendingChunks_ = count;
    }
    // With no chunk to run, no ChunkDone() would ever release the gate.
    if (count == 0) {
        passGate_->release();
        return false;
    }
    ++passNumber_;
    for (ChunkRenderer* c : chunks_) {
        if (c->active)
            pool_.start(c, 0);
    }
    return true;
}

void FrameRenderer::Restart()
{
    frameBuffer_->Reset();
    for (ChunkRenderer* c : chunks_)
        c->active = true;
}

void FrameRenderer::Stop()
{
    stopped_.store(1);
}

bool FrameRenderer::RenderChunk(int firstRow, int firstColumn, int lastRow, int lastColumn, uint32_t seed)
{
    QThread::currentThread()->setPriority(QThread::LowestPriority);
    Random random;
    random.Seed(seed);
    const float W = float(frameBuffer_->RenderWidth());
    const float H = float(frameBuffer_->RenderHeight());
    const RayCamera& camera = scene_->GetCamera();
    bool any = false;
    for (int y = firstRow; y <= lastRow; ++y) {
        if (stopped_.load(std::memory_order_relaxed))
            break;
        bool stop = false;
        for (int x = firstColumn; x <= lastColumn; ++x) {
            if (x != firstColumn && stopped_.load(std::memory_order_relaxed)) {
                stop = true;
                break;
            }
            if (!frameBuffer_->IsPixelActive(x, y))
                continue;
            // A random point inside the pixel is taken in each pass, so the running average
            // smooths edges. In a picture 200 wide, x = 10 with r1 = 0.5 gives 0.0525.
            const float r1 = random.NextFloat();
            const float r2 = random.NextFloat();
            TVec3<float> origin, direction;
            camera.GenerateRay(origin, direction, random, (float(x) + r1) / W, (float(y) + r2) / H);
            frameBuffer_->AddSample(x, y, scene_->Trace(origin, direction, random));
            any = true;
        }
        if (stop)
            break;
    }
    return any;
}

void FrameRenderer::ChunkDone()
{
    bool last;
    {
        QMutexLocker lock(&mutex_);
        last = --pendingChunks_ == 0;
    }
    if (last) {
        // Released before the signal, so that a slot called directly on this worker can start the
        // next pass without blocking on the gate.
        passGate_->release();
        emit frameRendered();
    }
}

} // namespace rayfleet
