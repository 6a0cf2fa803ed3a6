// What one drawing pass of the view hands to the material programs and the ambient-occlusion
// techniques.
#pragma once

#include <GL/glew.h>

#include <foundation/Matrix.h>

namespace vistagl {

class LightNode;
class GBuffer;

enum PassKind
{
    PASS_DEPTH = 1,
    PASS_AMBIENT = 2,
    PASS_LIGHT = 3
};

struct PassContext
{
    int kind = PASS_AMBIENT;
    Matrix viewProjection;
    float cameraPosition[3] = {0, 0, 0};
    LightNode* light = nullptr;
    GBuffer* gBuffer = nullptr;
    GLuint jitterTexture = 0;
    float screenSize[2] = {0, 0};
    float ambient[4] = {0, 0, 0, 0};
    float aoLevel = 0.0f;
    Matrix aoMatrix;
    GLuint aoTextureObjects = 0;
    GLuint aoTextureFloor = 0;
    float environmentIntensity = 1.0f;
    Matrix environmentMatrix;
    GLuint environmentTexture = 0;
    // A copy of what lies behind a transparent part; the frame never makes one.
    GLuint refractionTexture = 0;
    float lightFactor[4] = {1, 1, 1, 1};
    float floorColour[4] = {1, 1, 1, 1};
    bool invisibleFloor = false;
    bool showFloor = false;
    bool floorDiffuseLighting = false;

    PassContext()
    {
        Matrix::Identity(viewProjection);
        Matrix::Identity(aoMatrix);
        Matrix::Identity(environmentMatrix);
    }
};

} // namespace vistagl
