/*
 * Turns pixel positions into primary rays and view directions into positions on the background
 * picture. The constructor derives the camera's axes, the extent of the image plane and, for an
 * aperture above zero, a table of lens points, which the const methods then only read. The one
 * state that changes later is the atomic generator behind the choice of lens point.
 */
#include "camera.h"

#include <QDateTime>

#include <cmath>

Camera::Camera(int width, int height, const TVec3f& eye, const TVec3f& direction, const TVec3f& up, float fov,
               float backgroundRatio, float aperture, float focalDistance)
    : eye_(eye), direction_(direction), up_(up), aperture_(aperture), focalDistance_(focalDistance),
      lensState_(uint32_t(QDateTime::currentMSecsSinceEpoch()))
{
    inverseWidth_ = 1.0f / float(width);
    inverseHeight_ = 1.0f / float(height);
    left_ = Normalized(Cross(up, direction));
    trueUp_ = Normalized(Cross(direction, left_));
    unitDirection_ = Normalized(direction);

    const float t = std::tan(fov * 0.5f);
    tanY_ = t;
    tanX_ = t * float(width) / float(height);

    // The background keeps its own aspect and covers the frame; the overhang is cut equally.
    const float a = float(width) / float(height);
    float kx = 1.0f;
    float ky = 1.0f;
    // For a 2:1 frame and a square picture ky is 0.5, so the frame shows the picture's height from
    // 0.25 to 0.75.
    if (a >= backgroundRatio) {
        ky = backgroundRatio / a;
    } else {
        kx = a / backgroundRatio;
    }
    backgroundScaleX_ = (1.0f / tanX_) * 0.5f * kx;
    backgroundScaleY_ = (1.0f / tanY_) * 0.5f * ky;

    if (aperture_ > 0.0f) {
        lensPoints_.reserve(kLensPoints);
        while (int(lensPoints_.size()) < kLensPoints) {
            const float la = 2.0f * random_.NextFloat() - 1.0f;
            const float lb = 2.0f * random_.NextFloat() - 1.0f;
            // Dropping points outside the unit circle keeps the rest evenly spread over the lens
            // disc.
            if (la * la + lb * lb > 1.0f)
                continue;
            lensPoints_.push_back(eye_ + (left_ * la + trueUp_ * lb) * (aperture_ * 0.5f));
        }
    }
}

unsigned int Camera::NextLensIndex() const
{
    uint32_t state = lensState_.load(std::memory_order_relaxed);
    uint32_t next;
    // A failed exchange reloads state, so next is computed anew from the value another thread
    // stored.
    do {
        next = state * 214013u + 2531011u;
    } while (!lensState_.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return (next >> 16) & 0x7fffu;
}

void Camera::GenerateRay(RayRecord& ray, uint64_t id, float px, float py) const
{
    const float x = tanX_ - 2.0f * tanX_ * (px * inverseWidth_);
    const float y = tanY_ - 2.0f * tanY_ * (py * inverseHeight_);
    const TVec3f d = direction_ + left_ * x + trueUp_ * y;

    TVec3f origin = eye_;
    TVec3f dir = d;
    if (aperture_ > 0.0f && !lensPoints_.empty()) {
        // All lens points aim at this same point, so only things at the focal distance stay sharp.
        const TVec3f focus = eye_ + Normalized(d) * focalDistance_;
        const TVec3f& lens = lensPoints_[NextLensIndex() % unsigned(kLensPoints)];
        dir = Normalized(focus - lens);
        origin = lens;
    }

    ray.id = id;
    ray.bounceDepth = 0;
    ray.insideCount = 0;
    ray.secondary = 0;
    ray.sampled = 0;
    ray.weight = 1.0f;
    ray.medium = nullptr;
    ray.Set(origin, dir, 4096.0f);
}

bool Camera::ProjectDirection(const TVec3f& v, TVec2f& out) const
{
    const float z = Dot(v, unitDirection_);
    if (z < 0.0f)
        return false;
    const float x = Dot(v, left_) / z * backgroundScaleX_;
    const float y = Dot(v, trueUp_) / z * backgroundScaleY_;
    out = {0.5f - x, 0.5f - y};
    return true;
}
