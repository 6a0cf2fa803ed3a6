// How ambient light is occluded: the technique interface the frame talks to, and the simple
// (contact shadow under objects) and screen-space techniques.
#pragma once

#include "pass_context.h"

#include <GL/glew.h>

#include <foundation/BBox.h>
#include <foundation/Matrix.h>

#include <QString>
#include <vector>

namespace vistagl {

class MeshNode;

class IAmbientOcclusion
{
public:
    virtual ~IAmbientOcclusion() = default;
    virtual bool UsesGBuffer() const = 0;
    virtual bool AppliesToObjects() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual const Matrix* GetMatrix() const = 0;
    virtual GLuint GetTexture() const = 0;
    // Writes the occlusion matrix and textures into the context; false leaves the frame
    // without occlusion.
    virtual bool Render(PassContext& context, const std::vector<MeshNode*>& nodes) = 0;
};

} // namespace vistagl

namespace vistagl {
// The technique of a "AdvancedGL/Skylight" value: a null string or "Simple" (any case) the
// simple one, "Screen Space" (any case) the screen-space one, anything else none (null).
IAmbientOcclusion* CreateAmbientOcclusion(const QString& mode);
} // namespace vistagl
