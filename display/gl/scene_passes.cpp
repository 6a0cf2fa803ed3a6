// The passes of a frame besides the composition: the floor with ambient light and lights, and
// the off-screen targets (shadow cube maps, G-buffer, reflection, floor lighting).
#include "scene_renderer.h"

#include "ambient_occlusion.h"
#include "floor_effects.h"
#include "framebuffer_functions.h"
#include "light_node.h"
#include "material_program.h"
#include "render_camera.h"
#include "render_node.h"
#include "render_targets.h"

#include <vorta/Scene.h>

#include <cmath>

namespace vistagl {

// Called by the constructor only when framebuffer objects exist; otherwise these pointers stay
// null, and the passes test for that before use.
void SceneRenderer::CreateOffscreenTargets()
{
    floorLighting_ = new FloorLightingTarget;
    floorReflection_ = new FloorReflection;
    gBuffer_ = new GBuffer;
    const FramebufferFunctions& fbo = Framebuffers();
    const GLuint previous = CurrentFramebuffer();
    fbo.GenFramebuffers(1, &shadowFramebuffer_);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    // Draw and read buffer selections belong to the bound framebuffer object, so setting them once
    // here is enough. The shadow framebuffer only ever gets a depth attachment, and a selected but
    // absent colour buffer could make it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
}

// Deleting null does nothing, so this also works when the targets were never created. The shadow
// framebuffer is not covered here; the destructor deletes it.
void SceneRenderer::DeleteOffscreenTargets()
{
    delete gBuffer_;
    gBuffer_ = nullptr;
    delete floorReflection_;
    floorReflection_ = nullptr;
    delete floorLighting_;
    floorLighting_ = nullptr;
}

// Shadow cubes come first because the later passes draw with the same lights. The G-buffer is
// filled before the occlusion technique that reads it. The floor lighting comes last, and
// floorLitOffscreen reports whether it was drawn.
void SceneRenderer::RenderOffscreenPasses(PassContext& context, bool& floorLitOffscreen)
{
    floorLitOffscreen = false;
    const FramebufferFunctions& fbo = Framebuffers();
    if (fbo.HasDepthTextures() && fbo.HasCubeMaps()) {
        for (LightNode* light : lights_) {
            if (light->ShadowCubeTexture()) {
                RenderShadowCube(light, visibleMeshNodes_);
            }
        }
    }
    if (ambientOcclusion_) {
        if (ambientOcclusion_->UsesGBuffer()) {
            RenderGBuffer(visibleMeshNodes_);
        }
        ambientOcclusion_->Render(context, visibleMeshNodes_);
    }
    RenderFloorReflection(context);
    // Begin stands last in the condition so that the target is bound only once everything else
    // holds; each successful Begin is then matched by the End below.
    if (context.showFloor && floorLighting_ && context.invisibleFloor && !lights_.empty() &&
        floorLighting_->Begin()) {
        // With the flag off, RenderFloor writes a full ambient floor and adds the lights to it,
        // instead of subtracting shadows from what is there. The flag is set again afterwards
        // because the context is shared with the rest of the frame.
        context.invisibleFloor = false;
        RenderFloor(lights_, context);
        context.invisibleFloor = true;
        floorLighting_->End();
        floorLitOffscreen = true;
    }
}

bool SceneRenderer::DrawLitFloor()
{
    if (!floorLighting_ || !floorLighting_->IsValid()) {
        return false;
    }
    floorLighting_->DrawOnFloor(*camera_, floorVertexBuffer_, floorIndexBuffer_, kFloorIndexCount);
    return true;
}

// The near plane is a tenth of the radius, held within 0.1 to 10: radius 0 gives 0.1, 30 gives 3
// and 500 gives 10. The far plane is the attenuation end but at least 0.1 beyond the near plane,
// so radius 30 with end 2 gives 3 and 3.1, never an empty range.
void ShadowFaceRange(const ILightNode* light, float& nearPlane, float& farPlane)
{
    nearPlane = light->GetRadius() * 0.1f;
    nearPlane = nearPlane < 0.1f ? 0.1f : (nearPlane > 10.0f ? 10.0f : nearPlane);
    if (light->GetAttenuationEnabled()) {
        const float end = light->GetAttenuationEnd();
        farPlane = end > nearPlane + 0.1f ? end : nearPlane + 0.1f;
    } else {
        farPlane = 2000.0f;
    }
}

// Fills the six faces of the light's cube map with depth seen from its position. The early return
// comes before any GL state is touched. True means the pass ran, even if single faces were
// skipped.
bool SceneRenderer::RenderShadowCube(LightNode* light, const std::vector<MeshNode*>& nodes)
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!shadowFramebuffer_ || !fbo.IsFramebuffer(shadowFramebuffer_) || !light->Light()) {
        return false;
    }
    const GLuint previous = CurrentFramebuffer();
    fbo.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, LightNode::kShadowMapSize, LightNode::kShadowMapSize);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // glClear obeys the depth mask too, so without this the faces might be neither cleared nor
    // written.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Stored depths are pushed away from the light, more so on steep slopes, so that a lit surface
    // does not shadow itself.
    glPolygonOffset(10.0f, 16.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Texels less than half opaque cast no shadow.
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.5f);

    PassContext depth;
    depth.kind = PASS_DEPTH;
    const TVec3<float> position = light->Position();
    depth.cameraPosition[0] = position.x;
    depth.cameraPosition[1] = position.y;
    depth.cameraPosition[2] = position.z;
    depth.light = nullptr;
    depth.showFloor = scene_->GetShowFloor();

    float nearPlane = 0, farPlane = 0;
    ShadowFaceRange(light->Light(), nearPlane, farPlane);
    Matrix projection;
    // Ninety degrees with a square aspect makes the six faces meet at their edges without gap or
    // overlap.
    Matrix::Perspective(projection, 90.0f, 1.0f, nearPlane, farPlane);
    // Both terms go from the -1 to 1 depth range to 0 to 1 by halving. Only the first gets the 0.5
    // offset, since the second is the part that perspective divides by distance. They follow this
    // light's own near and far planes.
    light->depthMapping[0] = projection.m[10] * 0.5f + 0.5f;
    light->depthMapping[1] = projection.m[14] * 0.5f;

    Matrix floorModel;
    Matrix::Identity(floorModel);
    // The floor square reaches 1000 each way; doubled it reaches 2000, the far plane of a light
    // without attenuation.
    Matrix::ScaleAxes(floorModel, {2.0f, 2.0f, 1.0f});
    for (int face = 0; face < 6; ++face) {
        if (!light->ShadowCubeTexture() || !glIsTexture(light->ShadowCubeTexture())) {
            continue;
        }
        fbo.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                 GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), light->ShadowCubeTexture(),
                                 0);
        // An incomplete face is left out while the remaining faces are still tried.
        if (!fbo.CheckFramebufferComplete()) {
            continue;
        }
        // Each face is an image of its own, so the clear has to follow the attachment of that
        // face.
        glClear(GL_DEPTH_BUFFER_BIT);
        Matrix view;
        Matrix::CubeFaceView(view, position, face);
        Matrix::Multiply(depth.viewProjection, view, projection);
        if (scene_->GetShowFloor()) {
            DrawMaterialFloor(*programs_, depth, floorModel, floorVertexBuffer_, floorIndexBuffer_,
                              kFloorIndexCount);
        }
        // Culling uses this face's own view-projection, so a mesh is drawn only into the faces its
        // box touches.
        RenderDepth(nodes, depth, true);
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    fbo.BindFramebuffer(GL_FRAMEBUFFER, previous);
    // The viewport is not part of a framebuffer object, so rebinding the old one does not bring it
    // back. viewport_ must already hold the frame's rectangle when this pass runs.
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return true;
}

