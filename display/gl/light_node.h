// A light of the scene in the render-node tree, with its omnidirectional shadow map while the
// light casts shadows: a depth cube map of six 256 x 256 faces.
#pragma once

#include "render_node.h"

#include <GL/glew.h>

class ILightNode;

namespace vistagl {

class LightNode : public RenderNode
{
public:
    static const int kShadowMapSize = 256;

    LightNode(INode* node, RenderNode* parent, SceneRenderer* renderer);
    ~LightNode() override;

    // Flag value 16 (light parameters) makes or drops the cube map as shadow casting says.
    void OnChanged(quint32 flags) override;

    ILightNode* Light() const { return light_; }
    // The translation row of the world matrix.
    TVec3<float> Position() const;
    // 0 while the light casts no shadow or the cube map could not be made.
    GLuint ShadowCubeTexture() const { return shadowCube_; }

    // Written by the shadow pass from the projection of the faces; read by the material
    // programs: depth stored for a point w along a face's axis = (w * first + second) / w.
    float depthMapping[2] = {0, 0};

private:
    bool CreateShadowCube();
    void DeleteShadowCube();

    ILightNode* light_ = nullptr;
    GLuint shadowCube_ = 0;
};

} // namespace vistagl
