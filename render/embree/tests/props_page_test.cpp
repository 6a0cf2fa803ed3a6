/*
 * Checks the settings page against an in-memory settings store. A test fills the store, hands it
 * to the page with Load, then either compares the widgets with the stored values or moves the
 * widgets and reads the store back. The noise level is stored as a whole percentage but shown as a
 * fraction from 0 to 1, so both directions of that conversion are covered.
 */
#include "props_page.h"

#include <vortatest/memory_settings.h>
#include <vortaui/Widgets.h>

#include <gtest/gtest.h>

using rayfleet::PropsPage;

namespace {

const QString kOptimize = QStringLiteral("Raytracer2/Optimize");
const QString kNoise = QStringLiteral("Raytracer2/NoiseLevel");

TEST(PropsPageTest, ShowsTheStoredValuesWithoutWritingThemBack)
{
    struct Case
    {
        // An invalid QVariant means the key is left out of the store, which brings out the
        // defaults: ticked and 0.30. Out-of-range percentages are clamped for display, 250 to 1.0
        // and -5 to 0.0.
        QVariant optimize, noise;
        bool ticked;
        float shown;
    } cases[] = {
        {{}, {}, true, 0.30f},
        {false, 55, false, 0.55f},
        {true, 250, true, 1.0f},
        {true, -5, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        MemorySettings settings;
        if (c.optimize.isValid())
            settings.SetValue(kOptimize, c.optimize);
        if (c.noise.isValid())
            settings.SetValue(kNoise, c.noise);
        // The snapshot shows that clamping stays in the widget: a stored 250 is still 250 after
        // Load.
        const auto before = settings.All();
        PropsPage page;
        page.Load(&settings);
        EXPECT_EQ(page.Optimize()->isChecked(), c.ticked);
        EXPECT_EQ(page.NoiseLevel()->isEnabled(), c.ticked);
        EXPECT_NEAR(page.NoiseLevel()->Value(), c.shown, 1e-6f);
        EXPECT_EQ(settings.All(), before);
    }
}

TEST(PropsPageTest, EachChangeIsStoredAtOnce)
{
    MemorySettings settings;
    // Stored before Load so that the test can tell whether unticking the box disturbs the noise
    // level: the slider is disabled, but 70 stays.
    settings.SetValue(kNoise, 70);
    PropsPage page;
    page.Load(&settings);
    page.Optimize()->setChecked(false);
    EXPECT_EQ(settings.Value(kOptimize), QVariant(false));
    EXPECT_FALSE(page.NoiseLevel()->isEnabled());
    EXPECT_EQ(settings.Value(kNoise), QVariant(70));
    page.Optimize()->setChecked(true);
    EXPECT_EQ(settings.Value(kOptimize), QVariant(true));
    EXPECT_TRUE(page.NoiseLevel()->isEnabled());

    struct Case
    {
        // The fraction is rounded to the nearest percent, not cut off: 0.456 gives 45.6 and is
        // stored as 46, while 0.454 gives 45.4 and is stored as 45.
        float moved;
        int stored;
    } cases[] = {{0.456f, 46}, {0.454f, 45}, {1.0f, 100}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        page.NoiseLevel()->SetValue(0, c.moved); // as the user moves it
        EXPECT_EQ(settings.Value(kNoise), QVariant(c.stored));
    }
}

TEST(PropsPageTest, PageIdentity)
{
    // Load is not called here, so these properties must be in place once the page is constructed.
    PropsPage page;
    EXPECT_EQ(page.GetOrder(), 150);
    EXPECT_EQ(page.objectName(), QStringLiteral("raytracer2"));
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Raytracer 2"));
    EXPECT_EQ(page.Optimize()->text(), QStringLiteral("Speed up rendering by allowing some noise"));
    EXPECT_EQ(page.NoiseLevel()->objectName(), QStringLiteral("noiseLevel"));
    EXPECT_EQ(page.NoiseLevel()->parentWidget(), &page);
    EXPECT_NEAR(page.NoiseLevel()->Maximum(), 1.0f, 1e-6f);
}

} // namespace