// The caller sets the context's kind and viewProjection first: the nodes draw by them, and the
// culling frustum is derived from the same matrix. Without cull, every node in the list is drawn.
void SceneRenderer::RenderDepth(const std::vector<MeshNode*>& nodes, PassContext& context, bool cull)
{
    Frustum frustum;
    if (cull) {
        Frustum::FromMatrix(frustum, context.viewProjection);
    }
    for (MeshNode* node : nodes) {
        if (cull && !Frustum::IntersectsBox(frustum, node->Bounds())) {
            continue;
        }
        node->Render(context);
    }
}

bool SceneRenderer::RenderGBuffer(const std::vector<MeshNode*>& nodes)
{
    if (!gBuffer_ || !gBuffer_->Begin()) {
        return false;
    }
    // The target holds positions and normals, and blending would mix values of different surfaces.
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera_->Projection().m);
    for (MeshNode* node : nodes) {
        node->RenderPlain(camera_->View());
    }
    if (scene_->GetShowFloor()) {
        glMatrixMode(GL_MODELVIEW);
        // The floor lies in world space, so its model-view matrix is the view alone, loaded afresh
        // whatever the nodes left there.
        glLoadMatrixf(camera_->View().m);
        // The corners run clockwise seen from above, matching the front winding that
        // RenderFloorReflection puts back.
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glVertex3f(1000, -1000, 0);
        glVertex3f(-1000, -1000, 0);
        glVertex3f(-1000, 1000, 0);
        glVertex3f(1000, 1000, 0);
        glEnd();
    }
    gBuffer_->End();
    return true;
}

// Asked both before the mirrored picture is rendered and before it is laid on the floor, so the
// two steps share one rule. Element 14 is the camera's height: at or below the floor plane z = 0
// there is no reflection to see.
bool SceneRenderer::FloorReflectionShown() const
{
    return scene_->GetShowFloor() && floorReflection_ && scene_->GetFloorReflectionEnabled() &&
           scene_->GetFloorReflectionLevel() > 0.0f && scene_->GetFloorReflectionDecay() < 1.0f &&
           camera_->GetCameraMatrix().m[14] > 0.0f;
}

