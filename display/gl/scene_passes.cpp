// The passes of a frame besides the composition: the floor with ambient light and lights, and
// the off-screen targets (shadow cube maps, G-buffer, reflection, floor lighting).
#include "scene_renderer.h"

#include "ambient_occlusion.h"
#include "framebuffer_functions.h"
#include "light_node.h"
#include "material_program.h"
#include "render_camera.h"
#include "render_node.h"

#include <vorta/Scene.h>

#include <cmath>

namespace vistagl {

IAmbientOcclusion* CreateAmbientOcclusion(const QString&)
{
    return nullptr;
}

void SceneRenderer::CreateOffscreenTargets() {}

void SceneRenderer::DeleteOffscreenTargets() {}

void SceneRenderer::RenderOffscreenPasses(PassContext&, bool& floorLitOffscreen)
{
    floorLitOffscreen = false;
}

bool SceneRenderer::DrawLitFloor()
{
    return false;
}

void SceneRenderer::RenderFloor(const std::vector<LightNode*>& lights, PassContext& context)
{
    if (!context.showFloor || !floorVertexBuffer_ || !floorIndexBuffer_) {
        return;
    }
    Matrix identity;
    Matrix::Identity(identity);
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);

    context.kind = PASS_AMBIENT;
    context.light = nullptr;
    float colour[4] = {1, 1, 1, 1};
    if (!context.invisibleFloor) {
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
        glBlendFuncSeparate(context.aoLevel > 0.0f ? GL_ONE : GL_ZERO, GL_ONE, GL_ONE, GL_ONE);
    }
    for (int i = 0; i < 4; ++i) {
        context.floorColour[i] = colour[i];
    }
    DrawMaterialFloor(*programs_, context, identity, floorVertexBuffer_, floorIndexBuffer_, kFloorIndexCount);

    if (!lights.empty()) {
        glBlendFunc(GL_ONE, GL_ONE);
        for (LightNode* light : lights) {
            ILightNode* l = light->Light();
            if (!l) {
                continue;
            }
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
        glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

} // namespace vistagl
