/*
 * Gives the renderer one table of framebuffer entry points, whichever extension the driver offers.
 * Init takes the driver's pointers, tries the ARB family first and falls back to the EXT one, and
 * the wrapper methods then call through the table. Families are not mixed, because a new attempt
 * first clears the family's entries. Most wrappers call without a null check, so callers must ask
 * for framebuffer support beforehand.
 */
#include "framebuffer_functions.h"

#include "plugin_context.h"

#include <vorta/Logging.h>

namespace vistagl {
namespace {

// Entry points of different signatures share one array as GlProc. That is valid only because As
// casts back to a matching signature before a call; the EXT functions take the same parameters as
// the core types used there.
template <typename T> GlProc AsProc(T function)
{
    return reinterpret_cast<GlProc>(function);
}

template <typename T> T As(GlProc proc)
{
    return reinterpret_cast<T>(proc);
}

// The entries that a family needs resolved to count; 0, 2, 3, 5, 7, 9 and 14 are then copied
// as the required ones.
const int kChecked[] = {0, 2, 3, 5, 7, 9, 14, 15, 16, 17};
const int kRequired[] = {0, 2, 3, 5, 7, 9, 14};
// Copied whether resolved or not, so these may be null in the table. Entries 15, 16 and 17 appear
// here and in kChecked: a family needs them to be accepted, yet they are copied even when it is
// refused.
const int kOptional[] = {1, 4, 6, 8, 10, 11, 12, 13, 15, 16, 17};

} // namespace

FramebufferFunctions::FramebufferFunctions()
{
    for (GlProc& entry : entries_) {
        entry = nullptr;
    }
}

// Reads GLEW's flags and function pointers as they are at this moment, so GLEW must have been
// initialised first. The Init that takes a source does not depend on the driver and can be given
// any other table.
FramebufferSource FramebufferFunctions::DriverSource()
{
    FramebufferSource source;
    source.arb.advertised = GLEW_ARB_framebuffer_object;
    // Blitting is part of the ARB extension itself, while the EXT family has a separate extension
    // for it.
    source.arb.blitAdvertised = true;
    // The positions must agree with the entry constants and the index lists above: 0 is the bind
    // function, 2 the status check, 17 the blit.
    GlProc* a = source.arb.entries;
    a[0] = AsProc(glBindFramebuffer);
    a[1] = AsProc(glBindRenderbuffer);
    a[2] = AsProc(glCheckFramebufferStatus);
    a[3] = AsProc(glDeleteFramebuffers);
    a[4] = AsProc(glDeleteRenderbuffers);
    a[5] = AsProc(glFramebufferRenderbuffer);
    a[6] = AsProc(glFramebufferTexture1D);
    a[7] = AsProc(glFramebufferTexture2D);
    a[8] = AsProc(glFramebufferTexture3D);
    a[9] = AsProc(glGenFramebuffers);
    a[10] = AsProc(glGenRenderbuffers);
    a[11] = AsProc(glGenerateMipmap);
    a[12] = AsProc(glGetFramebufferAttachmentParameteriv);
    a[13] = AsProc(glGetRenderbufferParameteriv);
    a[14] = AsProc(glIsFramebuffer);
    a[15] = AsProc(glIsRenderbuffer);
    a[16] = AsProc(glRenderbufferStorage);
    a[17] = AsProc(glBlitFramebuffer);

    source.ext.advertised = GLEW_EXT_framebuffer_object;
    source.ext.blitAdvertised = GLEW_EXT_framebuffer_blit;
    GlProc* e = source.ext.entries;
    e[0] = AsProc(glBindFramebufferEXT);
    e[1] = AsProc(glBindRenderbufferEXT);
    e[2] = AsProc(glCheckFramebufferStatusEXT);
    e[3] = AsProc(glDeleteFramebuffersEXT);
    e[4] = AsProc(glDeleteRenderbuffersEXT);
    e[5] = AsProc(glFramebufferRenderbufferEXT);
    e[6] = AsProc(glFramebufferTexture1DEXT);
    e[7] = AsProc(glFramebufferTexture2DEXT);
    e[8] = AsProc(glFramebufferTexture3DEXT);
    e[9] = AsProc(glGenFramebuffersEXT);
    e[10] = AsProc(glGenRenderbuffersEXT);
    e[11] = AsProc(glGenerateMipmapEXT);
    e[12] = AsProc(glGetFramebufferAttachmentParameterivEXT);
    e[13] = AsProc(glGetRenderbufferParameterivEXT);
    e[14] = AsProc(glIsFramebufferEXT);
    e[15] = AsProc(glIsRenderbufferEXT);
    e[16] = AsProc(glRenderbufferStorageEXT);
    e[17] = AsProc(glBlitFramebufferEXT);

    // A function of basic OpenGL, exported by the GL library itself, hence the plain address.
    source.copyTexImage2D = AsProc(&glCopyTexImage2D);
    source.depthTextures = GLEW_ARB_depth_texture;
    source.cubeMaps = GLEW_ARB_texture_cube_map || GLEW_EXT_texture_cube_map;
    return source;
}

void FramebufferFunctions::Init()
{
    Init(DriverSource());
}

// Stops before COPY_TEX_IMAGE_2D, which belongs to no family. A copy function set by the first
// attempt therefore survives when the second family is not advertised.
void FramebufferFunctions::ClearFamilyEntries()
{
    for (int i = 0; i < COPY_TEX_IMAGE_2D; ++i) {
        entries_[i] = nullptr;
    }
}

// Returns true only if the family is advertised and all checked entries are resolved. One missing
// entry, for example 16, keeps all the required ones null, the bind function included, although
// the optional ones are still copied.
bool FramebufferFunctions::TryFamily(const FramebufferFamily& family, bool extFamily, GlProc copyTexImage2D)
{
    ClearFamilyEntries();
    if (!family.advertised) {
        return false;
    }
    bool resolved = true;
    for (int entry : kChecked) {
        resolved = resolved && family.entries[entry] != nullptr;
    }
    if (resolved) {
        for (int entry : kRequired) {
            entries_[entry] = family.entries[entry];
        }
    }
    for (int entry : kOptional) {
        entries_[entry] = family.entries[entry];
    }
    // The EXT blit needs its own extension even when the loader resolved it.
    if (extFamily && !family.blitAdvertised) {
        entries_[BLIT_FRAMEBUFFER] = nullptr;
    }
    entries_[COPY_TEX_IMAGE_2D] = copyTexImage2D;
    return resolved;
}

void FramebufferFunctions::Init(const FramebufferSource& source)
{
    // Kept apart from the table so that IsArbBased and IsExtBased can tell later which family won.
    arbBind_ = source.arb.entries[BIND_FRAMEBUFFER];
    extBind_ = source.ext.entries[BIND_FRAMEBUFFER];
    depthTextures_ = source.depthTextures;
    cubeMaps_ = source.cubeMaps;
    // The second attempt overwrites what a refused ARB family left behind. If it fails too, the
    // bind entry stays null.
    if (!TryFamily(source.arb, false, source.copyTexImage2D)) {
        TryFamily(source.ext, true, source.copyTexImage2D);
    }
}

// Compares addresses, so this and IsExtBased can both be true if a driver gives one address for
// both bind functions. A null entry counts as neither.
bool FramebufferFunctions::IsArbBased() const
{
    return entries_[BIND_FRAMEBUFFER] && entries_[BIND_FRAMEBUFFER] == arbBind_;
}

bool FramebufferFunctions::IsExtBased() const
{
    return entries_[BIND_FRAMEBUFFER] && entries_[BIND_FRAMEBUFFER] == extBind_;
}

const char* FramebufferFunctions::StatusMessage(GLenum status)
{
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE:
        return "";
    case GL_FRAMEBUFFER_UNDEFINED:
        return "FBO undefined";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "FBO incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "FBO incomplete missing attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
        return "FBO incomplete draw buffer";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
        return "FBO incomplete read buffer";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "FBO unsupported";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "FBO incomplete multisample";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS:
        return "FBO incomplete layer targets";
    default:
        return "FBO undefined status";
    }
}

