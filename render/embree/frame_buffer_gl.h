// The live view's frame buffer: renders in three resolution stages (a quarter, a half, then
// the full view size), keeps its size within what the graphics card accepts, and draws the
// picture as a texture over a checkerboard.
#pragma once

#include "frame_buffer.h"

#include <GL/glew.h>

class ILogger;

namespace rayfleet {

class FrameBufferGL : public FrameBuffer
{
    Q_OBJECT
public:
    explicit FrameBufferGL(ISettings* settings);
    ~FrameBufferGL() override;

    // With the view's GL context current.
    void InitGL(ILogger* logger);
    void ReleaseGL();
    bool Resize(int width, int height) override;
    void Draw();
    bool WantsMorePasses() const { return prepareCount_ < 30; }

    int MaxTextureSize() const { return maxTextureSize_; }
    // For tests without a GL context: the limit InitGL would read.
    void SetMaxTextureSize(int size) { maxTextureSize_ = size; }
    GLuint FrameTexture() const { return frameTexture_; }
    int TextureWidth() const { return textureWidth_; }
    int TextureHeight() const { return textureHeight_; }

protected:
    bool PrepareNextPass() override;

private:
    void CreateFrameTexture();

    GLuint frameTexture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool npotSupported_ = false;
    int maxTextureSize_ = 256;
    GLuint checkerTexture_ = 0;
    bool glReady_ = false;
};

} // namespace rayfleet
