// Renders one progressive pass: splits the frame buffer's render size into square chunks and
// runs those that still have pixels to sample on a private thread pool. The pass gate is held
// from the start of a pass to the end of its last chunk, which emits frameRendered().
#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cstdint>

namespace rayfleet {

class FrameBuffer;
class RayScene;

class FrameRenderer : public QObject
{
    Q_OBJECT
public:
    FrameRenderer(RayScene* scene, FrameBuffer* frameBuffer, QSemaphore* passGate);
    ~FrameRenderer() override;

    // Side of the square chunks for a render size.
    static int ChunkSize(int width, int height);

    // Starts the next pass and keeps the gate; false (gate free again) when nothing started.
    bool RenderPass();
    // The caller holds the gate.
    void Restart();
    // Running chunks end at the next pixel; never undone.
    void Stop();
    bool IsStopped() const { return stopped_.load() != 0; }

    // Worker side: renders one chunk, true when it sampled a pixel (the chunk runner then
    // counts it done).
    bool RenderChunk(int firstRow, int firstColumn, int lastRow, int lastColumn, uint32_t seed);

    struct ChunkRect
    {
        int firstRow, firstColumn, lastRow, lastColumn;
        bool active;
    };
    QList<ChunkRect> Chunks() const;
    int ThreadCount() const { return pool_.maxThreadCount(); }

signals:
    void frameRendered();

private:
    class ChunkRenderer : public QRunnable
    {
    public:
        ChunkRenderer(FrameRenderer* owner, int index, int firstRow, int firstColumn, int lastRow,
                      int lastColumn);
        void run() override;

        FrameRenderer* owner;
        int index;
        int firstRow, firstColumn, lastRow, lastColumn;
        bool active = true;
    };

    void UpdateChunks();
    void ChunkDone();

    QThreadPool pool_;
    FrameBuffer* frameBuffer_;
    RayScene* scene_;
    QMutex mutex_;
    qint64 pendingChunks_ = 0;
    QSemaphore* passGate_;
    std::atomic<int> stopped_{0};
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    QList<ChunkRenderer*> chunks_;
    std::atomic<uint32_t> passNumber_{0};
};

} // namespace rayfleet
