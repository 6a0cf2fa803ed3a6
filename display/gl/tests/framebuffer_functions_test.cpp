// Which framebuffer family fills the table, and what the predicates then say.
#include "framebuffer_functions.h"

#include <gtest/gtest.h>

using vistagl::FramebufferFamily;
using vistagl::FramebufferFunctions;
using vistagl::FramebufferSource;
using vistagl::GlProc;

namespace {

// Distinct fake entry points: never called, only compared.
void ArbEntry() {}
void ExtEntry() {}
void CopyTexImage() {}

// Builds a family whose entries all hold the same function, so a pointer in the table tells which
// family it came from. Tests then null a single entry to describe a driver that lacks it.
FramebufferFamily Family(GlProc proc, bool advertised, bool blitAdvertised = true)
{
    FramebufferFamily family;
    family.advertised = advertised;
    family.blitAdvertised = blitAdvertised;
    for (GlProc& entry : family.entries) {
        entry = proc;
    }
    return family;
}

// Before Init the table holds only null entries and the predicates answer false, so asking it
// early is defined.
TEST(FramebufferFunctionsTest, AFreshTableIsEmpty)
{
    const FramebufferFunctions table;
    for (int i = 0; i < FramebufferFunctions::ENTRY_COUNT; ++i) {
        EXPECT_EQ(table.Get(i), nullptr) << i;
    }
    EXPECT_FALSE(table.HasFramebuffers());
    EXPECT_FALSE(table.CanRenderToTexture());
    EXPECT_FALSE(table.IsArbBased());
    EXPECT_FALSE(table.IsExtBased());
}

// Fills a new table from each described driver and compares the predicates with the row. ARB is
// tried first, and EXT only when ARB does not count.
TEST(FramebufferFunctionsTest, TheFamilyIsChosenByWhatTheDriverOffers)
{
    struct Case
    {
        const char* name;
        FramebufferSource source;
        // Expected results: blit is whether the table holds a blit entry, and copy whether it
        // holds the texture copy entry.
        bool framebuffers, arb, ext, blit, copy;
    };
    std::vector<Case> cases;
    {
        FramebufferSource s;
        s.arb = Family(&ArbEntry, true);
        s.ext = Family(&ExtEntry, true);
        s.copyTexImage2D = &CopyTexImage;
        cases.push_back({"both families: ARB wins", s, true, true, false, true, true});
    }
    {
        FramebufferSource s;
        s.arb = Family(&ArbEntry, true);
        // Blit is a required entry for ARB, so this single null turns the whole family down
        // although it is advertised.
        s.arb.entries[FramebufferFunctions::BLIT_FRAMEBUFFER] = nullptr;
        s.ext = Family(&ExtEntry, true);
        s.copyTexImage2D = &CopyTexImage;
        cases.push_back({"ARB without blit: EXT is tried", s, true, false, true, true, true});
    }
    {
        FramebufferSource s;
        // The blit pointer is present in the source but its extension is not advertised, so the
        // table must leave that entry null and still accept the family.
        s.ext = Family(&ExtEntry, true, false);
        s.copyTexImage2D = &CopyTexImage;
        cases.push_back({"EXT without the blit extension still counts", s, true, false, true, false, true});
    }
    {
        FramebufferSource s;
        s.ext = Family(&ExtEntry, true);
        // The family is turned down, yet the row expects a blit entry: what was copied from EXT
        // stays in the table. A non-null entry therefore does not prove that framebuffers are
        // usable; HasFramebuffers does.
        s.ext.entries[FramebufferFunctions::IS_RENDERBUFFER] = nullptr;
        s.copyTexImage2D = &CopyTexImage;
        cases.push_back({"EXT missing a checked entry", s, false, false, false, true, true});
    }
    {
        FramebufferSource s;
        // The pointers are all there, but without the advertised flag none is taken. The copy
        // entry stays out too, although the source offers it.
        s.arb = Family(&ArbEntry, false);
        s.ext = Family(&ExtEntry, false);
        s.copyTexImage2D = &CopyTexImage;
        cases.push_back({"no framebuffer extension at all", s, false, false, false, false, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FramebufferFunctions table;
        table.Init(c.source);
        EXPECT_EQ(table.HasFramebuffers(), c.framebuffers);
        EXPECT_EQ(table.IsArbBased(), c.arb);
        EXPECT_EQ(table.IsExtBased(), c.ext);
        EXPECT_EQ(table.Get(FramebufferFunctions::BLIT_FRAMEBUFFER) != nullptr, c.blit);
        EXPECT_EQ(table.HasCopyTexImage(), c.copy);
        // Rendering to a texture needs both parts: the row with the incomplete EXT family has the
        // copy entry and still answers false.
        EXPECT_EQ(table.CanRenderToTexture(), c.framebuffers && c.copy);
    }
}

// Differs from the incomplete EXT row above: ARB is the family turned down here, and moving on to
// EXT, which this source does not fill, wipes the entries ARB had left.
TEST(FramebufferFunctionsTest, AnArbFamilyThatDoesNotCountLeavesOnlyTheCopyEntryWithoutExt)
{
    FramebufferSource s;
    s.arb = Family(&ArbEntry, true);
    s.arb.entries[FramebufferFunctions::GEN_FRAMEBUFFERS] = nullptr;
    s.copyTexImage2D = &CopyTexImage;
    FramebufferFunctions table;
    table.Init(s);
    EXPECT_FALSE(table.HasFramebuffers());
    // Trying the EXT family clears what the ARB family copied; the copy entry stays.
    EXPECT_EQ(table.Get(FramebufferFunctions::BIND_FRAMEBUFFER), nullptr);
    EXPECT_EQ(table.Get(FramebufferFunctions::GENERATE_MIPMAP), nullptr);
    EXPECT_FALSE(table.HasMipmapGeneration());
    EXPECT_TRUE(table.HasCopyTexImage());
    EXPECT_FALSE(table.CanRenderToTexture());
}

// Neither framebuffer family is filled in, so the texture flags are shown to work without one.
// Setting one flag must not turn on the other.
TEST(FramebufferFunctionsTest, TextureFeaturesFollowTheirExtensions)
{
    FramebufferSource s;
    s.depthTextures = true;
    FramebufferFunctions table;
    table.Init(s);
    EXPECT_TRUE(table.HasDepthTextures());
    EXPECT_FALSE(table.HasCubeMaps());
}

// Pairs each status with its text: complete gives an empty text rather than null, and a value
// outside the known ones, such as 0x1234, gives the general message.
TEST(FramebufferFunctionsTest, EveryIncompleteStatusHasItsMessage)
{
    struct Case
    {
        GLenum status;
        const char* message;
    } cases[] = {
        {GL_FRAMEBUFFER_COMPLETE, ""},
        {GL_FRAMEBUFFER_UNDEFINED, "FBO undefined"},
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "FBO incomplete attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT, "FBO incomplete missing attachment"},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "FBO incomplete draw buffer"},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "FBO incomplete read buffer"},
        {GL_FRAMEBUFFER_UNSUPPORTED, "FBO unsupported"},
        {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "FBO incomplete multisample"},
        {GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS, "FBO incomplete layer targets"},
        {0x1234, "FBO undefined status"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FramebufferFunctions::StatusMessage(c.status), c.message) << c.status;
    }
}

} // namespace
