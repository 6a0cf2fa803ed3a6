/*
 * Passes script reads and writes straight to a host camera and keeps no values of its own, so a
 * read shows what the camera holds at that moment. The float setters give their limits and a small
 * write function to WriteFloatValue, while the centre and the angles go through GuardHostCall. The
 * wrapper holds a plain pointer, so the camera must outlive it.
 */
#include "js_camera.h"

#include "js_vec3.h"
#include "script_arguments.h"

#include <vorta/Scene.h>

JSFreeCameraNode::JSFreeCameraNode(IFreeCamera* camera) : camera(camera) {}

QScriptValue JSFreeCameraNode::center() const
{
    return vec3ToScriptValue(camera->GetCenter(), engine());
}

void JSFreeCameraNode::setCenter(const QScriptValue& value)
{
    const JSVec3* v = parseScriptValueToObject<JSVec3>(value, "center", "vec3", engine());
    // A null result means the value was not a vec3, and the camera is then left alone.
    if (v) {
        const TVec3<float> c = v->Value();
        GuardHostCall(engine(), [&] { camera->SetCenter(c); });
    }
}

QScriptValue JSFreeCameraNode::distance() const
{
    return QScriptValue(double(camera->GetDistance()));
}

void JSFreeCameraNode::setDistance(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "distance", 10.0f, 1000.0f, [this](float v) { camera->SetDistance(v); });
}

// The two angles can be read separately but are written together, through setAngles.
float JSFreeCameraNode::hangle() const
{
    return camera->GetHAngle();
}

float JSFreeCameraNode::vangle() const
{
    return camera->GetVAngle();
}

QScriptValue JSFreeCameraNode::fov() const
{
    return QScriptValue(double(camera->GetFov()));
}

void JSFreeCameraNode::setFov(const QScriptValue& value)
{
    // The limits keep half the angle below 90 degrees, where the tangent used in perspective has
    // no finite value.
    WriteFloatValue(engine(), value, "fov", 1.0f, 179.0f, [this](float v) { camera->SetFov(v); });
}

QScriptValue JSFreeCameraNode::aspect() const
{
    // Widening to double shows the float's rounding: 1.6f reads as about 1.60000002 in a script.
    return QScriptValue(double(camera->GetAspect()));
}

void JSFreeCameraNode::setAspect(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "aspect", 0.01f, 100.0f, [this](float v) { camera->SetAspect(v); });
}

QScriptValue JSFreeCameraNode::depthOfField() const
{
    return QScriptValue(camera->GetDepthOfField());
}

void JSFreeCameraNode::setDepthOfField(const QScriptValue& value)
{
    WriteBoolValue(engine(), value, "depthOfField", [this](bool v) { camera->SetDepthOfField(v); });
}

QScriptValue JSFreeCameraNode::focalDistance() const
{
    return QScriptValue(double(camera->GetFocalDistance()));
}

void JSFreeCameraNode::setFocalDistance(const QScriptValue& value)
{
    // Zero is within the range here and for the aperture size, unlike for distance, fov and
    // aspect.
    WriteFloatValue(engine(), value, "focalDistance", 0.0f, 10000.0f,
                    [this](float v) { camera->SetFocalDistance(v); });
}

QScriptValue JSFreeCameraNode::apertureSize() const
{
    return QScriptValue(double(camera->GetApertureSize()));
}

void JSFreeCameraNode::setApertureSize(const QScriptValue& value)
{
    WriteFloatValue(engine(), value, "apertureSize", 0.0f, 5.0f,
                    [this](float v) { camera->SetApertureSize(v); });
}

void JSFreeCameraNode::setAngles(float h, float v)
{
    // Qt Script converts the arguments to float before the slot runs, so there is no type check as
    // in the property setters.
    GuardHostCall(engine(), [&] { camera->SetAngles(h, v); });
}

QScriptValue JSFreeCameraNode::equals(const QScriptValue& n)
{
    const JSFreeCameraNode* other =
        parseScriptValueToObject<JSFreeCameraNode>(n, "equals()", "camera", engine());
    if (!other)
        return QScriptValue();
    // Compares host pointers: two wrappers of one camera are equal, while two cameras with the
    // same settings are not.
    return QScriptValue(other->camera == camera);
}
