// One table of framebuffer-object entry points for the whole plug-in, filled from the ARB
// (core) family when the driver offers it and from the EXT family otherwise, with the
// capability predicates that decide which off-screen passes can run.
#pragma once

#include <GL/glew.h>

namespace vistagl {

using GlProc = void (*)();

// What the extension loader resolved for one family, entries 0..17 in table order.
struct FramebufferFamily
{
    bool advertised = false;     // GL_ARB_framebuffer_object / GL_EXT_framebuffer_object
    bool blitAdvertised = false; // GL_EXT_framebuffer_blit (read for the EXT family only)
    GlProc entries[18] = {};
};

// Everything Init reads from the driver; tests hand in their own.
struct FramebufferSource
{
    FramebufferFamily arb;
    FramebufferFamily ext;
    GlProc copyTexImage2D = nullptr;
    bool depthTextures = false; // GL_ARB_depth_texture
    bool cubeMaps = false;      // GL_ARB_texture_cube_map or GL_EXT_texture_cube_map
};

class FramebufferFunctions
{
public:
    enum Entry
    {
        BIND_FRAMEBUFFER = 0,
        BIND_RENDERBUFFER = 1,
        CHECK_FRAMEBUFFER_STATUS = 2,
        DELETE_FRAMEBUFFERS = 3,
        DELETE_RENDERBUFFERS = 4,
        FRAMEBUFFER_RENDERBUFFER = 5,
        FRAMEBUFFER_TEXTURE_1D = 6,
        FRAMEBUFFER_TEXTURE_2D = 7,
        FRAMEBUFFER_TEXTURE_3D = 8,
        GEN_FRAMEBUFFERS = 9,
        GEN_RENDERBUFFERS = 10,
        GENERATE_MIPMAP = 11,
        GET_FRAMEBUFFER_ATTACHMENT_PARAMETER = 12,
        GET_RENDERBUFFER_PARAMETER = 13,
        IS_FRAMEBUFFER = 14,
        IS_RENDERBUFFER = 15,
        RENDERBUFFER_STORAGE = 16,
        BLIT_FRAMEBUFFER = 17,
        COPY_TEX_IMAGE_2D = 18,
        ENTRY_COUNT = 19
    };

    // Entries 0..17 cleared; entry 18 null.
    FramebufferFunctions();

    // The driver's entry points and flags; needs a current context and an initialised GLEW.
    static FramebufferSource DriverSource();
    // Init(DriverSource()).
    void Init();
    void Init(const FramebufferSource& source);

    GlProc Get(int entry) const { return entry >= 0 && entry < ENTRY_COUNT ? entries_[entry] : nullptr; }

    bool CanRenderToTexture() const { return entries_[BIND_FRAMEBUFFER] && entries_[COPY_TEX_IMAGE_2D]; }
    bool HasFramebuffers() const { return entries_[BIND_FRAMEBUFFER] != nullptr; }
    bool IsArbBased() const;
    bool IsExtBased() const;
    bool HasDepthTextures() const { return depthTextures_; }
    bool HasCubeMaps() const { return cubeMaps_; }
    bool HasCopyTexImage() const { return entries_[COPY_TEX_IMAGE_2D] != nullptr; }
    bool HasMipmapGeneration() const { return entries_[GENERATE_MIPMAP] != nullptr; }

    // The status of the bound GL_FRAMEBUFFER; anything but complete is logged as an error.
    bool CheckFramebufferComplete() const;
    // The log text of a framebuffer status; empty for a complete one.
    static const char* StatusMessage(GLenum status);

    // Calls through the table; callers test the predicates first.
    void BindFramebuffer(GLenum target, GLuint framebuffer) const;
    GLenum CheckFramebufferStatus(GLenum target) const;
    void DeleteFramebuffers(GLsizei count, const GLuint* names) const;
    void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                              GLint level) const;
    void GenFramebuffers(GLsizei count, GLuint* names) const;
    void GenerateMipmap(GLenum target) const;
    GLboolean IsFramebuffer(GLuint name) const;

private:
    bool TryFamily(const FramebufferFamily& family, bool extFamily, GlProc copyTexImage2D);
    void ClearFamilyEntries();

    GlProc entries_[ENTRY_COUNT];
    GlProc arbBind_ = nullptr;
    GlProc extBind_ = nullptr;
    bool depthTextures_ = false;
    bool cubeMaps_ = false;
};

// The plug-in-wide table.
FramebufferFunctions& Framebuffers();

// The framebuffer bound for drawing now; off-screen passes bind it back when they end, so the
// frame can itself be drawn into an off-screen framebuffer.
GLuint CurrentFramebuffer();

} // namespace vistagl
