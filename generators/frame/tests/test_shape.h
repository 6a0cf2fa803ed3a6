// A small generator for the frame's tests: one float with a lower bound, one clamped fraction,
// one switch whose command drops a cached object, an array of three floats, and a two-value fit.
#pragma once

#include <generatorframe/parameter_command.h>

#include <vorta/Generators.h>

// The fields are public so that tests can set a starting value or change one without a command.
// The setters bound the value first and then leave comparison, command and signal to the frame's
// templates. Without a host they write the field directly.
class TestShape : public IGenerator
{
public:
    void SetHost(IGeneratorHost* h) override { host = h; }
    // Takes the direct path of Fit: no command and no signal, only the result telling whether a
    // size changed.
    bool FitToImages() override { return Fit(false, fitWidth, fitHeight); }
    QStringList MaterialNames() const override { return {}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder*) override {}
    IGenerator* Clone() const override { return new TestShape; }

    void SetSize(float value)
    {
        struct Cmd : ParameterCommand<TestShape, float>
        {
            using ParameterCommand::ParameterCommand;
        };
        // Bounded before the call, so the value compared with the field is the one that would be
        // stored: 0.25 counts as 1.
        SetParameter<Cmd>(this, host, &TestShape::size, AtLeast(1.0f, value));
    }

    void SetFraction(float value)
    {
        struct Cmd : ParameterCommand<TestShape, float>
        {
            using ParameterCommand::ParameterCommand;
        };
        SetParameter<Cmd>(this, host, &TestShape::fraction, ClampUnit(value));
    }

    void SetSwitch(bool value)
    {
        struct Cmd : ParameterCommand<TestShape, bool>
        {
            using ParameterCommand::ParameterCommand;
            // Runs after a real change of the flag, on undo and redo as well as on the first run,
            // but not when the flag already holds the value.
            void FieldChanged() override { ++generator_->dropped; }
        };
        SetParameter<Cmd>(this, host, &TestShape::flag, value);
    }

    void SetCorner(quint64 index, float value)
    {
        struct Cmd : ElementCommand<TestShape, float, 3>
        {
            using ElementCommand::ElementCommand;
        };
        // The index is passed on unchecked as 64 bits; SetElement ignores one past the three
        // corners.
        SetElement<Cmd>(this, host, &TestShape::corners, index, AtLeast(0.0f, value));
    }

    bool Fit(bool undoable, float w, float h)
    {
        struct Cmd : FitCommand<TestShape, 2>
        {
            using FitCommand::FitCommand;
        };
        // Fields and values are matched by position, so w belongs to width and h to height. Both
        // travel in one command and are undone together.
        return ApplyFit<Cmd>(this, host, undoable, {&TestShape::width, &TestShape::height}, {w, h});
    }

    // Null until a host attaches the shape; setters work in that state but leave nothing to undo.
    IGeneratorHost* host = nullptr;
    float size = 5.0f;
    float fraction = 0.5f;
    bool flag = true;
    std::array<float, 3> corners = {{0.5f, 1.5f, 2.5f}};
    float width = 10.0f;
    float height = 20.0f;
    // How often a switch command dropped the cached object.
    int dropped = 0;
    float fitWidth = 0.0f;
    float fitHeight = 0.0f;
};
