#include "scene_lights.h"

#include <algorithm>
#include <cmath>

float SceneLights::AttenuationStart(float start, float end)
{
    // end - 0.00001 rounds back to end once end reaches 256 or so; then step one float below
    // end, so that end - start never becomes 0.
    float below = end - 0.00001f;
    if (!(below < end) && std::isfinite(end))
        below = std::nextafter(end, -INFINITY);
    return std::min(start, below);
}
