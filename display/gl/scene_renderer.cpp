/*
 * Builds, updates and tears down what one view holds on the GPU for its scene. The constructor
 * makes the texture cache, floor buffers, camera and program cache before the render-node tree,
 * whose nodes receive this renderer, and adds the off-screen targets only where framebuffer
 * objects exist. Afterwards OnSceneChanged replaces the pictures taken from the cache, and
 * AfterSceneUpdate keeps the tree in step with the scene by looking nodes up through the root. The
 * constructor and destructor both need the widget's context current.
 */
#include "scene_renderer.h"

#include "ambient_occlusion.h"
#include "framebuffer_functions.h"
#include "light_node.h"
#include "material_program.h"
#include "plugin_context.h"
#include "render_camera.h"
#include "render_node.h"
#include "shader_loader.h"
#include "textures.h"

#include <vorta/Images.h>
#include <vorta/Logging.h>
#include <vorta/Mesh.h>

namespace vistagl {
namespace {

// The floor square z = 0 from -1000 to 1000, once facing up and once, wound the other way,
// facing down. Tangent and binormal zero, mark -1.
const Vertex kFloorVertices[SceneRenderer::kFloorVertexCount] = {
    {{1000, -1000, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0, 0, -1},
    {{-1000, -1000, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 1, 0, -1},
    {{1000, 1000, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0, 1, -1},
    {{-1000, 1000, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 1, 1, -1},
    {{1000, -1000, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}, 0, 0, -1},
    {{-1000, -1000, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}, 1, 0, -1},
    {{1000, 1000, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}, 0, 1, -1},
    {{-1000, 1000, 0}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}, 1, 1, -1},
};
// Two triangles for each side, all clockwise for the viewer they face: 0 1 2 and 3 2 1 seen from
// above, 6 5 4 and 5 6 7 seen from below.
const quint32 kFloorIndices[SceneRenderer::kFloorIndexCount] = {0, 1, 2, 3, 2, 1, 6, 5, 4, 5, 6, 7};

// Gives the texture back through Release instead of deleting it. The pointer is nulled, so a
// repeated call does nothing.
void ReleaseTexture(RenderTexture*& texture)
{
    if (texture) {
        texture->Release();
        texture = nullptr;
    }
}

} // namespace

SceneRenderer::SceneRenderer(IScene* scene, QWidget* widget, IDisplayDraw* overlay)
    : scene_(scene), widget_(widget), overlay_(overlay)
{
    ILogger* log = AppLogger();
    log->Info(QStringLiteral("Render scene initialization..."));
    textureCache_ = new TextureCache;
    // Gives 32 by 32 texels in 8 * 8 / 2 = 32 layers.
    jitterTexture_ = CreateJitterTexture(32, 8);

    glGenBuffers(1, &floorVertexBuffer_);
    if (floorVertexBuffer_) {
        glBindBuffer(GL_ARRAY_BUFFER, floorVertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(kFloorVertices), kFloorVertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glGenBuffers(1, &floorIndexBuffer_);
    if (floorIndexBuffer_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, floorIndexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kFloorIndices), kFloorIndices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    camera_ = new RenderCamera(scene_->GetCamera());
    programs_ = new MaterialProgramCache(0);
    // The nodes are handed this renderer, whose accessors dereference the texture cache, camera
    // and program cache, so all three must exist by now.
    root_ = RenderNode::Create(scene_->GetRoot(), nullptr, this, true);

    if (Framebuffers().HasFramebuffers()) {
        CreateOffscreenTargets();
        // An unset setting arrives as a null string, which selects the Simple technique.
        SetSkylight(SettingValue(QStringLiteral("AdvancedGL/Skylight"), QVariant()).toString());
    }
    // All bits set, so both pictures are loaded for the first time.
    OnSceneChanged(~0u);
    log->Info(QStringLiteral("Render scene initialized"));

    showGrid_ = SettingValue(QStringLiteral("MainWindow/ShowFloorGrid"), true).toInt() != 0;
    showWireframe_ = SettingValue(QStringLiteral("MainWindow/ShowWireframe"), false).toBool();
}

// The node tree goes while the camera, programs and texture cache it was given still exist, and
// the cache goes last, after every texture user. The frame lists hold plain pointers and own
// nothing, so clearing them after the tree touches no deleted node.
SceneRenderer::~SceneRenderer()
{
    ILogger* log = AppLogger();
    log->Info(QStringLiteral("Render scene destruction..."));
    if (shadowFramebuffer_) {
        Framebuffers().DeleteFramebuffers(1, &shadowFramebuffer_);
        shadowFramebuffer_ = 0;
    }
    if (jitterTexture_) {
        glDeleteTextures(1, &jitterTexture_);
        jitterTexture_ = 0;
    }
    ReleaseTexture(backgroundTexture_);
    ReleaseTexture(environmentTexture_);
    if (floorVertexBuffer_ && glIsBuffer(floorVertexBuffer_)) {
        glDeleteBuffers(1, &floorVertexBuffer_);
    }
    if (floorIndexBuffer_ && glIsBuffer(floorIndexBuffer_)) {
        glDeleteBuffers(1, &floorIndexBuffer_);
    }
    delete root_;
    root_ = nullptr;
    delete camera_;
    camera_ = nullptr;
    delete programs_;
    programs_ = nullptr;
    DeleteOffscreenTargets();
    delete ambientOcclusion_;
    ambientOcclusion_ = nullptr;
    log->Info(QStringLiteral("Render scene destroyed"));
    lights_.clear();
    visibleMeshNodes_.clear();
    opaqueParts_.clear();
    transparentParts_.clear();
    delete textureCache_;
    textureCache_ = nullptr;
}

// The old technique is deleted whole, so no state passes from one mode to the next. A null result
// simply switches the occlusion step off.
void SceneRenderer::SetSkylight(const QString& mode)
{
    if (!Framebuffers().HasFramebuffers()) {
        return;
    }
    delete ambientOcclusion_;
    ambientOcclusion_ = CreateAmbientOcclusion(mode);
}

// Each old picture is released before the new one is asked for, so a scene that no longer has one
// ends with a null texture.
void SceneRenderer::OnSceneChanged(quint32 flags)
{
    if (flags & SCENE_CHANGED_BACKGROUND) {
        ReleaseTexture(backgroundTexture_);
        if (IImage* image = scene_->GetBackgroundImageData()) {
            backgroundWidth_ = quint64(image->GetWidth());
            backgroundHeight_ = quint64(image->GetHeight());
            backgroundTexture_ = textureCache_->GetTexture(image, Background, 0, QRectF(0, 0, 1, 1));
            // The image reference obtained above is returned once the texture has been requested.
            image->Release();
        }
    }
    if (flags & SCENE_CHANGED_ENVIRONMENT) {
        ReleaseTexture(environmentTexture_);
        if (IImage* image = scene_->GetEnvironmentImageData()) {
            environmentTexture_ = textureCache_->GetTexture(image, Environment, 0, QRectF(0, 0, 1, 1));
            image->Release();
        }
    }
}

void SceneRenderer::BeforeSceneUpdate(const sSceneModifications&) {}

// Called after the scene has changed, so GetParent already names the new parent. Kind 0 inserts, 1
// removes and 2 moves; other kinds are ignored.
void SceneRenderer::AfterSceneUpdate(const sSceneModifications& modification)
{
    if (!root_ || !modification.node) {
        return;
    }
    switch (modification.kind) {
    case 0: {
        RenderNode* parent = root_->Find(modification.node->GetParent());
        // A parent missing from the tree, or a node already in it, ends the insertion, so a
        // repeated notice makes no duplicate.
        if (!parent || root_->Find(modification.node)) {
            return;
        }
        if (RenderNode* created = RenderNode::Create(modification.node, parent, this, false)) {
            parent->AddChild(created);
        }
        break;
    }
    case 1: {
        RenderNode* removed = root_->Find(modification.node);
        // The root lives as long as the renderer and is never removed here.
        if (!removed || removed == root_) {
            return;
        }
        if (removed->Parent()) {
            // Detached before the delete, or the parent would keep a dangling child pointer.
            removed->Parent()->RemoveChild(removed);
        }
        delete removed;
        break;
    }
    case 2:
        if (RenderNode* moved = root_->Find(modification.node)) {
            moved->Reparent();
        }
        break;
    default:
        break;
    }
}

} // namespace vistagl