// Borrows the frame's context: view-projection and camera position are those of the mirrored
// camera while the parts are drawn, then are set back from the real camera.
bool SceneRenderer::RenderFloorReflection(PassContext& context)
{
    if (!FloorReflectionShown() || !floorReflection_->Begin()) {
        return false;
    }
    const Matrix mirrored = FloorReflection::MirroredViewMatrix(*camera_);
    Matrix::Multiply(context.viewProjection, mirrored, camera_->Projection());
    Matrix eye = mirrored;
    // The inverse of a view matrix places the eye in the world, so its translation is the mirrored
    // camera position that the lighting needs.
    Matrix::Inverse(eye, mirrored);
    context.cameraPosition[0] = eye.m[12];
    context.cameraPosition[1] = eye.m[13];
    context.cameraPosition[2] = eye.m[14];
    // The mirror swaps the winding.
    glFrontFace(GL_CCW);
    DrawParts(opaqueParts_, lights_, context, false);
    DrawParts(transparentParts_, lights_, context, true);
    glFrontFace(GL_CW);
    context.viewProjection = camera_->ViewProjection();
    const Matrix& cameraMatrix = camera_->GetCameraMatrix();
    context.cameraPosition[0] = cameraMatrix.m[12];
    context.cameraPosition[1] = cameraMatrix.m[13];
    context.cameraPosition[2] = cameraMatrix.m[14];
    floorReflection_->End();
    return true;
}

// Draws one ambient pass, then one pass per useful light, then the reflection on top. A visible
// floor is built up by adding; an invisible one only darkens what is already there.
void SceneRenderer::RenderFloor(const std::vector<LightNode*>& lights, PassContext& context)
{
    if (!context.showFloor || !floorVertexBuffer_ || !floorIndexBuffer_) {
        return;
    }
    Matrix identity;
    Matrix::Identity(identity);
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The floor is pushed slightly back in depth, so that objects resting on z = 0 win against it
    // instead of flickering.
    glPolygonOffset(1.0f, 1.0f);

    context.kind = PASS_AMBIENT;
    context.light = nullptr;
    float colour[4] = {1, 1, 1, 1};
    if (!context.invisibleFloor) {
        // One and zero replace the target although blending is enabled. The ambient colour is the
        // background colour, or white when the background is transparent or a picture.
        glBlendFunc(GL_ONE, GL_ZERO);
        if (!scene_->GetTransparentBackground() && !backgroundTexture_) {
            const ColorF c = scene_->GetBackgroundColor();
            colour[0] = c.r;
            colour[1] = c.g;
            colour[2] = c.b;
            colour[3] = c.a;
        }
    } else {
        // What the floor shader outputs (occlusion and shadow darkness) is taken away from what
        // is already there, and its alpha added.
        glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
        // The target colour becomes old minus source: 0.8 with an occlusion of 0.3 gives 0.5. At
        // occlusion level 0 the source factor is zero, so the ambient pass leaves the colour as it
        // was.
        glBlendFuncSeparate(context.aoLevel > 0.0f ? GL_ONE : GL_ZERO, GL_ONE, GL_ONE, GL_ONE);
    }
    for (int i = 0; i < 4; ++i) {
        context.floorColour[i] = colour[i];
    }
    DrawMaterialFloor(*programs_, context, identity, floorVertexBuffer_, floorIndexBuffer_, kFloorIndexCount);

    if (!lights.empty()) {
        // Only the factors change here, not the equation, so light is added on a visible floor
        // while shadow is still subtracted on an invisible one.
        glBlendFunc(GL_ONE, GL_ONE);
        for (LightNode* light : lights) {
            ILightNode* l = light->Light();
            if (!l) {
                continue;
            }
            // An invisible floor shows nothing of a light but its shadow. The floor is the plane z
            // = 0, so a light at height 300 with attenuation end 200 cannot reach it and its pass
            // is saved.
            const bool contributes = !context.invisibleFloor || l->GetCastShadows();
            const bool reaches =
                !l->GetAttenuationEnabled() || std::fabs(light->Position().z) <= l->GetAttenuationEnd();
            if (!contributes || !reaches) {
                continue;
            }
            context.kind = PASS_LIGHT;
            context.light = light;
            DrawMaterialFloor(*programs_, context, identity, floorVertexBuffer_, floorIndexBuffer_,
                              kFloorIndexCount);
        }
        context.light = nullptr;
    }
    if (context.invisibleFloor) {
        // Must come before the reflection is drawn, or that would be subtracted as well.
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (FloorReflectionShown()) {
        floorReflection_->Draw(*camera_, scene_->GetFloorReflectionLevel(), scene_->GetFloorReflectionDecay(),
                               scene_->GetFloorReflectionBlur(), floorVertexBuffer_, floorIndexBuffer_,
                               kFloorIndexCount);
    }
    // With a buffer left bound, later vertex or index pointers into client memory would be taken
    // as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace vistagl
