// The object behind the ray-traced live view: owns the view's frame buffer, a preview ray
// scene and a frame renderer, and keeps scene updates and passes apart with one gate, so that
// no update touches the scene or the buffer while a pass runs. Every update but a selection
// change starts the accumulation over. All calls come from the GUI thread.
#pragma once

#include "frame_buffer_gl.h"
#include "frame_renderer.h"
#include "ray_scene.h"

#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QVariant>

class IScene;
class ILogger;
class ISettings;
class INode;

namespace rayfleet {

class Engine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kKeepAlive = 11;
    static constexpr int kPreviewPasses = 30;

    Engine(IScene* scene, ILogger* logger, ISettings* settings);
    ~Engine() override;

    void InitGL(ILogger* logger);
    void ReleaseGL();
    void RebuildScene();
    void UpdateCamera();
    void UpdateSelection();
    void SetSize(int width, int height);
    void Draw();
    void Touch();
    bool HasPendingSteps() const { return keepAlive_ > 0; }
    // Starts the next pass when the picture still wants one; false when nothing started.
    bool NextPass();

    const FrameBufferGL& Frame() const { return frameBuffer_; }
    FrameBufferGL& Frame() { return frameBuffer_; }
    const RayScene& Scene() const { return rayScene_; }
    bool ShowFloorGrid() const { return showFloorGrid_; }
    int KeepAlive() const { return keepAlive_; }
    int Rebuilds() const { return rebuilds_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Waits for a running pass to end.
    void WaitForPass();

signals:
    void frameRendered();

private slots:
    void onSettingsChanged(const QString& key, const QVariant& value);
    void UpdateMaterials();

private:
    void ConnectMaterials(INode* node, bool connect);
    float Aspect() const;

    ILogger* logger_;
    QSemaphore passGate_;
    IScene* scene_;
    FrameBufferGL frameBuffer_;
    RayScene rayScene_;
    FrameRenderer frameRenderer_;
    int width_ = 800;
    int height_ = 600;
    bool showFloorGrid_ = true;
    int keepAlive_ = 0;
    int rebuilds_ = 0;
};

} // namespace rayfleet
