/*
 * Keeps a camera's view values within their limits and rebuilds its matrix from them. Each Apply
 * method refuses values that are not finite, brings the rest into range, stores them and tells
 * whether anything changed; the setters call Changed only then. SetAll and RestoreState apply all
 * the values first, so listeners get one signal instead of one for each value. Save and Load go
 * through the same state map as SaveState and RestoreState.
 */
#include <hostcore/free_camera.h>

#include <vorta/Functions.h>
#include <vortaui/PropertiesList.h>

#include <algorithm>
#include <cmath>

namespace {

float Clamp(float value, float low, float high)
{
    return std::min(high, std::max(low, value));
}

bool Finite(const TVec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Has to match the keys in SaveState and RestoreState: a key missing here would be neither saved
// nor loaded.
const char* const kKeys[] = {"center-x", "center-y", "center-z", "distance", "h-angle", "v-angle",
                             "fov",      "aspect",   "dof",      "aperture", "focal"};

} // namespace

FreeCamera::FreeCamera()
{
    // Makes the matrix fit the default values, so it can be used before any setter is called.
    UpdateMatrix();
}

float FreeCamera::FoldAngle(float degrees)
{
    // The result lies above -180 and up to 180. fmod keeps the sign: 270 becomes -90, -450 becomes
    // -90 as well, and -180 becomes 180, so one direction has one value.
    float folded = std::fmod(degrees, 360.0f);
    if (folded > 180.0f)
        folded -= 360.0f;
    else if (folded <= -180.0f)
        folded += 360.0f;
    return folded;
}

bool FreeCamera::ApplyCenter(const TVec3<float>& center)
{
    // One bad coordinate refuses the whole point. There is no range limit here, unlike the other
    // values.
    if (!Finite(center) || (center.x == center_.x && center.y == center_.y && center.z == center_.z))
        return false;
    center_ = center;
    return true;
}

bool FreeCamera::ApplyDistance(float distance)
{
    if (!std::isfinite(distance))
        return false;
    // Clamped before the comparison, so asking for more while already at the limit is no change
    // and sends no signal.
    distance = Clamp(distance, kMinDistance, kMaxDistance);
    if (distance == distance_)
        return false;
    distance_ = distance;
    return true;
}

bool FreeCamera::ApplyAngles(float h, float v)
{
    if (!std::isfinite(h) || !std::isfinite(v))
        return false;
    // The horizontal angle wraps but the vertical one stops: 190 and 100 become -170 and 90. If
    // either is not finite, both stay as they were.
    h = FoldAngle(h);
    v = Clamp(v, -90.0f, 90.0f);
    if (h == hAngle_ && v == vAngle_)
        return false;
    hAngle_ = h;
    vAngle_ = v;
    return true;
}

bool FreeCamera::ApplyFov(float fov)
{
    if (!std::isfinite(fov))
        return false;
    fov = Clamp(fov, kMinFov, kMaxFov);
    if (fov == fov_)
        return false;
    fov_ = fov;
    return true;
}

bool FreeCamera::ApplyAspect(float aspect)
{
    if (!std::isfinite(aspect))
        return false;
    aspect = Clamp(aspect, kMinAspect, kMaxAspect);
    if (aspect == aspect_)
        return false;
    aspect_ = aspect;
    return true;
}

bool FreeCamera::ApplyDepthOfField(bool enabled)
{
    if (enabled == depthOfField_)
        return false;
    depthOfField_ = enabled;
    return true;
}

bool FreeCamera::ApplyFocalDistance(float distance)
{
    if (!std::isfinite(distance))
        return false;
    distance = Clamp(distance, kMinFocal, kMaxFocal);
    if (distance == focalDistance_)
        return false;
    focalDistance_ = distance;
    return true;
}

bool FreeCamera::ApplyApertureSize(float size)
{
    if (!std::isfinite(size))
        return false;
    size = Clamp(size, kMinAperture, kMaxAperture);
    if (size == apertureSize_)
        return false;
    apertureSize_ = size;
    return true;
}

void FreeCamera::UpdateMatrix()
{
    // Field of view, aspect and the depth of field values play no part in the matrix.
    CalculateCameraMatrix(matrix_, center_, distance_, hAngle_, vAngle_);
}

void FreeCamera::Changed()
{
    // Rebuilt before the signal, so a listener that reads the matrix gets the new one.
    UpdateMatrix();
    emit changed();
}

void FreeCamera::SetCenter(const TVec3<float>& center)
{
    if (ApplyCenter(center))
        Changed();
}

void FreeCamera::SetDistance(float distance)
{
    if (ApplyDistance(distance))
        Changed();
}

void FreeCamera::SetAngles(float h, float v)
{
    if (ApplyAngles(h, v))
        Changed();
}

void FreeCamera::SetFov(float fov)
{
    if (ApplyFov(fov))
        Changed();
}

void FreeCamera::SetAspect(float aspect)
{
    if (ApplyAspect(aspect))
        Changed();
}

void FreeCamera::SetDepthOfField(bool enabled)
{
    if (ApplyDepthOfField(enabled))
        Changed();
}

void FreeCamera::SetFocalDistance(float distance)
{
    if (ApplyFocalDistance(distance))
        Changed();
}

void FreeCamera::SetApertureSize(float size)
{
    if (ApplyApertureSize(size))
        Changed();
}

void FreeCamera::MoveTo(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                        float vAngle, float fov, float aspect, float apertureSize, float focalDistance)
{
    // The stand-in does not animate: it arrives at once.
    SetAll(center, depthOfField, distance, hAngle, vAngle, fov, aspect, apertureSize, focalDistance);
}

void FreeCamera::SetAll(const TVec3<float>& center, bool depthOfField, float distance, float hAngle,
                        float vAngle, float fov, float aspect, float apertureSize, float focalDistance)
{
    bool any = ApplyCenter(center);
    // The call stands before "|| any" on purpose: the other way round, the first change would
    // short-circuit the rest and those values would never be applied.
    any = ApplyDepthOfField(depthOfField) || any;
    any = ApplyDistance(distance) || any;
    any = ApplyAngles(hAngle, vAngle) || any;
    any = ApplyFov(fov) || any;
    any = ApplyAspect(aspect) || any;
    any = ApplyApertureSize(apertureSize) || any;
    any = ApplyFocalDistance(focalDistance) || any;
    if (any)
        Changed();
}

QVariantMap FreeCamera::SaveState() const
{
    QVariantMap state;
    state.insert(QStringLiteral("center-x"), center_.x);
    state.insert(QStringLiteral("center-y"), center_.y);
    state.insert(QStringLiteral("center-z"), center_.z);
    state.insert(QStringLiteral("distance"), distance_);
    state.insert(QStringLiteral("h-angle"), hAngle_);
    state.insert(QStringLiteral("v-angle"), vAngle_);
    state.insert(QStringLiteral("fov"), fov_);
    state.insert(QStringLiteral("aspect"), aspect_);
    state.insert(QStringLiteral("dof"), depthOfField_);
    state.insert(QStringLiteral("aperture"), apertureSize_);
    state.insert(QStringLiteral("focal"), focalDistance_);
    return state;
}

void FreeCamera::RestoreState(const QVariantMap& state, bool emitChanged)
{
    // A missing key or a text that is no number keeps the current value, so a partial state
    // changes only what it holds.
    auto number = [&state](const char* key, float current) {
        bool ok = false;
        const float value = state.value(QString::fromLatin1(key)).toFloat(&ok);
        return ok ? value : current;
    };
    bool any = ApplyCenter(TVec3<float>{number("center-x", center_.x), number("center-y", center_.y),
                                        number("center-z", center_.z)});
    any = ApplyDepthOfField(state.value(QStringLiteral("dof"), depthOfField_).toBool()) || any;
    any = ApplyDistance(number("distance", distance_)) || any;
    any = ApplyAngles(number("h-angle", hAngle_), number("v-angle", vAngle_)) || any;
    any = ApplyFov(number("fov", fov_)) || any;
    any = ApplyAspect(number("aspect", aspect_)) || any;
    any = ApplyApertureSize(number("aperture", apertureSize_)) || any;
    any = ApplyFocalDistance(number("focal", focalDistance_)) || any;
    // Done even when nothing is signalled, so a silent restore still leaves the matrix right.
    UpdateMatrix();
    if (any && emitChanged)
        emit changed();
}

QList<QVariantMap> FreeCamera::GetProperties()
{
    PropertiesListBuilder builder(QStringLiteral("Camera"));
    builder.AddSlider(QStringLiteral("Distance"), QStringLiteral("distance"), kMinDistance, kMaxDistance, 66,
                      1);
    // The names here are property names, not the saved keys: "hAngle" against "h-angle". An angle
    // of -180 is stored as 180 by ApplyAngles.
    builder.AddSlider(QStringLiteral("Horizontal angle"), QStringLiteral("hAngle"), -180.0f, 180.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Vertical angle"), QStringLiteral("vAngle"), -90.0f, 90.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Field of view"), QStringLiteral("fov"), kMinFov, kMaxFov, 66, 1);
    builder.AddPanel(QStringLiteral("Center"));
    // The 1000 limits belong to the slider alone; a centre set in code may lie beyond them.
    builder.AddSlider(QStringLiteral("X"), QStringLiteral("centerX"), -1000.0f, 1000.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Y"), QStringLiteral("centerY"), -1000.0f, 1000.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Z"), QStringLiteral("centerZ"), -1000.0f, 1000.0f, 66, 1);
    builder.AddPanel(QStringLiteral("Depth of field"));
    builder.AddCheckBox(QStringLiteral("Enabled"), QStringLiteral("depthOfField"));
    builder.AddSlider(QStringLiteral("Focal distance"), QStringLiteral("focalDistance"), kMinFocal, 1000.0f,
                      66, 1);
    builder.AddSlider(QStringLiteral("Aperture"), QStringLiteral("apertureSize"), kMinAperture, kMaxAperture,
                      66, 2);
    return builder.GetProperties();
}

void FreeCamera::Save(ISaver* saver)
{
    const QVariantMap state = SaveState();
    for (const char* key : kKeys)
        saver->SaveValue(QString::fromLatin1(key), state.value(QString::fromLatin1(key)));
}

void FreeCamera::Load(ILoader* loader)
{
    QVariantMap state;
    for (const char* key : kKeys) {
        const QVariant value = loader->Value(QString::fromLatin1(key), QVariant());
        // Values the file lacks are left out of the map, so RestoreState keeps the current ones.
        if (value.isValid())
            state.insert(QString::fromLatin1(key), value);
    }
    // Loading sends no changed signal, though the matrix is up to date afterwards.
    RestoreState(state, false);
}
