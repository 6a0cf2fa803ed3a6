/*
 * Exposes the stack-like generators to scripts, with the common properties in a base wrapper and
 * one extra property in each derived wrapper. Reads and writes pass through Generator, which
 * raises a script error once the generator is gone and returns null, so callers only have to stop.
 * Float properties share ReadFloat and WriteFloat and supply small lambdas for the actual call;
 * the image count is an integer and has its own path. The base wrapper keeps a base pointer, and
 * derived wrappers cast it back to the type their constructor demanded.
 */
#include "js_stack_generators.h"

#include "script_values.h"
#include "stack_generator_kinds.h"

JSBaseStackGenerator::JSBaseStackGenerator(BaseStackGenerator* generator) : generator(generator) {}

BaseStackGenerator* JSBaseStackGenerator::Generator() const
{
    // The error is raised here and null still returned, so every caller has to check the result
    // but must not raise again.
    if (!generator)
        RaiseGeneratorGone(const_cast<JSBaseStackGenerator*>(this));
    return generator.data();
}

// The getter is a function object over the base type, not a member pointer, so that derived
// wrappers can cast to their own generator inside the lambda. It is called only with a generator
// that exists.
QScriptValue JSBaseStackGenerator::ReadFloat(const std::function<float(BaseStackGenerator*)>& getter) const
{
    BaseStackGenerator* g = Generator();
    return g ? QScriptValue(double(getter(g))) : QScriptValue();
}

void JSBaseStackGenerator::WriteFloat(const QScriptValue& value, const std::function<bool(float)>& inRange,
                                      const char* notNumber, const char* outOfRange,
                                      const std::function<void(BaseStackGenerator*, float)>& setter)
{
    BaseStackGenerator* g = Generator();
    float v = 0.0f;
    // g is tested first: with the generator gone, the value is not examined and no second error
    // follows. v reaches the setter only after ReadScriptFloat has accepted and filled it.
    if (g && ReadScriptFloat(this, value, inRange, notNumber, outOfRange, v))
        setter(g, v);
}

QScriptValue JSBaseStackGenerator::width() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetWidth(); });
}

QScriptValue JSBaseStackGenerator::height() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetHeight(); });
}

QScriptValue JSBaseStackGenerator::corner() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetCorner(); });
}

QScriptValue JSBaseStackGenerator::thickness() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetThickness(); });
}

QScriptValue JSBaseStackGenerator::space() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetSpace(); });
}

QScriptValue JSBaseStackGenerator::disorder() const
{
    return ReadFloat([](BaseStackGenerator* g) { return g->GetDisorder(); });
}

QScriptValue JSBaseStackGenerator::numberOfImages() const
{
    BaseStackGenerator* g = Generator();
    // The count bypasses ReadFloat so that the script receives an integer without a detour through
    // float.
    return g ? QScriptValue(g->GetNumberImages()) : QScriptValue();
}

void JSBaseStackGenerator::setWidth(const QScriptValue& value)
{
    WriteFloat(value, Positive, "The 'width' property expected to be a positive float number",
               "The 'width' property should be positive",
               [](BaseStackGenerator* g, float v) { g->SetWidth(v); });
}

void JSBaseStackGenerator::setHeight(const QScriptValue& value)
{
    WriteFloat(value, Positive, "The 'height' property expected to be a positive float number",
               "The 'height' property should be positive",
               [](BaseStackGenerator* g, float v) { g->SetHeight(v); });
}

void JSBaseStackGenerator::setCorner(const QScriptValue& value)
{
    WriteFloat(value, Within(0.0f, 1.0f), "The 'corner' property expected to be a positive float number",
               "The 'corner' property should be in range [0:1]",
               [](BaseStackGenerator* g, float v) { g->SetCorner(v); });
}

void JSBaseStackGenerator::setThickness(const QScriptValue& value)
{
    WriteFloat(value, Within(0.0f, 1.0f), "The 'thickness' property expected to be a positive float number",
               "The 'thickness' property should be in range [0:1]",
               [](BaseStackGenerator* g, float v) { g->SetThickness(v); });
}

