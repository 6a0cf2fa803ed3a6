// The judgement of the hardware check on what a driver reports.
#include "hardware_check.h"

#include <vortatest/capturing_logger.h>

#include <gtest/gtest.h>

using namespace vistagl;

namespace {

// Hands JudgeHardware made-up driver reports and checks its result, its log lines and the function
// table it fills, so no GL context is needed. GoodDriver and FullSource describe a machine that
// passes without a warning, and the tests spoil that picture field by field or start from a nearly
// empty source. Entry does nothing: its address serves as a non-null entry point. The log checks
// compare whole lists, so an extra line or a changed order fails as well as a missing one.
void Entry() {}

GlDriverInfo GoodDriver()
{
    GlDriverInfo driver;
    driver.opengl21 = driver.fragmentShader = driver.fragmentProgram = driver.vertexBufferObject = true;
    driver.vendor = QStringLiteral("Mesa/X.org");
    driver.renderer = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    return driver;
}

FramebufferSource FullSource()
{
    FramebufferSource source;
    source.arb.advertised = true;
    source.arb.blitAdvertised = true;
    // The loop takes the entries by reference, so the assignments land in the array itself; a copy
    // would leave them unset.
    for (GlProc& entry : source.arb.entries) {
        entry = &Entry;
    }
    source.copyTexImage2D = &Entry;
    source.depthTextures = source.cubeMaps = true;
    return source;
}

TEST(HardwareCheckTest, MissingRequirementsStopTheCheckWithAWarning)
{
    // Each row switches off one capability. The fragment shader and the fragment program are
    // separate flags that lead to the same GLSL warning, so either one missing is enough to stop.
    struct Case
    {
        bool gl21, shader, program, vbo;
        const char* warning;
    } cases[] = {{false, true, true, true, "OpenGL 2.1 is not supported here"},
                 {true, true, false, true, "GLSL is not supported here"},
                 {true, false, true, true, "GLSL is not supported here"},
                 {true, true, true, false, "Vertex Buffer object is not supported here"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        GlDriverInfo driver = GoodDriver();
        driver.opengl21 = c.gl21;
        driver.fragmentShader = c.shader;
        driver.fragmentProgram = c.program;
        driver.vertexBufferObject = c.vbo;
        CapturingLogger log;
        FramebufferFunctions table;
        const HardwareCheckResult result = JudgeHardware(driver, FullSource(), table, &log);
        EXPECT_FALSE(result.supported);
        EXPECT_EQ(log.Warnings(), QStringList{QLatin1String(c.warning)});
        // The framebuffer report is not reached.
        EXPECT_FALSE(log.Contains(QStringLiteral("Frame buffer")));
        // The source offered a full set of entry points, so an empty table shows that they were
        // not loaded after the failed requirement.
        EXPECT_FALSE(table.HasFramebuffers());
    }
}

TEST(HardwareCheckTest, IntelInTheVendorOrRendererInAnyCaseIsFound)
{
    // The first row has the name in the vendor alone, the second in the renderer alone and in
    // capitals, the third in lower case.
    struct Case
    {
        const char* vendor;
        const char* renderer;
        bool intel;
    } cases[] = {{"Intel Open Source Technology Center", "Mesa DRI", true},
                 {"Mesa", "Mesa DRI INTEL(R) HD Graphics 620", true},
                 {"X", "intel gma", true},
                 {"Mesa/X.org", "llvmpipe", false},
                 {"NVIDIA Corporation", "GeForce", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        GlDriverInfo driver = GoodDriver();
        driver.vendor = QLatin1String(c.vendor);
        driver.renderer = QLatin1String(c.renderer);
        CapturingLogger log;
        FramebufferFunctions table;
        const HardwareCheckResult result = JudgeHardware(driver, FullSource(), table, &log);
        EXPECT_TRUE(result.supported);
        EXPECT_EQ(result.intelGraphics, c.intel);
        // Compared with the flag in both directions: the line must appear for Intel and must be
        // absent otherwise.
        EXPECT_EQ(
            log.Contains(QStringLiteral("Intel graphics found, Simple GL driver will be used by default.")),
            c.intel);
    }
}

TEST(HardwareCheckTest, OptionalFeaturesAreReportedAndMissingOnesWarned)
{
    CapturingLogger log;
    FramebufferFunctions table;
    // Everything but the copy entry point keeps its default. The expected list still has
    // glCopyTexImage2D as not supported, so that entry point alone does not earn the feature.
    FramebufferSource source;
    source.copyTexImage2D = &Entry;
    const HardwareCheckResult result = JudgeHardware(GoodDriver(), source, table, &log);
    // No framebuffer objects: the check still passes.
    EXPECT_TRUE(result.supported);
    EXPECT_EQ(log.Warnings(), (QStringList{QStringLiteral(" - Frame buffer: NOT SUPPORTED"),
                                           QStringLiteral(" - glCopyTexImage2D: NOT SUPPORTED"),
                                           QStringLiteral(" - Depth textures: NOT SUPPORTED"),
                                           QStringLiteral(" - Cube map textures: NOT SUPPORTED"),
                                           QStringLiteral(" - Mipmap generation: NOT SUPPORTED")}));

    // A second logger and table keep the first run's warnings out of this one. The same five
    // features now come as infos, in the same order.
    CapturingLogger full;
    FramebufferFunctions fullTable;
    JudgeHardware(GoodDriver(), FullSource(), fullTable, &full);
    EXPECT_TRUE(full.Warnings().isEmpty());
    EXPECT_EQ(full.Infos(), (QStringList{QStringLiteral(" - Frame buffer: ARB-based"),
                                         QStringLiteral(" - glCopyTexImage2D: SUPPORTED"),
                                         QStringLiteral(" - Depth textures: SUPPORTED"),
                                         QStringLiteral(" - Cube map textures: SUPPORTED"),
                                         QStringLiteral(" - Mipmap generation: SUPPORTED")}));
}

} // namespace
