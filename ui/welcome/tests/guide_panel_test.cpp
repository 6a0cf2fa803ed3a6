// The quick start guide: reading quickstart.xml, stepping, leaving, and the centred picture.
#include "guide_panel.h"
#include "wizard_fixture.h"

#include <vortaui/Widgets.h>

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the full path of the written file. Opening with WriteOnly empties an existing file, so
// table rows can reuse one name, and the file is closed on return, before the caller reads it.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

TEST(ReadGuideStepsTest, EveryChildOfTheDocumentElementIsAStep)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        const char* content;
        // Each entry is the picture name and the text joined by a bar, so a missing attribute
        // leaves its side empty. Text that is not well-formed gives no steps at all, even when a
        // step precedes the error.
        QStringList expected;
    } cases[] = {
        {"shipped form",
         "<steps>\n <step img=\"a.png\" msg=\"First\"/>\n <step img=\"b.png\" msg=\"Second\"/>\n</steps>",
         {"a.png|First", "b.png|Second"}},
        {"capital attribute names",
         "<guide><page IMG=\"c.png\" Msg=\"Third\" note=\"x\"/></guide>",
         {"c.png|Third"}},
        {"missing attributes",
         "<steps><step msg=\"Only text\"/><step img=\"only.png\"/></steps>",
         {"|Only text", "only.png|"}},
        {"a comment is an empty step", "<steps><!-- soon --></steps>", {"|"}},
        {"not well-formed", "<steps><step img=\"a.png\"></steps>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList steps;
        for (const GuideStep& step : ReadGuideSteps(WriteFile(dir, "quickstart.xml", c.content))) {
            steps << step.img + '|' + step.msg;
            // Steps come back without pictures; the files they name do not exist in this folder.
            EXPECT_TRUE(step.image.isNull());
        }
        EXPECT_EQ(steps, c.expected);
    }
    // A missing file gives an empty list, just like one that cannot be parsed.
    EXPECT_TRUE(ReadGuideSteps(dir.filePath("missing.xml")).isEmpty());
}

// The log comes first because the wizard is given its address on construction; tests read from it
// how the panel left.
struct GuideFixture : ::testing::Test
{
    CallLog log;
    RecordingWizard wizard{&log};
};

TEST_F(GuideFixture, ShippedGuideStepsThroughItsEightPicturesAndLeavesWithDone)
{
    GuidePanel guide(&wizard);
    EXPECT_EQ(guide.windowTitle(), "Quick Start Guide");
    EXPECT_EQ(guide.objectName(), "Panel");
    EXPECT_EQ(guide.minimumSize(), QSize(800, 540));
    EXPECT_EQ(guide.Center()->objectName(), "centerPanel");
    EXPECT_EQ(guide.BackButton()->objectName(), "btnBack");
    EXPECT_EQ(guide.NextButton()->objectName(), "btnNext");
    EXPECT_EQ(guide.Hint()->objectName(), "hint");
    ASSERT_EQ(guide.Steps().size(), 8);

    const char* texts[] = {"Locate the shape you need in the 'Shapes' panel",
                           "Drag the shape into the scene",
                           "Drag your graphics onto the shape",
                           "Configure the shape using the right panel",
                           "Click the 'Render' button",
                           "Wait for the rendering to complete",
                           "Save the rendered image",
                           "That's all!"};
    // The constructor already shows step 0, so the first pass clicks nothing. Seven clicks then
    // reach step 7, the only one whose button reads "Done".
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        if (i > 0)
            guide.NextButton()->click();
        EXPECT_EQ(guide.Current(), i);
        EXPECT_EQ(guide.Hint()->text(), texts[i]);
        EXPECT_EQ(guide.NextButton()->text(), i == 7 ? "Done" : "Next");
        EXPECT_EQ(guide.Center()->image.size(), QSize(800, 463));
    }
    // Walking through the steps must not call the wizard; only leaving does.
    EXPECT_TRUE(log.calls.isEmpty());
    // Back from the last step shows the one before it.
    guide.BackButton()->click();
    EXPECT_EQ(guide.Hint()->text(), texts[6]);
    EXPECT_EQ(guide.NextButton()->text(), "Next");
    // From step 6 the first click returns to step 7 and the second one leaves, so a single "Back"
    // is logged.
    guide.NextButton()->click();
    guide.NextButton()->click();
    EXPECT_EQ(log.calls, QStringList({"Back"}));
}

TEST_F(GuideFixture, BackOnTheFirstStepLeavesTheGuide)
{
    GuidePanel guide(&wizard);
    guide.BackButton()->click();
    EXPECT_EQ(log.calls, QStringList({"Back"}));
    // Stepping back from step 0 takes the index to -1, one before the first step.
    EXPECT_EQ(guide.Current(), -1);
}

