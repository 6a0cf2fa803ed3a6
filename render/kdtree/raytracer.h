// The built-in ray tracer "renderer.builtin.raytracer": turns the scene's camera, background
// and floor into render structures and runs the render chain on a task queue.
#pragma once

#include "kdtree_trace.h"
#include "render_scene.h"
#include "scene_lights.h"
#include "scene_materials.h"
#include "tasks_queue.h"

#include <vorta/Render.h>

#include <QString>

#include <memory>

class IApplicationContext;
class IScene;
class ILogger;
class Camera;
class SceneEnvironment;
class IRenderingMaterial;

class RayTracer final : public IRender, public IRenderInit, public IRenderPreview, public ITasksQueueProgress
{
    Q_OBJECT
    Q_INTERFACES(IRenderInit IRenderPreview)
public:
    static const char* staticClassName() { return "renderer.builtin.raytracer"; }

    RayTracer();
    ~RayTracer() override;

    void Start(bool preview) override;
    void Stop() override;
    IImage* GetResult(int dpi) override;
    void Init(IApplicationContext* context, IScene* scene, ILogger* logger,
              const QVariantMap& props) override;
    void GetPreview(PreviewImage& image) override;
    void OnProgress(quint64 done, quint64 total) override;

    int Quality() const { return quality_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const uint8_t* Pixels() const { return reinterpret_cast<const uint8_t*>(pixels_.get()); }
    const RenderScene& Scene() const { return renderScene_; }
    const Camera* RenderCamera() const { return camera_.get(); }
    bool IsRunning() const { return running_; }

    class LoggingTask final : public ITask
    {
    public:
        LoggingTask(IRender* render, const QString& message) : render_(render), message_(message) {}
        QFuture<void> Run(std::atomic<bool>* cancel) override;

    private:
        IRender* render_;
        QString message_;
    };

private:
    uint8_t* PixelBytes() { return reinterpret_cast<uint8_t*>(pixels_.get()); }

    IApplicationContext* context_ = nullptr;
    IScene* scene_ = nullptr;
    ILogger* logger_ = nullptr;
    TasksQueue queue_;
    int width_ = 0;
    int height_ = 0;
    // 32-bit words, so that each pixel can be written as one store while previews read.
    std::unique_ptr<uint32_t[]> pixels_;
    int quality_ = 2;
    kdTreeTrace tree_;
    SceneMaterials materials_;
    SceneLights lights_;
    RenderScene renderScene_;
    std::unique_ptr<SceneEnvironment> environment_;
    std::unique_ptr<IRenderingMaterial> floor_;
    std::unique_ptr<Camera> camera_;
    // Between Start and the chain's end (finished or stopped): Stop reports only then.
    bool running_ = false;
};
