// The shader program loader and the small GL utilities several passes share: noise textures,
// the screen coordinate system and one textured screen rectangle.
#pragma once

#include <GL/glew.h>

#include <QByteArray>
#include <QString>

namespace vistagl {

// Blend state of DrawScreenQuad; any other value leaves blending as it is.
enum ScreenQuadBlend
{
    SCREEN_QUAD_OPAQUE = 1,
    SCREEN_QUAD_ALPHA = 2,
    SCREEN_QUAD_MULTIPLY = 4
};

// Builds ":/shaders/<name>_vertex.glsl" and "_fragment.glsl" with header in front of each;
// 0 on failure (logged with the driver's text).
GLuint LoadShaderProgram(const QString& name, const QByteArray& header);
// A width x height RGBA8 texture of random bytes (GL_NEAREST, GL_REPEAT), or 0.
GLuint CreateNoiseTexture(int width, int height);
// A size x size x (samples^2 / 2) 3D texture of two random disc points per texel, or 0.
GLuint CreateJitterTexture(int size, int samples);
// Projection and model-view for screen coordinates: (0, 0) top-left, (1, 1) bottom-right.
void SetupScreenOrtho();
// One textured screen rectangle; texture 0 draws nothing and changes no state.
void DrawScreenQuad(GLuint texture, int blend, float r, float g, float b, float a, float x0, float y0,
                    float x1, float y1, float u0, float v0, float u1, float v1);

} // namespace vistagl
