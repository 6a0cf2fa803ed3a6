// The settings page: what it shows for each stored value, what it writes and when.
#include "props_page.h"

#include <vortatest/memory_settings.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Drives PropsPage against a settings store in memory: the page is built, loaded from the store,
// and its combo box changed by code or by a wheel event. The checks then compare the selected
// entry with what the store holds under the skylight key. Apart from this layout test, each test
// calls Load before it touches the combo box, which gives the page the store it writes to.
TEST(PropsPageTest, ThePageHoldsTheSkylightChoice)
{
    PropsPage page;
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Advanced GL"));
    EXPECT_EQ(page.GetOrder(), 200);
    ASSERT_EQ(page.Combo()->count(), 2);
    EXPECT_EQ(page.Combo()->itemText(0), QStringLiteral("Simple"));
    EXPECT_EQ(page.Combo()->itemText(1), QStringLiteral("Screen Space"));
    auto* layout = qobject_cast<QGridLayout*>(page.layout());
    ASSERT_NE(layout, nullptr);
    auto* label = qobject_cast<QLabel*>(layout->itemAtPosition(0, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Skylight"));
    EXPECT_EQ(layout->itemAtPosition(0, 1)->widget(), page.Combo());
}

TEST(PropsPageTest, LoadingSelectsTheStoredEntryAndWritesNothing)
{
    // The invalid QVariant means that the key is not set at all. Matching is exact, including
    // case, and an unknown text shows the first entry.
    struct Case
    {
        QVariant stored;
        int index;
    } cases[] = {{QVariant(), 0},
                 {QString(), 0},
                 {QStringLiteral("Simple"), 0},
                 {QStringLiteral("Screen Space"), 1},
                 {QStringLiteral("screen space"), 0},
                 {QStringLiteral("None"), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        MemorySettings settings;
        if (c.stored.isValid()) {
            settings.SetValue(QStringLiteral("AdvancedGL/Skylight"), c.stored);
        }
        // Counted after the stored value is put in, so a difference can come only from the page.
        const int changes = settings.ChangeCount();
        PropsPage page;
        page.Load(&settings);
        EXPECT_EQ(page.Combo()->currentIndex(), c.index);
        EXPECT_EQ(settings.ChangeCount(), changes);
        // An unknown text such as None is shown as Simple but stays in the store as it was.
        EXPECT_EQ(settings.Value(QStringLiteral("AdvancedGL/Skylight")), c.stored);
    }
}

TEST(PropsPageTest, AChoiceIsWrittenAtOnce)
{
    MemorySettings settings;
    PropsPage page;
    page.Load(&settings);
    page.Combo()->setCurrentIndex(1);
    EXPECT_EQ(settings.Value(QStringLiteral("AdvancedGL/Skylight")).toString(),
              QStringLiteral("Screen Space"));
    // Going back to the first entry writes its text; the key is not removed.
    page.Combo()->setCurrentIndex(0);
    EXPECT_EQ(settings.Value(QStringLiteral("AdvancedGL/Skylight")).toString(), QStringLiteral("Simple"));
}

TEST(PropsPageTest, TheWheelDoesNotChangeTheChoice)
{
    MemorySettings settings;
    PropsPage page;
    page.Load(&settings);
    page.show();
    // One notch downwards, which would normally move a combo box from entry 0 to entry 1.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(0, -120), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page.Combo(), &wheel);
    EXPECT_EQ(page.Combo()->currentIndex(), 0);
    // An event left unaccepted can go on to a parent widget, such as a scrolling area around the
    // page.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_FALSE(settings.Value(QStringLiteral("AdvancedGL/Skylight")).isValid());
}

} // namespace
