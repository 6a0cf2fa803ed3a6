/*
 * Checks the undoable setters through TestShape and a recording host with an undo stack. A setter
 * bounds its value and compares it with the field; only a difference is pushed as a command, which
 * then writes the field and signals the change. Undo and redo write the old or new value back and
 * signal only if the field really changes. Single fields, array elements and two-value fits are
 * covered, the first two also without a host.
 */
#include "test_shape.h"

#include <vortatest/recording_generator_host.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <limits>

namespace {

// NaN compares false with any number, so a clamp must be written so that a failed comparison ends
// at the lower bound.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the setter table: the field before the call, the value passed, the field afterwards
// and whether a command is expected.
struct SetterCase
{
    const char* name;
    float start;
    float value;
    float stored;
    bool pushed;
};

// The comparison uses the bounded value, not the one passed in. With 1 stored, setting -3 is
// bounded to 1, equals the field and pushes nothing; with 5 stored, 0.25 becomes 1 and is pushed.
TEST(ParameterCommand, SetterClampsAndPushesOnlyChanges)
{
    const SetterCase cases[] = {
        {"a new value above the bound", 5.0f, 7.25f, 7.25f, true},
        {"the current value", 5.0f, 5.0f, 5.0f, false},
        {"below the bound stores the bound", 5.0f, 0.25f, 1.0f, true},
        {"below the bound when the bound is stored", 1.0f, -3.0f, 1.0f, false},
        {"exactly the bound", 5.0f, 1.0f, 1.0f, true},
        {"NaN stores the bound", 5.0f, kNaN, 1.0f, true},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        TestShape shape;
        // Assigned directly so that the starting value leaves no command on the stack and no
        // signal to count.
        shape.size = c.start;
        shape.SetHost(&host);
        QSignalSpy changed(&shape, &IGenerator::changed);

        shape.SetSize(c.value);

        EXPECT_EQ(shape.size, c.stored);
        // One push and one signal belong together: the command signals when the push first runs
        // it, and the setter adds no signal of its own.
        EXPECT_EQ(host.pushCount, c.pushed ? 1 : 0);
        EXPECT_EQ(changed.count(), c.pushed ? 1 : 0);
    }
}

// Values outside 0 to 1 go to the nearer end, both ends are kept as they are, and NaN becomes 0.
TEST(ParameterCommand, ClampUnitTable)
{
    const struct
    {
        float value;
        float clamped;
    } cases[] = {{-0.2f, 0.0f}, {0.0f, 0.0f}, {0.375f, 0.375f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {kNaN, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampUnit(c.value), c.clamped);
    }
}

// The fraction goes from 0.5 to 0.3 and then to 1, because 1.7 is clamped before it is stored. Two
// undos and two redos walk back and forth through these values, with four signals in all.
TEST(ParameterCommand, UndoAndRedoRestoreExactValuesWithOneSignalEach)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    shape.SetFraction(0.3f);
    shape.SetFraction(1.7f);
    ASSERT_EQ(host.stack.count(), 2);
    // The spy starts after the setters, so it counts only the undo and redo steps.
    QSignalSpy changed(&shape, &IGenerator::changed);

    host.stack.undo();
    EXPECT_EQ(shape.fraction, 0.3f);
    EXPECT_EQ(changed.count(), 1);
    host.stack.undo();
    EXPECT_EQ(shape.fraction, 0.5f);
    EXPECT_EQ(changed.count(), 2);
    host.stack.redo();
    EXPECT_EQ(shape.fraction, 0.3f);
    host.stack.redo();
    EXPECT_EQ(shape.fraction, 1.0f);
    EXPECT_EQ(changed.count(), 4);
}

// Three quick changes of one field stay three undo steps. An id of -1 tells the undo stack not to
// try merging a command with the one before it.
TEST(ParameterCommand, CommandsNeverMerge)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    shape.SetSize(6.0f);
    shape.SetSize(7.0f);
    shape.SetSize(8.0f);
    EXPECT_EQ(host.stack.count(), 3);
    EXPECT_TRUE(host.stack.command(0)->text().isEmpty());
    EXPECT_EQ(host.stack.command(0)->id(), -1);
}

TEST(ParameterCommand, CommandWhoseFieldAlreadyHoldsItsValueDoesNothing)
{
    // Undo after the field was changed behind the stack's back to the old value: no signal.
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    shape.SetSize(9.0f);
    // The command on the stack goes from 5 to 9, so its undo would write 5. With 5 already there
    // it has nothing to change.
    shape.size = 5.0f;
    QSignalSpy changed(&shape, &IGenerator::changed);
    host.stack.undo();
    EXPECT_EQ(changed.count(), 0);
}

// The dropped count rises with every real change of the flag, whether by the setter, undo or redo:
// 0 after the repeated true, then 1, 2 and 3.
TEST(ParameterCommand, SwitchCommandDropsCacheOnlyWhenItChangesTheField)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    shape.SetSwitch(true); // already true: no command
    EXPECT_EQ(shape.dropped, 0);
    shape.SetSwitch(false);
    EXPECT_EQ(shape.dropped, 1);
    host.stack.undo();
    EXPECT_TRUE(shape.flag);
    EXPECT_EQ(shape.dropped, 2);
    host.stack.redo();
    EXPECT_FALSE(shape.flag);
    EXPECT_EQ(shape.dropped, 3);
}