// Examines the framebuffer bound at the moment, so the caller binds and attaches first, as
// FloorLightingTarget::Build does. A missing status function is logged and treated as incomplete.
bool FramebufferFunctions::CheckFramebufferComplete() const
{
    if (!entries_[CHECK_FRAMEBUFFER_STATUS]) {
        AppLogger()->Error(QString::fromLatin1(StatusMessage(GL_FRAMEBUFFER_UNDEFINED)));
        return false;
    }
    const GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        return true;
    }
    AppLogger()->Error(QString::fromLatin1(StatusMessage(status)));
    return false;
}

// Calls without checking the entry, like the other wrappers up to GenFramebuffers; with a null
// entry the call would crash.
void FramebufferFunctions::BindFramebuffer(GLenum target, GLuint framebuffer) const
{
    As<PFNGLBINDFRAMEBUFFERPROC>(entries_[BIND_FRAMEBUFFER])(target, framebuffer);
}

GLenum FramebufferFunctions::CheckFramebufferStatus(GLenum target) const
{
    return As<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(entries_[CHECK_FRAMEBUFFER_STATUS])(target);
}

void FramebufferFunctions::DeleteFramebuffers(GLsizei count, const GLuint* names) const
{
    As<PFNGLDELETEFRAMEBUFFERSPROC>(entries_[DELETE_FRAMEBUFFERS])(count, names);
}

void FramebufferFunctions::FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget,
                                                GLuint texture, GLint level) const
{
    As<PFNGLFRAMEBUFFERTEXTURE2DPROC>(entries_[FRAMEBUFFER_TEXTURE_2D])(target, attachment, textureTarget,
                                                                        texture, level);
}

void FramebufferFunctions::GenFramebuffers(GLsizei count, GLuint* names) const
{
    As<PFNGLGENFRAMEBUFFERSPROC>(entries_[GEN_FRAMEBUFFERS])(count, names);
}

// An optional entry: without it the call does nothing and the texture gets no new mipmaps.
void FramebufferFunctions::GenerateMipmap(GLenum target) const
{
    if (entries_[GENERATE_MIPMAP]) {
        As<PFNGLGENERATEMIPMAPPROC>(entries_[GENERATE_MIPMAP])(target);
    }
}

GLboolean FramebufferFunctions::IsFramebuffer(GLuint name) const
{
    return entries_[IS_FRAMEBUFFER] ? As<PFNGLISFRAMEBUFFERPROC>(entries_[IS_FRAMEBUFFER])(name) : GL_FALSE;
}

// Callers share this one table, so an Init through the returned reference changes the entry points
// for all of them.
FramebufferFunctions& Framebuffers()
{
    // Cleared when the library is loaded, filled by the hardware check.
    static FramebufferFunctions table;
    return table;
}

// Lets a pass put back whatever was bound before it, which need not be the window's own
// framebuffer. Without framebuffer support the answer is 0, the window's, and GL is not asked for
// a binding it may not know.
GLuint CurrentFramebuffer()
{
    if (!Framebuffers().HasFramebuffers()) {
        return 0;
    }
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return GLuint(bound);
}

} // namespace vistagl