void JSBaseStackGenerator::setSpace(const QScriptValue& value)
{
    // Space uses the Positive check, as width and height do, not the 0 to 1 range of thickness and
    // disorder; it has no upper limit at this point.
    WriteFloat(value, Positive, "The 'space' property expected to be a positive float number",
               "The 'space' property should be positive",
               [](BaseStackGenerator* g, float v) { g->SetSpace(v); });
}

void JSBaseStackGenerator::setDisorder(const QScriptValue& value)
{
    WriteFloat(value, Within(0.0f, 1.0f), "The 'disorder' property expected to be a positive float number",
               "The 'disorder' property should be in range [0:1]",
               [](BaseStackGenerator* g, float v) { g->SetDisorder(v); });
}

void JSBaseStackGenerator::setNumberOfImages(const QScriptValue& value)
{
    BaseStackGenerator* g = Generator();
    int count = 0;
    // The limits 1 and 100 are passed to ReadScriptInt and repeated in the text of the message, so
    // change them together. The initial 0 never reaches the generator, because SetNumberImages
    // runs only after a successful read.
    if (g &&
        ReadScriptInt(this, value, 1, 100, "The 'numberImages' property expected to be a positive int number",
                      "The 'numberImages' property should be in range [1:100]", count))
        g->SetNumberImages(count);
}

void JSBaseStackGenerator::fitToImages()
{
    // The fit is requested as undoable, and its outcome is not reported to the script.
    if (BaseStackGenerator* g = Generator())
        g->DoFitToImages(true);
}

// Taking the exact generator type here is what makes the static_casts in twist and setTwist valid:
// the base stores the pointer as BaseStackGenerator, and the cast back is not checked at run time.
JSImageStackGenerator::JSImageStackGenerator(ImageStackGenerator* generator) : JSBaseStackGenerator(generator)
{
}

QScriptValue JSImageStackGenerator::twist() const
{
    return ReadFloat([](BaseStackGenerator* g) { return static_cast<ImageStackGenerator*>(g)->GetTwist(); });
}

void JSImageStackGenerator::setTwist(const QScriptValue& value)
{
    // Twist is signed, so negative values down to -100 are accepted, unlike the other stack
    // properties.
    WriteFloat(value, Within(-100.0f, 100.0f), "The 'twist' property expected to be a positive float number",
               "The 'twist' property should be in [-100:100] range",
               [](BaseStackGenerator* g, float v) { static_cast<ImageStackGenerator*>(g)->SetTwist(v); });
}

// As with the stack wrapper, the parameter type guarantees the downcasts in the imageDistance
// accessors.
JSImageStackPlusOneGenerator::JSImageStackPlusOneGenerator(ImageStackPlusOneGenerator* generator)
    : JSBaseStackGenerator(generator)
{
}

QScriptValue JSImageStackPlusOneGenerator::imageDistance() const
{
    return ReadFloat([](BaseStackGenerator* g) {
        return static_cast<ImageStackPlusOneGenerator*>(g)->GetImageDistance();
    });
}

void JSImageStackPlusOneGenerator::setImageDistance(const QScriptValue& value)
{
    WriteFloat(value, Within(0.0f, 1.0f), "The 'imageOffset' property expected to be a positive float number",
               "The 'imageOffset' property should be in range [0:1]", [](BaseStackGenerator* g, float v) {
                   // The cast happens inside the lambda, which runs only after the generator and
                   // the value have both been checked.
                   static_cast<ImageStackPlusOneGenerator*>(g)->SetImageDistance(v);
               });
}

// Only an ImageFanGenerator can be passed in, which the casts in spread and setSpread depend on.
JSImageFanGenerator::JSImageFanGenerator(ImageFanGenerator* generator) : JSBaseStackGenerator(generator) {}

QScriptValue JSImageFanGenerator::spread() const
{
    return ReadFloat([](BaseStackGenerator* g) { return static_cast<ImageFanGenerator*>(g)->GetSpread(); });
}

void JSImageFanGenerator::setSpread(const QScriptValue& value)
{
    // A value outside 0 to 1 ends in a script error and leaves the current spread unchanged, so
    // SetSpread never sees it from here.
    WriteFloat(value, Within(0.0f, 1.0f), "The 'spread' property expected to be a positive float number",
               "The 'spread' property should be in range [0:1]",
               [](BaseStackGenerator* g, float v) { static_cast<ImageFanGenerator*>(g)->SetSpread(v); });
}