TEST(ParameterCommand, WithoutHostTheValueIsTakenWithoutCrash)
{
    TestShape shape; // a clone, or a generator the host has not attached yet
    QSignalSpy changed(&shape, &IGenerator::changed);
    // Without a host there is no undo stack, yet the value is still bounded, 0.5 to 1, and the
    // signal is still sent.
    shape.SetSize(0.5f);
    EXPECT_EQ(shape.size, 1.0f);
    shape.SetSwitch(false);
    EXPECT_FALSE(shape.flag);
    // The hook that drops the cached object runs without a host as well, so a detached shape keeps
    // no outdated cache.
    EXPECT_EQ(shape.dropped, 1);
    EXPECT_EQ(changed.count(), 2);
}

// One row of the element table; stored holds the whole array, so a write to a neighbouring element
// is noticed too.
struct ElementCase
{
    const char* name;
    quint64 index;
    float value;
    std::array<float, 3> stored;
    bool pushed;
};

// Valid indices are 0 to 2, and anything beyond is ignored without a command. The index 1 << 40
// guards against narrowing: cut to 32 bits it would be 0 and would overwrite the first element.
TEST(ElementCommand, SetterChangesOnlyItsElement)
{
    const ElementCase cases[] = {
        {"the first", 0, 4.0f, {4.0f, 1.5f, 2.5f}, true},
        {"the last", 2, 0.25f, {0.5f, 1.5f, 0.25f}, true},
        {"below the bound", 1, -1.0f, {0.5f, 0.0f, 2.5f}, true},
        {"its current value", 1, 1.5f, {0.5f, 1.5f, 2.5f}, false},
        {"past the end", 3, 9.0f, {0.5f, 1.5f, 2.5f}, false},
        {"far past the end", quint64(1) << 40, 9.0f, {0.5f, 1.5f, 2.5f}, false},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGeneratorHost host;
        TestShape shape;
        shape.SetHost(&host);
        QSignalSpy changed(&shape, &IGenerator::changed);

        shape.SetCorner(c.index, c.value);

        EXPECT_EQ(shape.corners, c.stored);
        EXPECT_EQ(host.pushCount, c.pushed ? 1 : 0);
        EXPECT_EQ(changed.count(), c.pushed ? 1 : 0);
    }
}

// Two commands touch different elements. Undoing the second restores 2.5 in the last element and
// must leave the 7 in the middle one alone.
TEST(ElementCommand, UndoAndRedoRestoreThatElementWithOneSignalEach)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    shape.SetCorner(1, 7.0f);
    shape.SetCorner(2, 8.0f);
    QSignalSpy changed(&shape, &IGenerator::changed);

    host.stack.undo();
    EXPECT_EQ(shape.corners, (std::array<float, 3>{{0.5f, 7.0f, 2.5f}}));
    EXPECT_EQ(changed.count(), 1);
    host.stack.undo();
    EXPECT_EQ(shape.corners, (std::array<float, 3>{{0.5f, 1.5f, 2.5f}}));
    EXPECT_EQ(changed.count(), 2);
    host.stack.redo();
    EXPECT_EQ(shape.corners, (std::array<float, 3>{{0.5f, 7.0f, 2.5f}}));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(host.stack.command(0)->text().isEmpty());
    EXPECT_EQ(host.stack.command(0)->id(), -1);

    // The element was changed behind the stack's back to the value the undo would write.
    shape.corners[1] = 1.5f;
    // Only the first command is applied at this point, and its old value is 1.5. The field already
    // holds that, so the signal count stays at 3.
    host.stack.undo();
    EXPECT_EQ(changed.count(), 3);
}

TEST(ElementCommand, WithoutHostTheValueIsTaken)
{
    TestShape shape;
    QSignalSpy changed(&shape, &IGenerator::changed);
    shape.SetCorner(0, 3.0f);
    EXPECT_EQ(shape.corners[0], 3.0f);
    EXPECT_EQ(changed.count(), 1);
}

// The result tells whether anything changed. The shape starts at 10 by 20, so fitting to the same
// pair gives false in both the undoable and the direct mode.
TEST(FitCommand, SameValuesGiveFalseAndNoCommand)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    EXPECT_FALSE(shape.Fit(true, 10.0f, 20.0f));
    EXPECT_FALSE(shape.Fit(false, 10.0f, 20.0f));
    EXPECT_EQ(host.pushCount, 0);
}

TEST(FitCommand, UndoableFitIsOneCommandWithOneSignalPerStep)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    QSignalSpy changed(&shape, &IGenerator::changed);

    // Only the height differs; both values travel in the one command.
    EXPECT_TRUE(shape.Fit(true, 10.0f, 42.0f));
    EXPECT_EQ(host.pushCount, 1);
    EXPECT_EQ(shape.height, 42.0f);
    // Both values are written before the one signal, so a listener is not called between width and
    // height.
    EXPECT_EQ(changed.count(), 1);

    host.stack.undo();
    EXPECT_EQ(shape.width, 10.0f);
    EXPECT_EQ(shape.height, 20.0f);
    EXPECT_EQ(changed.count(), 2);
    host.stack.redo();
    EXPECT_EQ(shape.height, 42.0f);
    EXPECT_EQ(changed.count(), 3);
}

// With undoable false the values are written straight to the fields. Even with a host attached
// there is no command and no signal, so the caller learns of the change only from the result.
TEST(FitCommand, DirectFitChangesSilently)
{
    RecordingGeneratorHost host;
    TestShape shape;
    shape.SetHost(&host);
    QSignalSpy changed(&shape, &IGenerator::changed);
    EXPECT_TRUE(shape.Fit(false, 3.0f, 4.0f));
    EXPECT_EQ(shape.width, 3.0f);
    EXPECT_EQ(shape.height, 4.0f);
    EXPECT_EQ(host.pushCount, 0);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
