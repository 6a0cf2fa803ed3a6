// One frame of the view: culling, the split into opaque and depth-sorted transparent parts,
// the lights, the off-screen passes and the composition of the visible picture.
#include "scene_renderer.h"

#include "framebuffer_functions.h"
#include "light_node.h"
#include "material_program.h"
#include "render_camera.h"
#include "render_mesh.h"
#include "render_node.h"
#include "shader_loader.h"
#include "textures.h"

#include <vorta/Display.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>

#include <algorithm>
#include <cmath>

namespace vistagl {
namespace {

// Radians per degree, for the scene's angles: 90 degrees become about 1.5708.
const float kDegrees = 0.017453292f;

} // namespace

// Starts from a fresh context, so nothing of the previous frame carries over. Needs viewport_ and
// the camera's aspect to be current, which is why Frame sets both beforehand.
void SceneRenderer::FillContext(PassContext& context)
{
    context = PassContext();
    const Matrix& cameraMatrix = camera_->GetCameraMatrix();
    context.viewProjection = camera_->ViewProjection();
    // The camera matrix places the camera in the world, and its fourth row (elements 12 to 14) is
    // the position.
    context.cameraPosition[0] = cameraMatrix.m[12];
    context.cameraPosition[1] = cameraMatrix.m[13];
    context.cameraPosition[2] = cameraMatrix.m[14];
    context.gBuffer = gBuffer_;
    context.jitterTexture = jitterTexture_;
    context.screenSize[0] = float(viewport_[2] - viewport_[0]);
    context.screenSize[1] = float(viewport_[3] - viewport_[1]);
    const float ambient = scene_->GetAmbientLevel();
    context.ambient[0] = context.ambient[1] = context.ambient[2] = ambient;
    context.ambient[3] = 0.0f;
    // A hidden skylight is expressed as level 0, so later passes need no separate flag.
    context.aoLevel = scene_->GetShowSkylight() ? scene_->GetSkylightLevel() : 0.0f;
    // No occlusion texture at first; when framebuffers are missing, the off-screen passes do not
    // run and these stay 0.
    context.aoTextureObjects = context.aoTextureFloor = 0;
    context.environmentIntensity = scene_->GetEnvironmentIntensity();
    Matrix::FromEulerRadians(context.environmentMatrix, scene_->GetEnvironmentOffsetH() * kDegrees,
                             scene_->GetEnvironmentOffsetV() * kDegrees, 0.0f);
    context.environmentTexture = environmentTexture_ ? environmentTexture_->Name() : 0;
    context.refractionTexture = 0;
    context.showFloor = scene_->GetShowFloor();
    context.invisibleFloor = scene_->GetTransparentBackground() || backgroundTexture_ != nullptr;
    context.floorDiffuseLighting = scene_->GetDiffuseFloorLighting();
    for (float& factor : context.lightFactor) {
        factor = 1.0f;
    }
}

// Refills both lists from visibleMeshNodes_, so culling has to come first. Only the transparent
// list is sorted; the opaque one keeps its collection order and leaves visibility to the depth
// test.
void SceneRenderer::SplitParts()
{
    opaqueParts_.clear();
    transparentParts_.clear();
    const float* vp = camera_->ViewProjection().m;
    for (MeshNode* node : visibleMeshNodes_) {
        for (RenderMesh* part : node->Meshes()) {
            TVec3<float> centre;
            // A part's own box is in mesh coordinates and its centre has to go through the node's
            // world matrix. Otherwise the node's bounds serve as they are, and all its parts get
            // the same depth.
            if (node->SortPerPart()) {
                const TBBox<float> box = part->Mesh()->GetBBox();
                centre = (box.min + box.max) * 0.5f;
                Matrix::TransformPoint(centre, node->World());
            } else {
                centre = (node->Bounds().min + node->Bounds().max) * 0.5f;
            }
            // This is the w of the centre in clip space: the row vector times the matrix's fourth
            // column. With a perspective projection it grows with the distance along the viewing
            // direction, which is all that the sorting needs.
            const float depth = centre.x * vp[3] + centre.y * vp[7] + centre.z * vp[11] + vp[15];
            const IMaterial* material = part->Material();
            // Either a material opacity below 1 or alpha in the diffuse texture is enough. A part
            // without a material is opaque unless its texture has alpha.
            const bool transparent = (material && material->GetOpacity() < 1.0f) || part->DiffuseHasAlpha();
            (transparent ? transparentParts_ : opaqueParts_).push_back(PartEntry(part, depth));
        }
    }
    if (!transparentParts_.empty()) {
        // Farthest first, because blending needs what lies behind to be in the picture already:
        // depths 3, 8 and 5 are drawn as 8, 5, 3. Parts of equal depth come in no guaranteed
        // order.
        std::sort(transparentParts_.begin(), transparentParts_.end(),
                  [](const PartEntry& a, const PartEntry& b) { return a.second > b.second; });
    }
}

// The steps build on each other: the viewport and visible nodes feed the context and the part
// lists, and these feed the off-screen passes, which must be finished before the visible picture
// is drawn.
void SceneRenderer::Frame(float viewportAspect, float frameAspect)
{
    // Done even without a scene root, so the camera matches the view's shape in any case.
    camera_->SetAspectAndFov(viewportAspect, frameAspect);
    if (!root_) {
        return;
    }
    glGetIntegerv(GL_VIEWPORT, viewport_);
    visibleMeshNodes_.clear();
    CollectVisibleMeshNodes(root_, visibleMeshNodes_, camera_->GetFrustum());
    FillContext(context_);
    SplitParts();
    lights_.clear();
    // Lights are gathered against a fixed box, 1000 units each way from the origin, and not
    // against the frustum, since a lamp out of view can still light what is in view.
    CollectLightsReachingBox(root_, lights_, TBBox<float>{{-1000, -1000, -1000}, {1000, 1000, 1000}});

    bool floorLitOffscreen = false;
    if (Framebuffers().HasFramebuffers()) {
        RenderOffscreenPasses(context_, floorLitOffscreen);
    }

    DrawBackground(frameAspect);
    // The floor is drawn directly when it was not lit off-screen, and also as a fallback when
    // DrawLitFloor reports failure.
    if (!floorLitOffscreen || !DrawLitFloor()) {
        RenderFloor(lights_, context_);
    }
    DrawGrid();
    // Opaque parts come first, so that the transparent ones blend over a finished picture and are
    // hidden by its depth.
    DrawParts(opaqueParts_, lights_, context_, false);
    DrawParts(transparentParts_, lights_, context_, true);
    DrawLightGizmos(lights_);
}

// Each part is built up in passes: one ambient pass lays the base, then each light that reaches it
// adds its share. An ambient 0.2 with lights giving 0.3 and 0.4 ends at 0.9. The light passes
// repeat the same geometry, so the depth test must accept equal depth.
void SceneRenderer::DrawParts(const std::vector<PartEntry>& list, const std::vector<LightNode*>& lights,
                              PassContext& context, bool transparent)
{
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera_->Projection().m);
    glEnable(GL_ALPHA_TEST);
    // Fragments with an alpha of 0.02 or less are dropped entirely, so they leave no depth either.
    glAlphaFunc(GL_GREATER, 0.02f);
    for (const PartEntry& entry : list) {
        RenderMesh& part = *entry.first;
        if (showWireframe_) {
            DrawWireframe(part, false);
        }
        // Set anew for each part, because the light passes and the wireframe change the blending
        // state.
        if (transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        context.kind = PASS_AMBIENT;
        context.light = nullptr;
        DrawMaterialMesh(*programs_, context, part);
        if (!lights.empty()) {
            glEnable(GL_BLEND);
            // Colours add up; the alpha of the ambient pass stays.
            glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
            for (LightNode* light : lights) {
                ILightNode* l = light->Light();
                if (l && l->GetAttenuationEnabled()) {
                    const float end = l->GetAttenuationEnd();
                    // Compares squares to save a root: with an end of 10, a light 12 away from the
                    // box gives 144 > 100 and is skipped. The box is that of the whole node, not
                    // of the single part.
                    if (SquaredDistanceToBox(light->Position(), part.Owner()->Bounds()) > end * end) {
                        continue;
                    }
                }
                context.kind = PASS_LIGHT;
                context.light = light;
                DrawMaterialMesh(*programs_, context, part);
            }
            // Leaves no light in the shared context for the next ambient pass or a later user.
            context.light = nullptr;
        }
        if (showWireframe_) {
            DrawWireframe(part, true);
        }
    }
    glDisable(GL_ALPHA_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Called before and after a part's passes. It loads only the model-view matrix and counts on the
// projection from DrawParts. Blending and line smoothing stay on afterwards; DrawGrid turns both
// off for itself.
void SceneRenderer::DrawWireframe(const RenderMesh& part, bool afterPart)
{
    Matrix modelView;
    Matrix::Multiply(modelView, part.Owner()->World(), camera_->View());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    // The negative offset pulls the lines towards the viewer, so they are not lost in the surface
    // they outline.
    glPolygonOffset(0.0f, -4.0f);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // The lines leave no depth, or they would hide parts of the surface drawn after them.
    glDepthMask(GL_FALSE);
    glLineWidth(1.0f);
    if (!afterPart) {
        // The far side's edges, before the part covers what lies behind it.
        glColor4f(0.8f, 0.8f, 0.8f, 1.0f);
        glCullFace(GL_FRONT);
        part.DrawPlain();
        glCullFace(GL_BACK);
    } else {
        glColor4f(0.0f, 0.5f, 1.0f, 1.0f);
        part.DrawPlain();
        glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
        glBegin(GL_LINES);
        // Shows each normal as a line in mesh coordinates, 0.25 long for a unit normal: from (1,
        // 2, 0) with normal (0, 0, 1) to (1, 2, 0.25). The world matrix then scales it together
        // with the part.
        for (const Vertex& v : part.Mesh()->GetVertices()) {
            glVertex3f(v.pos.x, v.pos.y, v.pos.z);
            glVertex3f(v.pos.x + 0.25f * v.normal.x, v.pos.y + 0.25f * v.normal.y,
                       v.pos.z + 0.25f * v.normal.z);
        }
        glEnd();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Centres the background picture and scales it to cover the frame while keeping its proportions. p
// and q are the shares of the viewport's height and width that it takes; above 1 it runs past the
// edge.
void SceneRenderer::DrawBackground(float frameAspect)
{
    if (scene_->GetTransparentBackground() || !backgroundTexture_) {
        return;
    }
    const float t = std::tan(camera_->GetCamera()->GetFov() * kDegrees * 0.5f);
    const float W = float(viewport_[2]), H = float(viewport_[3]);
    const float X = W * t, Y = H * frameAspect * t;
    float p = 1.0f, q = 1.0f;
    // First fits the frame into the viewport. For 1600 by 900 and a frame aspect of 4/3, X is
    // 1600t and Y 1200t, so q becomes 0.75: 1200 of the 1600 pixels. The factor t cancels out.
    if (Y > X) {
        p = X / Y;
    } else {
        q = Y / X;
    }
    const float A = t * float(backgroundWidth_);
    const float B = frameAspect * t * float(backgroundHeight_);
    // Then enlarges one side until the picture has its own proportions. In the same frame, a 600
    // by 600 picture gives B/A = 800/600, so p grows to 1.33 and the square covers 1200 by 1200
    // pixels.
    if (B > A) {
        p = p * B / A;
    } else {
        q = q * A / B;
    }
    const ColorF c = scene_->GetBackgroundColor();
    DrawScreenQuad(backgroundTexture_->Name(), SCREEN_QUAD_ALPHA, c.r, c.g, c.b, c.a, 0.5f - q / 2,
                   0.5f - p / 2, 0.5f + q / 2, 0.5f + p / 2, 0, 0, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera_->Projection().m);
}

void SceneRenderer::DrawGrid()
{
    if (!showGrid_) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera_->Projection().m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera_->View().m);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glColor4f(0.75f, 0.75f, 0.75f, 1.0f);
    // Fine lines one unit apart, reaching 10 units from the origin. The middle ones are left out
    // because the coarse loop below draws them at full length; its lines at -10 and 10 also close
    // the fine area.
    for (int i = -9; i <= 9; ++i) {
        if (i == 0) {
            continue;
        }
        glVertex3f(float(i), -10, 0);
        glVertex3f(float(i), 10, 0);
        glVertex3f(-10, float(i), 0);
        glVertex3f(10, float(i), 0);
    }
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = -9; i <= 9; ++i) {
        glVertex3f(10.0f * float(i), -100, 0);
        glVertex3f(10.0f * float(i), 100, 0);
        glVertex3f(-100, 10.0f * float(i), 0);
        glVertex3f(100, 10.0f * float(i), 0);
    }
    // Four edges as pairs of end points, at the 100 units where the coarse lines, which stop at
    // 90, leave off.
    const float border[8][2] = {{100, 100},   {100, -100}, {100, 100},   {-100, 100},
                                {-100, -100}, {100, -100}, {-100, -100}, {-100, 100}};
    for (const auto& p : border) {
        glVertex3f(p[0], p[1], 0);
    }
    glEnd();
    glDepthMask(GL_TRUE);
}

// Marks each light with three discs of its radius, one per world axis, and a smaller one at a
// quarter of the radius turned with the camera. A node without a light object gets radius 0.
void SceneRenderer::DrawLightGizmos(const std::vector<LightNode*>& lights)
{
    if (lights.empty() || !overlay_) {
        return;
    }
    Matrix identity;
    Matrix::Identity(identity);
    // The light positions are already in world space, so the overlay must not apply a transform
    // left from earlier drawing.
    overlay_->SetTransform(identity);
    const RGBA colour{64, 64, 64, 255};
    const Matrix& cameraMatrix = camera_->GetCameraMatrix();
    // The first row of the camera matrix is the camera's own x axis in world space.
    const TVec3<float> facing{cameraMatrix.m[0], cameraMatrix.m[1], cameraMatrix.m[2]};
    for (LightNode* light : lights) {
        const float r = light->Light() ? light->Light()->GetRadius() : 0.0f;
        const TVec3<float> position = light->Position();
        overlay_->DrawDisc3D(position, {1, 0, 0}, colour, colour, r, r, 1.0f);
        overlay_->DrawDisc3D(position, {0, 1, 0}, colour, colour, r, r, 1.0f);
        overlay_->DrawDisc3D(position, {0, 0, 1}, colour, colour, r, r, 1.0f);
        overlay_->DrawDisc3D(position, facing, colour, colour, 0.0f, r * 0.25f, 1.0f);
    }
}

} // namespace vistagl
