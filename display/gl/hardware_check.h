// The check of the graphics hardware at start-up and its report in the application log.
#pragma once

#include "framebuffer_functions.h"

#include <QString>

class ILogger;

namespace vistagl {

// What the driver says about itself.
struct GlDriverInfo
{
    bool opengl21 = false;
    bool fragmentShader = false;  // GL_ARB_fragment_shader
    bool fragmentProgram = false; // GL_ARB_fragment_program
    bool vertexBufferObject = false;
    QString vendor;
    QString renderer;
};

struct HardwareCheckResult
{
    bool supported = false;
    bool intelGraphics = false;
};

// The requirements, the framebuffer table and its report, and the Intel test, on what the
// driver said (the part of the check that needs no context).
HardwareCheckResult JudgeHardware(const GlDriverInfo& driver, const FramebufferSource& framebuffers,
                                  FramebufferFunctions& table, ILogger* log);

// The whole check with a throw-away GL widget; fills the plug-in's framebuffer table.
HardwareCheckResult CheckHardware(ILogger* log);

} // namespace vistagl
