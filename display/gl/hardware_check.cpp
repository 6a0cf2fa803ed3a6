/*
 * Opens a temporary GL widget, asks its driver what it can do and turns the answers into a verdict
 * and a log report. CheckHardware gets the context, starts GLEW and gathers the flags;
 * JudgeHardware then tests the requirements, fills the framebuffer table and reports it. The order
 * matters: the context has to be current before glewInit, and glewInit has to succeed before the
 * GLEW flags or the framebuffer entry points are read.
 */
#include "hardware_check.h"

#include <GL/glew.h>

#include <vorta/Logging.h>

#include <QGLWidget>
#include <memory>

namespace vistagl {
namespace {

// glGetString returns null on an error; the empty string keeps the log lines and the vendor test
// working.
QString GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}

// A missing feature only raises the log level to a warning; it doesn't change the verdict.
void Feature(ILogger* log, const char* name, bool present, const QString& presentText)
{
    const QString line =
        QStringLiteral(" - %1: %2")
            .arg(QLatin1String(name), 0, QLatin1Char(' '))
            .arg(present ? presentText : QStringLiteral("NOT SUPPORTED"), 0, QLatin1Char(' '));
    if (present) {
        log->Info(line);
    } else {
        log->Warning(line);
    }
}

} // namespace

// The first requirement that fails ends the check with both result flags false and the table
// untouched. Framebuffer features are reported but not required, so a driver without them still
// counts as supported.
HardwareCheckResult JudgeHardware(const GlDriverInfo& driver, const FramebufferSource& framebuffers,
                                  FramebufferFunctions& table, ILogger* log)
{
    HardwareCheckResult result;
    if (!driver.opengl21) {
        log->Warning(QStringLiteral("OpenGL 2.1 is not supported here"));
        return result;
    }
    if (!driver.fragmentShader || !driver.fragmentProgram) {
        log->Warning(QStringLiteral("GLSL is not supported here"));
        return result;
    }
    if (!driver.vertexBufferObject) {
        log->Warning(QStringLiteral("Vertex Buffer object is not supported here"));
        return result;
    }
    table.Init(framebuffers);
    // With no framebuffers the text picked here is not printed, because Feature writes NOT
    // SUPPORTED instead.
    Feature(log, "Frame buffer", table.HasFramebuffers(),
            table.IsArbBased() ? QStringLiteral("ARB-based") : QStringLiteral("EXT-based"));
    Feature(log, "glCopyTexImage2D", table.HasCopyTexImage(), QStringLiteral("SUPPORTED"));
    Feature(log, "Depth textures", table.HasDepthTextures(), QStringLiteral("SUPPORTED"));
    Feature(log, "Cube map textures", table.HasCubeMaps(), QStringLiteral("SUPPORTED"));
    Feature(log, "Mipmap generation", table.HasMipmapGeneration(), QStringLiteral("SUPPORTED"));
    result.supported = true;
    // Joining both strings lets one search find the name in either, in upper or lower case.
    const QString chip = driver.vendor + QLatin1Char(' ') + driver.renderer;
    if (chip.contains(QLatin1String("Intel"), Qt::CaseInsensitive)) {
        result.intelGraphics = true;
        log->Info(QStringLiteral("Intel graphics found, Simple GL driver will be used by default."));
    }
    return result;
}

HardwareCheckResult CheckHardware(ILogger* log)
{
    log->Info(QStringLiteral("Advanced OpenGL check hardware support:"));
    std::unique_ptr<QGLWidget> probe(new QGLWidget(nullptr, nullptr, Qt::WindowFlags()));
    if (!probe->isValid()) {
        log->Error(QStringLiteral("Failed to create valid QGLWidget"));
        return HardwareCheckResult();
    }
    log->Info(QStringLiteral("Setting OpenGL context..."));
    probe->makeCurrent();
    log->Info(QStringLiteral("Getting OpenGL info..."));
    log->Info(QStringLiteral("OpenGL version: ") + GlString(GL_VERSION));
    log->Info(QStringLiteral("OpenGL vendor: ") + GlString(GL_VENDOR));
    log->Info(QStringLiteral("OpenGL renderer: ") + GlString(GL_RENDERER));
    log->Info(QStringLiteral("GLSL version: ") + GlString(GL_SHADING_LANGUAGE_VERSION));
    log->Info(QStringLiteral("OpenGL extensions:"));
    log->Info(GlString(GL_EXTENSIONS));

    // The glGetString calls above need only a current context, but the GLEW flags below hold
    // nothing useful until this succeeds.
    const GLenum status = glewInit();
    if (status != GLEW_OK) {
        log->Error(QStringLiteral("glewInit failed:"));
        log->Error(QString::fromLatin1(reinterpret_cast<const char*>(glewGetErrorString(status))));
        probe->doneCurrent();
        return HardwareCheckResult();
    }
    GlDriverInfo driver;
    driver.opengl21 = GLEW_VERSION_2_1;
    driver.fragmentShader = GLEW_ARB_fragment_shader;
    driver.fragmentProgram = GLEW_ARB_fragment_program;
    driver.vertexBufferObject = GLEW_ARB_vertex_buffer_object;
    driver.vendor = GlString(GL_VENDOR);
    driver.renderer = GlString(GL_RENDERER);
    const HardwareCheckResult result =
        JudgeHardware(driver, FramebufferFunctions::DriverSource(), Framebuffers(), log);
    probe->doneCurrent();
    return result;
}

} // namespace vistagl
