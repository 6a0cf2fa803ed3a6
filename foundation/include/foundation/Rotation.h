// Free rotation and direction helpers. Euler angles are TVec3 in degrees: x the roll, y the
// pitch, z the yaw, x the forward axis of an unrotated object.
#pragma once

#include <foundation/Vector.h>

// v' = v cos + (v x k) sin + k (k . v)(1 - cos), with k used as given (not normalised). For a
// unit k this turns the opposite way to Matrix::RotationAroundAxisAtPoint. Returns v.
TVec3<float>& RotateAroundAxis(TVec3<float>& v, const TVec3<float>& k, float angle);
// The same with the sine and cosine of the angle given.
TVec3<float>& RotateAroundAxisSinCos(TVec3<float>& v, const TVec3<float>& k, float s, float c);

// Forward direction of Euler angles: (cos yaw cos pitch, sin yaw cos pitch, sin pitch).
TVec3<float> EulerToDirection(const TVec3<float>& e);
// Euler angles in degrees (roll 0) of a direction.
TVec3<float> DirectionToEuler(const TVec3<float>& d);
// Direction angle of a 2D vector in degrees, atan2(y, x).
float AngleDegrees2D(const TVec2<float>& v);
// Elevation above the xy plane in degrees.
float ElevationDegrees(const TVec3<float>& v);
// Direction angle in radians in [-pi, pi]; 0 for the zero vector.
float SignedAngle2D(const TVec2<float>& v);
// Minus the elevation in radians; 0 for the zero vector.
float ElevationAngle(const TVec3<float>& v);
