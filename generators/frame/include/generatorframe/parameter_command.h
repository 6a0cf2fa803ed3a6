// Undoable parameter changes of generators. Every setter clamps its value, returns when the
// value is the field's, and otherwise hands a command to the host's undo stack; the command's
// redo and undo write the field and emit changed(). Each generator names its commands after
// the operation that makes them, as local classes deriving from the templates below:
//
//     void GeneratorX::SetWidth(float value)
//     {
//         struct Cmd : ParameterCommand<GeneratorX, float> { using ParameterCommand::ParameterCommand; };
//         SetParameter<Cmd>(this, host, &GeneratorX::width, AtLeast(0.1f, value));
//     }
#pragma once

#include <vorta/Generators.h>

#include <QUndoCommand>
#include <algorithm>
#include <array>
#include <cstddef>

// The larger of the bound and the value: a value not below the bound passes unchanged, and
// NaN becomes the bound.
inline float AtLeast(float bound, float value)
{
    return std::max(bound, value);
}

// 0 … 1: a value not above 0 (NaN included) becomes 0, a value above 1 becomes 1.
inline float ClampUnit(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// Hands the command to the host, which runs its redo at once and keeps it for undo. A
// generator without a host (a clone, or one not attached yet) runs the command itself and
// drops it: the change happens, there is just nothing to undo it with.
void SubmitCommand(IGeneratorHost* host, QUndoCommand* command);

// One parameter: the generator (not owned), the field, the old and the new value. No text,
// default id and mergeWith: commands never merge.
template <typename Generator, typename T> class ParameterCommand : public QUndoCommand
{
public:
    ParameterCommand(Generator* generator, T Generator::*field, T oldValue, T newValue)
        : generator_(generator), field_(field), oldValue_(oldValue), newValue_(newValue)
    {
    }

    void undo() override { Apply(oldValue_); }
    void redo() override { Apply(newValue_); }

protected:
    // Runs after the field took another value, before changed(); a command that switches the
    // generator's template model drops the cached model here.
    virtual void FieldChanged() {}

    Generator* generator_;

private:
    void Apply(T value)
    {
        if (generator_->*field_ == value)
            return;
        generator_->*field_ = value;
        FieldChanged();
        emit generator_->changed();
    }

    T Generator::*field_;
    T oldValue_;
    T newValue_;
};

// One element of a parameter array (the rounded box's radii): the command keeps which element
// besides the old and the new value, and otherwise behaves as ParameterCommand.
template <typename Generator, typename T, std::size_t N> class ElementCommand : public QUndoCommand
{
public:
    using Field = std::array<T, N> Generator::*;

    ElementCommand(Generator* generator, Field field, T oldValue, T newValue, quint64 index)
        : generator_(generator), field_(field), oldValue_(oldValue), newValue_(newValue), index_(index)
    {
    }

    void undo() override { Apply(oldValue_); }
    void redo() override { Apply(newValue_); }

private:
    void Apply(T value)
    {
        T& element = (generator_->*field_)[index_];
        if (element == value)
            return;
        element = value;
        emit generator_->changed();
    }

    Generator* generator_;
    Field field_;
    T oldValue_;
    T newValue_;
    quint64 index_;
};

// Steps after the clamp: nothing when the value is the field's, else a new Cmd through the host.
template <typename Cmd, typename Generator, typename T>
void SetParameter(Generator* generator, IGeneratorHost* host, T Generator::*field, T value)
{
    if (generator->*field == value)
        return;
    SubmitCommand(host, new Cmd(generator, field, generator->*field, value));
}

// The same for one element of a parameter array; an index past its end changes nothing.
template <typename Cmd, typename Generator, typename T, std::size_t N>
void SetElement(Generator* generator, IGeneratorHost* host, std::array<T, N> Generator::*field, quint64 index,
                T value)
{
    if (index >= N)
        return;
    const T current = (generator->*field)[index];
    if (current == value)
        return;
    SubmitCommand(host, new Cmd(generator, field, current, value, index));
}

// The fit command: every dimension a fit sets, old and new values. redo and undo write all of
// them without comparing and then emit changed() once.
template <typename Generator, std::size_t N> class FitCommand : public QUndoCommand
{
public:
    using Fields = std::array<float Generator::*, N>;
    using Values = std::array<float, N>;

    FitCommand(Generator* generator, const Fields& fields, const Values& oldValues, const Values& newValues)
        : generator_(generator), fields_(fields), oldValues_(oldValues), newValues_(newValues)
    {
    }

    void undo() override { Apply(oldValues_); }
    void redo() override { Apply(newValues_); }

private:
    void Apply(const Values& values)
    {
        for (std::size_t i = 0; i < N; ++i)
            generator_->*fields_[i] = values[i];
        emit generator_->changed();
    }

    Generator* generator_;
    Fields fields_;
    Values oldValues_;
    Values newValues_;
};

// The end of every fit: false when each new value equals its field; otherwise one Cmd through
// the host when undoable, else the fields written directly without changed(); then true.
template <typename Cmd, typename Generator>
bool ApplyFit(Generator* generator, IGeneratorHost* host, bool undoable, const typename Cmd::Fields& fields,
              const typename Cmd::Values& values)
{
    typename Cmd::Values old;
    bool same = true;
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = generator->*fields[i];
        same = same && old[i] == values[i];
    }
    if (same)
        return false;
    if (undoable) {
        SubmitCommand(host, new Cmd(generator, fields, old, values));
        return true;
    }
    for (std::size_t i = 0; i < old.size(); ++i)
        generator->*fields[i] = values[i];
    return true;
}
