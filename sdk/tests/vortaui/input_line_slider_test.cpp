/*
 * Checks how InputLineSlider keeps a text field, a slider bar and one exact value in step, and
 * when it reports a change. Values arrive by SetValue(), by typing and Return, or by moving the
 * bar; each test then reads the value, the text and the bar position, and a signal spy counts the
 * reports. The value can be finer than the two decimals shown, so text and value are compared
 * separately.
 */
#include <vortaui/Widgets.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace {

class InputLineSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixes the decimal point as "." whatever the machine's language is. It comes before the
        // widget is built, so the widget starts out with it.
        QLocale::setDefault(QLocale::c());
        slider = std::make_unique<InputLineSlider>(QString(), 193, 0);
        slider->SetScale(1.0f);
    }

    // Selecting everything first makes the keys replace the old text; Return confirms the entry.
    void type(const QString& text)
    {
        slider->lineEdit()->selectAll();
        QTest::keyClicks(slider->lineEdit(), text);
        QTest::keyClick(slider->lineEdit(), Qt::Key_Return);
    }

    std::unique_ptr<InputLineSlider> slider;
};

TEST_F(InputLineSliderTest, SilentRoleShowsWithoutSignal)
{
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    slider->SetValue(InputLineSlider::ROLE_SILENT, 0.3f);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    EXPECT_EQ(slider->lineEdit()->text(), QStringLiteral("0.30"));
    // 1000 positions over 0..1.
    EXPECT_EQ(slider->slider()->maximum(), 1000);
    EXPECT_EQ(slider->slider()->value(), 300);
}

TEST_F(InputLineSliderTest, OtherRolesReportTheValue)
{
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    slider->SetValue(0, 0.5f);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FLOAT_EQ(spy.at(0).at(0).toFloat(), 0.5f);
    // Setting the value it already has must not be reported a second time.
    slider->SetValue(0, 0.5f);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(InputLineSliderTest, TypedValues)
{
    const struct
    {
        const char* typed;
        bool reported;
        float value;
        const char* shown;
    } cases[] = {
        {"0.456", true, 0.456f, "0.46"}, // kept exactly, shown rounded
        {"2", true, 1.0f, "1.00"},       // the top of the scale
        {"-1", true, 0.0f, "0.00"},      {" 0.75 ", true, 0.75f, "0.75"},
        {"abc", false, 0.3f, "0.30"},    {"0.3", false, 0.3f, "0.30"}, // the value it already has
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row starts again from 0.3, and the silent role keeps this reset from being
        // reported. Rows that are rejected or change nothing must come back to it.
        slider->SetValue(InputLineSlider::ROLE_SILENT, 0.3f);
        QSignalSpy spy(slider.get(), &InputLineSlider::changed);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(spy.count(), c.reported ? 1 : 0);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_EQ(slider->lineEdit()->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(InputLineSliderTest, ConfirmingUntouchedTextKeepsTheExactValue)
{
    slider->SetValue(InputLineSlider::ROLE_SILENT, 0.456f);
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    // The field shows 0.46 for 0.456. Reading the value back from untouched text would round it
    // and report a change nobody made.
    QTest::keyClick(slider->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0.456f);
}

TEST_F(InputLineSliderTest, ValueOutsideTheScaleIsShownAsItIs)
{
    slider->SetValue(InputLineSlider::ROLE_SILENT, 2.5f);
    EXPECT_EQ(slider->lineEdit()->text(), QStringLiteral("2.50"));
    // A value set by code is not clamped, unlike typed ones; only the bar stops at its end,
    // position 1000.
    EXPECT_EQ(slider->slider()->value(), 1000);
}

TEST_F(InputLineSliderTest, DragThatReturnsToItsStartReportsNothing)
{
    slider->SetValue(InputLineSlider::ROLE_SILENT, 0.3f);
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    QSlider* bar = slider->slider();
    // While the bar is held down, the text follows it but nothing is reported. The release
    // compares the end with the start, so going to 700 and back to 300 stays silent.
    bar->setSliderDown(true);
    bar->setSliderPosition(700);
    EXPECT_EQ(slider->lineEdit()->text(), QStringLiteral("0.70"));
    bar->setSliderPosition(300);
    bar->setSliderDown(false);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(slider->lineEdit()->text(), QStringLiteral("0.30"));
}

TEST_F(InputLineSliderTest, DragReportsItsEndValue)
{
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    QSlider* bar = slider->slider();
    bar->setSliderDown(true);
    bar->setSliderPosition(456);
    bar->setSliderDown(false);
    ASSERT_EQ(spy.count(), 1);
    // Position 456 of 1000 on a scale of 1 is 0.456, although the field has room for only two
    // decimals.
    EXPECT_FLOAT_EQ(spy.at(0).at(0).toFloat(), 0.456f);
}

TEST_F(InputLineSliderTest, WholeNumberRange)
{
    slider->SetDecimals(0);
    slider->SetRange(-5.0f, 5.0f);
    EXPECT_EQ(slider->slider()->minimum(), 0);
    // Without decimals one position is one unit, so -5 to 5 needs 10 steps counted from 0.
    EXPECT_EQ(slider->slider()->maximum(), 10);
    QSignalSpy spy(slider.get(), &InputLineSlider::changed);
    type(QStringLiteral("2.6"));
    ASSERT_EQ(spy.count(), 1);
    // Here the value itself is rounded, not just its text: 2.6 becomes 3, which sits at position 3
    // - (-5) = 8.
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_EQ(slider->lineEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(slider->slider()->value(), 8);
}

} // namespace
