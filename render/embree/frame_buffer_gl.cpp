/*
 * Schedules the resolution stages by counting BeginPass() calls and shows the current stage
 * through OpenGL. InitGL() reads the card's limits, which Resize() and CreateFrameTexture() then
 * obey; Draw() uploads the bytes gathered so far and stretches them over the view. The texture has
 * the full size, or a power of two near it, while a stage may fill only its lower left part, so
 * both sizes are needed to place the picture.
 */
#include "frame_buffer_gl.h"

#include <vorta/Logging.h>

#include <algorithm>
#include <atomic>

namespace rayfleet {

namespace {
// Shared by all instances, so the card's details are logged once per process and not once per
// view.
std::atomic<bool> g_informed{false};

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

void UnitQuad(float s, float t)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(s, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(s, t);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, t);
    glVertex2f(0.0f, 1.0f);
    glEnd();
}
} // namespace

FrameBufferGL::FrameBufferGL(ISettings* settings) : FrameBuffer(settings, true) {}

// Deletes no textures: ReleaseGL() has to run earlier, while the context is still current.
FrameBufferGL::~FrameBufferGL() = default;

// Call 0 renders a quarter of each side, call 10 a half, and calls from 20 on the full size: a
// width of 803 gives 200, 401 and 803. The calls between start nothing and leave render size and
// pass count alone, so the last stage stays drawable. A caller must therefore keep calling after a
// false result to reach the next stage.
bool FrameBufferGL::PrepareNextPass()
{
    const int c = prepareCount_;
    if (c == 0) {
        renderWidth_ = width_ / 4;
        renderHeight_ = height_ / 4;
        return true;
    }
    if (c < 10)
        return false;
    if (c == 10) {
        renderWidth_ = width_ / 2;
        renderHeight_ = height_ / 2;
        // BeginPass() raises this to 1, which makes AddSample() clear its sums. They were packed
        // with the former stage's row length and would otherwise mix into other pixels.
        passCount_ = 0;
        return true;
    }
    if (c < 20)
        return false;
    if (c == 20) {
        renderWidth_ = width_;
        renderHeight_ = height_;
        passCount_ = 0;
    }
    return true;
}

void FrameBufferGL::InitGL(ILogger* logger)
{
    // Takes out an error recorded earlier, so that it is not reported below as one of this
    // method's own.
    glGetError();
    npotSupported_ = GLEW_ARB_texture_non_power_of_two != 0;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize > 0 ? maxSize : 256;
    if (!npotSupported_) {
        // Without free texture sizes the limit itself becomes a power of two, for example 5000
        // becomes 4096, so that CreateFrameTexture() can halve down to it exactly.
        int p = 1;
        while (p * 2 <= maxTextureSize_)
            p *= 2;
        maxTextureSize_ = p;
    }
    static const GLubyte checker[16] = {255,  255,  255,  255, 0xCC, 0xCC, 0xCC, 255,
                                        0xCC, 0xCC, 0xCC, 255, 255,  255,  255,  255};
    glGenTextures(1, &checkerTexture_);
    glBindTexture(GL_TEXTURE_2D, checkerTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker);
    glBindTexture(GL_TEXTURE_2D, 0);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && logger)
        logger->Warning(QStringLiteral("FrameBufferGL::InitGL(): glGetError() returned %1").arg(error));
    // The logger is tested first, so a call without one does not use up the single report.
    if (logger && !g_informed.exchange(true)) {
        logger->Info(QStringLiteral("Raytracer 2 preview information:"));
        logger->Info(
            QStringLiteral(" - Non-power of 2 textures are %1 here")
                .arg(npotSupported_ ? QStringLiteral("supported") : QStringLiteral("not supported")));
        logger->Info(QStringLiteral(" - Max texture size is: %1").arg(maxTextureSize_));
    }
    glReady_ = true;
    // A size given before the context existed still needs its texture.
    if (width_ > 0 && height_ > 0 && !frameTexture_)
        CreateFrameTexture();
}

void FrameBufferGL::ReleaseGL()
{
    if (frameTexture_)
        glDeleteTextures(1, &frameTexture_);
    if (checkerTexture_)
        glDeleteTextures(1, &checkerTexture_);
    // With the names at zero Draw() falls back to plain white, and a later InitGL() creates both
    // textures again.
    frameTexture_ = checkerTexture_ = 0;
    glReady_ = false;
}

bool FrameBufferGL::Resize(int w, int h)
{
    const int M = maxTextureSize_;
    if (w > M || h > M) {
        // The longer side is cut to the limit and the other follows in proportion: 8000 x 2000
        // with a limit of 4096 becomes 4096 x 1024. The divisor is the longer side, which exceeds
        // the limit here, and the 64-bit product cannot overflow as an int could.
        if (w <= h) {
            w = int(qint64(w) * M / h);
            h = M;
        } else {
            h = int(qint64(h) * M / w);
            w = M;
        }
    }
    if (!FrameBuffer::Resize(w, h))
        return false;
    if (glReady_)
        CreateFrameTexture();
    return true;
}

void FrameBufferGL::CreateFrameTexture()
{
    if (frameTexture_)
        glDeleteTextures(1, &frameTexture_);
    frameTexture_ = 0;
    int tw = width_, th = height_;
    if (!npotSupported_) {
        // Rounded up so that the picture fits: 800 x 600 gets a 1024 x 1024 texture.
        tw = PowerOfTwoAtLeast(tw);
        th = PowerOfTwoAtLeast(th);
        while (tw > maxTextureSize_)
            tw /= 2;
        while (th > maxTextureSize_)
            th /= 2;
    }
    glGenTextures(1, &frameTexture_);
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    textureWidth_ = tw;
    textureHeight_ = th;
}

void FrameBufferGL::Draw()
{
    if (!frameTexture_) {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    glBindTexture(GL_TEXTURE_2D, checkerTexture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The tile is two texels wide and repeats every 16 pixels, so its squares measure 8 pixels: a
    // viewport at the origin and 800 wide takes 50 repeats. No matrices are set here; the caller's
    // must map 0..1 to the view.
    UnitQuad(float(viewport[2] - viewport[0]) / 16.0f, float(viewport[3] - viewport[1]) / 16.0f);

    glClear(GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    const int rw = std::min(renderWidth_, textureWidth_);
    const int rh = std::min(renderHeight_, textureHeight_);
    if (rw > 0 && rh > 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows in memory are renderWidth_ pixels long even when the upload is clipped to a
        // narrower texture. It is set back to 0 afterwards because the value is context state that
        // would affect other uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, renderWidth_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rw, rh, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // Only the filled part of the texture is stretched over the view: 800 pixels in a 1024
        // texture end at 0.78125.
        UnitQuad(float(rw) / float(textureWidth_), float(rh) / float(textureHeight_));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace rayfleet
