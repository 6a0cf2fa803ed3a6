/*
 * Passes script reads and writes through to a lathe generator and keeps no values of its own. A
 * getter wraps the generator's current value in a QScriptValue. A setter first checks the script
 * value, numbers through the shared WriteScript helpers with their limits and booleans through
 * WriteBool, and then calls the generator's own setter, so a script's change becomes an undoable
 * command like any other.
 */
#include "js_generator_lathe.h"

#include "generator_lathe.h"

#include <generatorframe/script_properties.h>

#include <QScriptContext>

JSGeneratorLathe::JSGeneratorLathe(GeneratorLathe* generator) : generator(generator) {}

// A template so that each caller can pass its own lambda. Its body is in this source file, so it
// can be instantiated only from here.
template <typename Setter>
void JSGeneratorLathe::WriteBool(const QScriptValue& value, const char* name, Setter setter)
{
    // The test is strict and converts nothing: 1 or the string "true" is an error, not true.
    if (!value.isBool()) {
        // QScriptable has a context only during a call from a script. When the method is called
        // from C++ there is none, and a wrong type is ignored without an error.
        if (QScriptContext* call = context())
            call->throwError(QString("The '%1' property expected to be a boolean").arg(QLatin1String(name)));
        // throwError only records the error in the engine and does not leave this function.
        // Without the return, toBool would convert the refused value and it would be written
        // anyway.
        return;
    }
    setter(value.toBool());
}

QScriptValue JSGeneratorLathe::segments() const
{
    return QScriptValue(generator->GetSegments());
}

QScriptValue JSGeneratorLathe::smoothness() const
{
    // Script numbers are doubles, so a script sees the stored float exactly: after setting 0.1 it
    // reads back about 0.1000000015.
    return QScriptValue(double(generator->GetSmoothness()));
}

QScriptValue JSGeneratorLathe::hardVerticalEdges() const
{
    return QScriptValue(generator->GetHardVerticalEdges());
}

QScriptValue JSGeneratorLathe::hardHorizontalEdges() const
{
    return QScriptValue(generator->GetHardHorizontalEdges());
}

QScriptValue JSGeneratorLathe::topCap() const
{
    return QScriptValue(generator->GetTopCap());
}

QScriptValue JSGeneratorLathe::bottomCap() const
{
    return QScriptValue(generator->GetBottomCap());
}

QScriptValue JSGeneratorLathe::automaticAlignment() const
{
    return QScriptValue(generator->GetAutomaticAlignment());
}

QScriptValue JSGeneratorLathe::generateBackfaces() const
{
    return QScriptValue(generator->GetGenerateBackfaces());
}

QScriptValue JSGeneratorLathe::flipNormals() const
{
    return QScriptValue(generator->GetFlipNormals());
}

QScriptValue JSGeneratorLathe::flipTextureMapping() const
{
    return QScriptValue(generator->GetFlipTextureMapping());
}

QScriptValue JSGeneratorLathe::startAngle() const
{
    return QScriptValue(double(generator->GetStartAngle()));
}

QScriptValue JSGeneratorLathe::endAngle() const
{
    return QScriptValue(double(generator->GetEndAngle()));
}

QScriptValue JSGeneratorLathe::caps() const
{
    return QScriptValue(generator->GetCaps());
}

void JSGeneratorLathe::setSegments(const QScriptValue& value)
{
    // The limits repeat those in GeneratorLathe::SetSegments, which still applies its own; change
    // both together.
    WriteScriptInt(this, value, "segments", 3, 1000, [this](int v) { generator->SetSegments(v); });
}

void JSGeneratorLathe::setSmoothness(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "smoothness", 0.0f, 1.0f, [this](float v) { generator->SetSmoothness(v); });
}

void JSGeneratorLathe::setHardVerticalEdges(const QScriptValue& value)
{
    WriteBool(value, "hardVerticalEdges", [this](bool v) { generator->SetHardVerticalEdges(v); });
}

void JSGeneratorLathe::setHardHorizontalEdges(const QScriptValue& value)
{
    WriteBool(value, "hardHorizontalEdges", [this](bool v) { generator->SetHardHorizontalEdges(v); });
}

void JSGeneratorLathe::setTopCap(const QScriptValue& value)
{
    WriteBool(value, "topCap", [this](bool v) { generator->SetTopCap(v); });
}

void JSGeneratorLathe::setBottomCap(const QScriptValue& value)
{
    WriteBool(value, "bottomCap", [this](bool v) { generator->SetBottomCap(v); });
}

void JSGeneratorLathe::setAutomaticAlignment(const QScriptValue& value)
{
    WriteBool(value, "automaticAlignment", [this](bool v) { generator->SetAutomaticAlignment(v); });
}

void JSGeneratorLathe::setGenerateBackfaces(const QScriptValue& value)
{
    WriteBool(value, "generateBackfaces", [this](bool v) { generator->SetGenerateBackfaces(v); });
}

// Scripts have no counterpart to flipNormalsEnabled, so the flag can be written while back faces
// are on; the generator stores it all the same.
void JSGeneratorLathe::setFlipNormals(const QScriptValue& value)
{
    WriteBool(value, "flipNormals", [this](bool v) { generator->SetFlipNormals(v); });
}

void JSGeneratorLathe::setFlipTextureMapping(const QScriptValue& value)
{
    WriteBool(value, "flipTextureMapping", [this](bool v) { generator->SetFlipTextureMapping(v); });
}

void JSGeneratorLathe::setStartAngle(const QScriptValue& value)
{
    // Only the fixed range is passed for checking, not the end angle, so a script may set the two
    // angles in either order.
    WriteScriptFloat(this, value, "startAngle", -360.0f, 360.0f,
                     [this](float v) { generator->SetStartAngle(v); });
}

void JSGeneratorLathe::setEndAngle(const QScriptValue& value)
{
    WriteScriptFloat(this, value, "endAngle", -360.0f, 360.0f,
                     [this](float v) { generator->SetEndAngle(v); });
}

void JSGeneratorLathe::setCaps(const QScriptValue& value)
{
    WriteBool(value, "caps", [this](bool v) { generator->SetCaps(v); });
}
