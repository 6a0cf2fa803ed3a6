/*
 * Keeps a progressively rendered picture in step with a scene. Changes of geometry, camera,
 * materials or size go to the ray scene or the frame buffer and restart the frame renderer;
 * NextPass then adds passes until the frame buffer wants no more. A semaphore with one slot,
 * shared with the frame renderer, keeps updates and drawing apart from a running pass. It cannot
 * be taken twice by the same thread, so a method that holds it must not call another that takes
 * it.
 */
#include "engine.h"

#include <vorta/Materials.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>

namespace rayfleet {

namespace {
// Holds the pass gate for a scope, so that an exception passing through still frees it.
class GateLock
{
public:
    explicit GateLock(QSemaphore& gate) : gate_(gate) { gate_.acquire(); }
    ~GateLock() { gate_.release(); }
    GateLock(const GateLock&) = delete;
    GateLock& operator=(const GateLock&) = delete;

private:
    QSemaphore& gate_;
};
} // namespace

Engine::Engine(IScene* scene, ILogger* logger, ISettings* settings)
    : logger_(logger), passGate_(1), scene_(scene), frameBuffer_(settings), rayScene_(true),
      frameRenderer_(&rayScene_, &frameBuffer_, &passGate_)
{
    connect(&frameRenderer_, &FrameRenderer::frameRendered, this, &Engine::frameRendered);
    // Settings may be null; the grid setting is then neither read here nor followed.
    if (settings) {
        connect(settings, &ISettings::onValueChanged, this, &Engine::onSettingsChanged);
        showFloorGrid_ = settings->Value(QStringLiteral("MainWindow/ShowFloorGrid"), true).toBool();
    }
}

Engine::~Engine()
{
    // A running pass ends first; the gate is kept so that nothing starts afterwards.
    passGate_.acquire();
}

float Engine::Aspect() const
{
    // A height of 0 gives 1 instead of a division by zero.
    return height_ > 0 ? float(width_) / float(height_) : 1.0f;
}

void Engine::InitGL(ILogger* logger)
{
    frameBuffer_.InitGL(logger);
}

void Engine::ReleaseGL()
{
    frameBuffer_.ReleaseGL();
}

void Engine::WaitForPass()
{
    // Takes the gate and frees it at once, so the call returns when a running pass has ended but
    // does not hold back later ones.
    GateLock lock(passGate_);
}

void Engine::ConnectMaterials(INode* node, bool connectThem)
{
    if (!node)
        return;
    if (node->GetType() == NODE_TYPE_MESH) {
        if (IMeshNode* mesh = qobject_cast<IMeshNode*>(node)) {
            for (IMaterial* material : mesh->GetMaterials()) {
                if (!material)
                    continue;
                if (connectThem)
                    connect(material, &IMaterial::changed, this, &Engine::UpdateMaterials,
                            Qt::UniqueConnection);
                else
                    disconnect(material, &IMaterial::changed, this, &Engine::UpdateMaterials);
            }
        }
    }
    for (INode* child : node->GetChildren())
        ConnectMaterials(child, connectThem);
}

void Engine::RebuildScene()
{
    GateLock lock(passGate_);
    // Connections are removed and made again over the tree as it is now, so materials added since
    // the last rebuild are followed too.
    ConnectMaterials(scene_->GetRoot(), false);
    rayScene_.Build(scene_, showFloorGrid_);
    rayScene_.UpdateEnvironmentAndCamera(Aspect(), scene_);
    rayScene_.UpdateSelection(scene_->GetSelection());
    ConnectMaterials(scene_->GetRoot(), true);
    frameBuffer_.Resize(width_, height_);
    // Comes after the scene, camera and buffer size are up to date, so that the new passes start
    // from them.
    frameRenderer_.Restart();
    keepAlive_ = kKeepAlive;
    ++rebuilds_;
}

void Engine::UpdateCamera()
{
    GateLock lock(passGate_);
    rayScene_.UpdateEnvironmentAndCamera(Aspect(), scene_);
    frameBuffer_.Resize(width_, height_);
    frameRenderer_.Restart();
}

void Engine::UpdateMaterials()
{
    GateLock lock(passGate_);
    rayScene_.UpdateMaterials();
    frameRenderer_.Restart();
    keepAlive_ = kKeepAlive;
}

void Engine::UpdateSelection()
{
    // No restart here: a new selection keeps the passes gathered so far.
    GateLock lock(passGate_);
    rayScene_.UpdateSelection(scene_->GetSelection());
}

void Engine::SetSize(int width, int height)
{
    GateLock lock(passGate_);
    width_ = width;
    height_ = height;
    frameBuffer_.Resize(width, height);
    frameRenderer_.Restart();
}

void Engine::Draw()
{
    GateLock lock(passGate_);
    frameBuffer_.Draw();
}

void Engine::Touch()
{
    keepAlive_ = kKeepAlive;
}

bool Engine::NextPass()
{
    // Counts down even when no pass is needed; Touch, RebuildScene and UpdateMaterials set it back
    // to the full value.
    if (keepAlive_ > 0)
        --keepAlive_;
    if (!frameBuffer_.WantsMorePasses())
        return false;
    return frameRenderer_.RenderPass();
}

void Engine::onSettingsChanged(const QString& key, const QVariant& value)
{
    if (key != QLatin1String("MainWindow/ShowFloorGrid"))
        return;
    const bool show = value.toBool();
    // An unchanged value would otherwise cost a full rebuild.
    if (show == showFloorGrid_)
        return;
    showFloorGrid_ = show;
    // Takes the gate itself, so this slot must not hold it.
    RebuildScene();
}

} // namespace rayfleet
