/*
 * Keeps a light's depth cube map in step with its shadow-casting setting. The constructor and
 * OnChanged create or delete the texture, and the destructor deletes what is left. The texture
 * name is the only record of the state: 0 means no shadow map, and the material programs then
 * leave shadows out. A GL context has to be current whenever the texture is made or deleted.
 */
#include "light_node.h"

#include "framebuffer_functions.h"
#include "material_program.h"
#include "plugin_context.h"
#include "scene_renderer.h"

#include <vorta/Logging.h>
#include <vorta/Scene.h>

namespace vistagl {

LightNode::LightNode(INode* node, RenderNode* parent, SceneRenderer* renderer)
    : RenderNode(node, parent, renderer)
{
    light_ = qobject_cast<ILightNode*>(node);
    if (light_ && light_->GetCastShadows()) {
        CreateShadowCube();
    }
}

LightNode::~LightNode()
{
    DeleteShadowCube();
}

TVec3<float> LightNode::Position() const
{
    return {world_.m[12], world_.m[13], world_.m[14]};
}

// The wanted state is compared with the texture that exists, so other light changes leave the cube
// alone. After a failed creation the name is still 0, and the next light change tries again.
void LightNode::OnChanged(quint32 flags)
{
    RenderNode::OnChanged(flags);
    if (!(flags & NODE_CHANGED_LIGHT) || !light_) {
        return;
    }
    if (light_->GetCastShadows() && !shadowCube_) {
        CreateShadowCube();
    } else if (!light_->GetCastShadows() && shadowCube_) {
        DeleteShadowCube();
    }
}

bool LightNode::CreateShadowCube()
{
    const FramebufferFunctions& fbo = Framebuffers();
    if (!fbo.HasDepthTextures() || !fbo.HasFramebuffers() || !fbo.HasCubeMaps()) {
        shadowCube_ = 0;
        return false;
    }
    const bool pcf = renderer_ && renderer_->Programs().hardwarePcf;
    glGenTextures(1, &shadowCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCube_);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Intensity mode copies the depth into all four channels of a lookup.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    // With the compare mode on, a lookup returns a filtered comparison result. Without it the
    // lookup returns raw depths, which nearest filtering keeps from being blended across an edge.
    // Neither filter uses mipmaps, as only level 0 is specified.
    if (pcf) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    } else {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Clears an earlier error so that it isn't blamed on the first face.
    glGetError();
    for (int face = 0; face < 6; ++face) {
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_DEPTH_COMPONENT, kShadowMapSize,
                     kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        // A cube map is unusable with a face missing, so one failure drops the whole texture.
        if (glGetError() != GL_NO_ERROR) {
            AppLogger()->Error(QStringLiteral("Failed to specify cubemap texture side %1").arg(face));
            glDeleteTextures(1, &shadowCube_);
            shadowCube_ = 0;
            break;
        }
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return shadowCube_ && glIsTexture(shadowCube_);
}

void LightNode::DeleteShadowCube()
{
    if (shadowCube_) {
        glDeleteTextures(1, &shadowCube_);
        shadowCube_ = 0;
    }
}

} // namespace vistagl
