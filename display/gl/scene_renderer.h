// Everything one view keeps on the GPU side for one scene: the render-node tree, the render
// camera, the material programs, the textures, the floor, the off-screen targets, the
// ambient-occlusion technique and the lists each frame fills.
#pragma once

#include "pass_context.h"

#include <GL/glew.h>

#include <vorta/Scene.h>

#include <QString>
#include <utility>
#include <vector>

class IScene;
class IDisplayDraw;
class ILightNode;
class QWidget;

namespace vistagl {

class RenderNode;
class MeshNode;
class LightNode;
class RenderMesh;
class RenderTexture;
class RenderCamera;
class TextureCache;
class MaterialProgramCache;
class FloorLightingTarget;
class FloorReflection;
class GBuffer;
class IAmbientOcclusion;

// Near and far planes of a light's shadow faces.
void ShadowFaceRange(const ILightNode* light, float& nearPlane, float& farPlane);

// A part of the frame with its depth: the clip-space w of its centre.
typedef std::pair<RenderMesh*, float> PartEntry;

class SceneRenderer
{
public:
    static const int kFloorVertexCount = 8;
    static const int kFloorIndexCount = 12;

    // The widget's context is current. overlay draws the light gizmos (the widget's own
    // primitives); widget is repainted when a material changes.
    SceneRenderer(IScene* scene, QWidget* widget, IDisplayDraw* overlay);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Chooses the ambient-occlusion technique ("Simple", "Screen Space" in any case; a null
    // string means Simple; anything else none). Needs framebuffer objects.
    void SetSkylight(const QString& mode);
    void SetShowGrid(bool show) { showGrid_ = show; }
    // Bit 1 reloads the background picture, bit 2 the environment picture.
    void OnSceneChanged(quint32 flags);
    void BeforeSceneUpdate(const sSceneModifications& modification);
    // Mirrors an insertion, removal or move in the render-node tree.
    void AfterSceneUpdate(const sSceneModifications& modification);

    // Draws one picture of the scene into the current framebuffer.
    void Frame(float viewportAspect, float frameAspect);

    void DrawParts(const std::vector<PartEntry>& list, const std::vector<LightNode*>& lights,
                   PassContext& context, bool transparent);
    void DrawBackground(float frameAspect);
    void DrawGrid();
    void DrawLightGizmos(const std::vector<LightNode*>& lights);

    // The off-screen passes and the floor.
    bool RenderShadowCube(LightNode* light, const std::vector<MeshNode*>& nodes);
    void RenderDepth(const std::vector<MeshNode*>& nodes, PassContext& context, bool cull);
    bool RenderGBuffer(const std::vector<MeshNode*>& nodes);
    bool RenderFloorReflection(PassContext& context);
    void RenderFloor(const std::vector<LightNode*>& lights, PassContext& context);

    IScene* Scene() const { return scene_; }
    QWidget* Widget() const { return widget_; }
    TextureCache& Textures() const { return *textureCache_; }
    MaterialProgramCache& Programs() const { return *programs_; }
    RenderCamera& Camera() const { return *camera_; }
    RenderNode* Root() const { return root_; }
    IAmbientOcclusion* AmbientOcclusion() const { return ambientOcclusion_; }
    GBuffer* GetGBuffer() const { return gBuffer_; }
    FloorReflection* GetFloorReflection() const { return floorReflection_; }
    FloorLightingTarget* GetFloorLighting() const { return floorLighting_; }
    GLuint ShadowFramebuffer() const { return shadowFramebuffer_; }
    GLuint JitterTexture() const { return jitterTexture_; }
    GLuint FloorVertexBuffer() const { return floorVertexBuffer_; }
    GLuint FloorIndexBuffer() const { return floorIndexBuffer_; }
    RenderTexture* BackgroundTexture() const { return backgroundTexture_; }
    RenderTexture* EnvironmentTexture() const { return environmentTexture_; }
    bool ShowGrid() const { return showGrid_; }
    bool ShowWireframe() const { return showWireframe_; }
    const int* Viewport() const { return viewport_; }

    // The lists of the last frame.
    const std::vector<LightNode*>& Lights() const { return lights_; }
    const std::vector<MeshNode*>& VisibleMeshNodes() const { return visibleMeshNodes_; }
    const std::vector<PartEntry>& OpaqueParts() const { return opaqueParts_; }
    const std::vector<PartEntry>& TransparentParts() const { return transparentParts_; }
    // The pass context of the last frame.
    const PassContext& LastContext() const { return context_; }

private:
    void CreateOffscreenTargets();
    void DeleteOffscreenTargets();
    void RenderOffscreenPasses(PassContext& context, bool& floorLitOffscreen);
    // The floor lighting composited onto the floor; false when it could not be.
    bool DrawLitFloor();
    void FillContext(PassContext& context);
    void SplitParts();
    void DrawWireframe(const RenderMesh& part, bool afterPart);
    bool FloorReflectionShown() const;

    IScene* scene_;
    QWidget* widget_;
    IDisplayDraw* overlay_;
    TextureCache* textureCache_ = nullptr;
    RenderNode* root_ = nullptr;
    RenderCamera* camera_ = nullptr;
    MaterialProgramCache* programs_ = nullptr;
    FloorLightingTarget* floorLighting_ = nullptr;
    FloorReflection* floorReflection_ = nullptr;
    GBuffer* gBuffer_ = nullptr;
    IAmbientOcclusion* ambientOcclusion_ = nullptr;
    quint64 backgroundWidth_ = 0;
    quint64 backgroundHeight_ = 0;
    RenderTexture* backgroundTexture_ = nullptr;
    RenderTexture* environmentTexture_ = nullptr;
    GLuint shadowFramebuffer_ = 0;
    GLuint jitterTexture_ = 0;
    GLuint floorVertexBuffer_ = 0;
    GLuint floorIndexBuffer_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
    bool showGrid_ = true;
    bool showWireframe_ = false;
    std::vector<LightNode*> lights_;
    std::vector<MeshNode*> visibleMeshNodes_;
    std::vector<PartEntry> opaqueParts_;
    std::vector<PartEntry> transparentParts_;
    PassContext context_;
};

} // namespace vistagl