TEST_F(GuideFixture, StepStatesOfShortGuides)
{
    QTemporaryDir dir;
    const struct
    {
        const char* name;
        const char* content;
        const char* firstButton;
        // Clicks of Next until the guide leaves.
        int nextsToLeave;
    } cases[] = {
        {"one step", "<steps><step msg=\"Only\"/></steps>", "Done", 1},
        {"two steps", "<steps><step msg=\"A\"/><step msg=\"B\"/></steps>", "Next", 2},
        // Not shown yet at its construction, it waits on an empty page instead of leaving.
        {"no steps", "<steps/>", "Next", 1},
        {"missing file", nullptr, "Next", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all the rows, so calls from the previous guide are dropped first.
        log.calls.clear();
        // Null content stands for a file that is never written.
        const QString path =
            c.content ? WriteFile(dir, "quickstart.xml", c.content) : dir.filePath("missing.xml");
        GuidePanel guide(&wizard, path);
        EXPECT_TRUE(log.calls.isEmpty());
        EXPECT_EQ(guide.NextButton()->text(), c.firstButton);
        // Every click but the last must stay in the guide. With two steps, one click shows the
        // second and the next one leaves; with none, the first click already leaves.
        for (int i = 0; i < c.nextsToLeave - 1; ++i)
            guide.NextButton()->click();
        EXPECT_TRUE(log.calls.isEmpty());
        guide.NextButton()->click();
        EXPECT_EQ(log.calls, QStringList({"Back"}));
    }
}

TEST_F(GuideFixture, AStepWithoutPictureShowsItsTextAndAMissingPictureIsTriedAgain)
{
    QTemporaryDir dir;
    // The picture name is relative to the folder of the XML file: late.png is saved beside
    // steps.xml further down.
    const QString steps = WriteFile(
        dir, "steps.xml", "<steps><step img=\"late.png\" msg=\"Later\"/><step msg=\"No picture\"/></steps>");
    GuidePanel guide(&wizard, steps);
    EXPECT_EQ(guide.Hint()->text(), "Later");
    EXPECT_TRUE(guide.Center()->image.isNull());
    guide.NextButton()->click();
    EXPECT_EQ(guide.Hint()->text(), "No picture");
    EXPECT_TRUE(guide.Center()->image.isNull());

    // The picture appears only while the second step is shown. Going back tries the load again, so
    // an earlier failure is not remembered as final.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("late.png")));
    guide.BackButton()->click();
    EXPECT_EQ(guide.Hint()->text(), "Later");
    EXPECT_EQ(guide.Center()->image.size(), QSize(30, 20));
    // The loaded picture is also stored in the step, not just handed to the centre panel.
    EXPECT_EQ(guide.Steps()[0].image.size(), QSize(30, 20));
}

TEST(CenterPanelTest, PicturesAreCentredUnscaledAndClippedEqually)
{
    // Half the difference of the sizes, rounded towards zero. For 100 by 50 in 800 by 465 that is
    // 700 / 2 = 350 and 415 / 2 = 207. For a height of 500 it is -35 / 2 = -17, where rounding
    // down would give -18, and one pixel too many gives 0, not -1.
    const struct
    {
        QSize image;
        QSize frame;
        QPoint expected;
    } cases[] = {
        {{800, 463}, {800, 465}, {0, 1}},       {{100, 50}, {800, 465}, {350, 207}},
        {{1000, 500}, {800, 465}, {-100, -17}}, {{801, 466}, {800, 465}, {0, 0}},
        {{803, 468}, {800, 465}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.image.width()).arg(c.image.height()).toStdString());
        EXPECT_EQ(CenterPanel::ImagePosition(c.image, c.frame), c.expected);
    }

    CenterPanel panel;
    panel.resize(800, 465);
    // Gives the frame a known background, so pixels beside the picture can be told from unpainted
    // magenta.
    panel.setStyleSheet("QFrame { background: #f9f9f9; }");
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    panel.image = picture;
    QImage shot(panel.size(), QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    panel.render(&shot);
    // The picture covers columns 350 to 449 and rows 207 to 256; the background samples lie just
    // outside two opposite corners.
    EXPECT_EQ(shot.pixelColor(350, 207), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(449, 256), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(349, 207), QColor(0xf9, 0xf9, 0xf9));
    EXPECT_EQ(shot.pixelColor(450, 257), QColor(0xf9, 0xf9, 0xf9));
}

} // namespace
