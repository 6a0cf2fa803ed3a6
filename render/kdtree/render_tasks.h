// The working tasks of the render chain: building the scene's kd-tree, the block preview and
// the tiled final rendering on the global thread pool.
#pragma once

#include "render_scene.h"
#include "rendering_chunk.h"
#include "tasks_queue.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSize>

class IScene;
class IKDTreeInternals;
class ISceneMaterialsSetup;
class ISceneLightsSetup;
class RenderContext;
class QThread;

class Task_Render_BuildTree final : public ITask
{
    Q_OBJECT
public:
    Task_Render_BuildTree(IKDTreeInternals* tree, const IScene* scene, ISceneMaterialsSetup* materials,
                          ISceneLightsSetup* lights, bool draft);
    QFuture<void> Run(std::atomic<bool>* cancel) override;

    // The work itself, on the calling thread.
    void Build();

private:
    const IScene* scene_;
    IKDTreeInternals* tree_;
    ISceneMaterialsSetup* materials_;
    ISceneLightsSetup* lights_;
    bool fast_;
    std::atomic<bool>* cancel_ = nullptr;
};

class Task_Render_Preview final : public ITask
{
    Q_OBJECT
public:
    Task_Render_Preview(uint8_t* pixels, const QSize& size, const RenderScene* scene);
    QFuture<void> Run(std::atomic<bool>* cancel) override;
    void RenderPreview();

private:
    uint8_t* pixels_;
    QSize size_;
    const RenderScene* scene_;
    std::atomic<bool>* cancel_ = nullptr;
};

class Task_Render;

// The function object of the parallel map: one tile on the calling pool thread.
struct Task_Render_RenderChunk
{
    using result_type = void;
    Task_Render* task;
    void operator()(sRenderingChunk* tile) const;
};

class Task_Render final : public ITask
{
    Q_OBJECT
public:
    Task_Render(uint8_t* pixels, const QSize& size, int tileSize, const RenderScene* scene, bool draft,
                bool depthOfField);
    ~Task_Render() override;

    int GetProgressWeight() override { return tiles_.size(); }
    QFuture<void> Run(std::atomic<bool>* cancel) override;

    // The render context of the calling thread, made on first use.
    RenderContext* GetContext();
    const QList<sRenderingChunk*>& Tiles() const { return tiles_; }
    int ContextCount() const;

private:
    const RenderScene* scene_;
    bool draft_;
    bool depthOfField_;
    uint8_t* pixels_;
    QSize size_;
    QList<sRenderingChunk*> tiles_;
    std::atomic<bool>* cancel_ = nullptr;
    QMap<QThread*, RenderContext*> contexts_;
    mutable QMutex lock_;
};

// Lowers the calling thread's priority for its lifetime (a pool thread doing render work).
class LowPriorityScope
{
public:
    LowPriorityScope();
    ~LowPriorityScope();
};
