/*
 * Does the arithmetic of script vectors in single precision. Results that are vectors are new
 * objects handed to the script engine, so the operands stay unchanged; among the operations only
 * normalize() writes to its own object. A vector argument goes through parseScriptValueToObject(),
 * and a null from it ends the operation without a result. Scalars must be real script numbers, so
 * the string "2" is refused instead of converted.
 */
#include "js_vec3.h"

#include "script_arguments.h"

#include <cmath>

JSVec3::JSVec3(float x, float y, float z) : x(x), y(y), z(z) {}

JSVec3::JSVec3(const TVec3<float>& v) : x(v.x), y(v.y), z(v.z) {}

float JSVec3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

QScriptValue JSVec3::Make(float nx, float ny, float nz)
{
    // Outside a script call engine() is null; WrapScriptObject() then deletes the new vector and
    // gives an invalid value.
    return WrapScriptObject(engine(), new JSVec3(nx, ny, nz));
}

QScriptValue JSVec3::add(const QScriptValue& v)
{
    const JSVec3* other = parseScriptValueToObject<JSVec3>(v, "add()", "vec3", engine());
    if (!other)
        return QScriptValue();
    return Make(x + other->x, y + other->y, z + other->z);
}

QScriptValue JSVec3::sub(const QScriptValue& v)
{
    const JSVec3* other = parseScriptValueToObject<JSVec3>(v, "sub()", "vec3", engine());
    if (!other)
        return QScriptValue();
    return Make(x - other->x, y - other->y, z - other->z);
}

QScriptValue JSVec3::mul(const QScriptValue& v)
{
    if (!v.isNumber())
        return context()->throwError("mul(): invalid parameter, float expected");
    const float f = float(v.toNumber());
    return Make(x * f, y * f, z * f);
}

QScriptValue JSVec3::div(const QScriptValue& v)
{
    if (!v.isNumber())
        return context()->throwError("div(): invalid parameter, float expected");
    const float f = float(v.toNumber());
    // Tested after narrowing to float, so a double too small for a float, such as 1e-60, counts as
    // zero too.
    if (f == 0.0f)
        return context()->throwError("div(): division by zero");
    const float inverse = 1.0f / f;
    return Make(x * inverse, y * inverse, z * inverse);
}

QScriptValue JSVec3::dot(const QScriptValue& v)
{
    const JSVec3* other = parseScriptValueToObject<JSVec3>(v, "dot()", "vec3", engine());
    if (!other)
        return QScriptValue();
    const float d = x * other->x + y * other->y + z * other->z;
    return QScriptValue(double(d));
}

QScriptValue JSVec3::cross(const QScriptValue& v)
{
    const JSVec3* o = parseScriptValueToObject<JSVec3>(v, "cross()", "vec3", engine());
    if (!o)
        return QScriptValue();
    // For (1, 0, 0) and (0, 1, 0) this gives (0, 0, 1); swapping the operands flips the sign.
    return Make(y * o->z - z * o->y, z * o->x - x * o->z, x * o->y - y * o->x);
}

bool JSVec3::equals(const QScriptValue& v)
{
    const JSVec3* o = parseScriptValueToObject<JSVec3>(v, "equals()", "vec3", engine());
    // The comparison is exact, with no tolerance, so two vectors reached by different roundings
    // can differ. A NaN component makes a vector unequal even to itself, and an argument that is
    // no vector gives false.
    return o && x == o->x && y == o->y && z == o->z;
}

float JSVec3::normalize()
{
    const float l = length();
    // A zero vector has no direction: it stays as it is and 0 is returned, which also avoids
    // dividing by zero. Otherwise the old length is returned: (3, 0, 4) becomes about (0.6, 0,
    // 0.8) and gives 5.
    if (l == 0.0f)
        return 0.0f;
    const float inverse = 1.0f / l;
    x *= inverse;
    y *= inverse;
    z *= inverse;
    return l;
}

QScriptValue JSVec3::normalized()
{
    JSVec3* copy = new JSVec3(x, y, z);
    copy->normalize();
    return WrapScriptObject(engine(), copy);
}

QScriptValue JSVec3::clone()
{
    return Make(x, y, z);
}

QString JSVec3::toString() const
{
    // Numbers are printed with at most six significant digits, so the text can't restore the exact
    // vector.
    return QStringLiteral("vec3(%1, %2, %3)").arg(double(x)).arg(double(y)).arg(double(z));
}

QScriptValue vec3Constructor(QScriptContext* context, QScriptEngine* engine)
{
    const int count = context->argumentCount();
    // An object is returned instead of filling in "this", so the script may call vec3() with or
    // without new. No arguments, two, or more than three reach the error at the end.
    if (count == 3) {
        for (int i = 0; i < 3; ++i) {
            if (!context->argument(i).isNumber())
                return context->throwError("unsupported parameters, expected vec3(float, float, float)");
        }
        return WrapScriptObject(engine, new JSVec3(float(context->argument(0).toNumber()),
                                                   float(context->argument(1).toNumber()),
                                                   float(context->argument(2).toNumber())));
    }
    if (count == 1) {
        if (!context->argument(0).isNumber())
            return context->throwError("unsupported parameters, expected vec3(float)");
        // One number fills all three components: vec3(2) is (2, 2, 2).
        const float v = float(context->argument(0).toNumber());
        return WrapScriptObject(engine, new JSVec3(v, v, v));
    }
    return context->throwError("unsupported parameters, expected vec3(float, float, float) or vec3(float)");
}

QScriptValue vec3ToScriptValue(const TVec3<float>& v, QScriptEngine* engine)
{
    return WrapScriptObject(engine, new JSVec3(v));
}
