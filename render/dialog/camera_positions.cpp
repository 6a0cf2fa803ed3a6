/*
 * Builds the angle grid in two stages: each range is first spread into its own list of angles,
 * then the two lists are combined into positions. The distance is copied unchanged into each
 * position.
 */
#include "camera_positions.h"

#include <vorta/Exceptions.h>

#include <QVector>
#include <cmath>

namespace {

// Evenly spread over start..end in single precision; the divisor decides whether end is reached.
QVector<float> Spread(int count, float start, float end, int divisor)
{
    QVector<float> angles;
    angles.reserve(count);
    // For 0 to 180 with count 3 and divisor 2 this gives 0, 90, 180; for 0 to 360 with count 4 and
    // divisor 4 it gives 0, 90, 180, 270.
    for (int i = 0; i < count; ++i)
        angles.append(float(i) / float(divisor) * (end - start) + start);
    return angles;
}

} // namespace

QList<CameraPosition> ComputeCameraPositions(int nHorSteps, int nVertSteps, float hStart, float hEnd,
                                             float vStart, float vEnd, float distance)
{
    QList<CameraPosition> positions;
    // Tested before the negative counts, so 0 together with -1 gives an empty list, not an
    // exception.
    if (nHorSteps == 0 || nVertSteps == 0)
        return positions;
    const QString function = QStringLiteral("ComputeCameraPositions");
    const QString message = QStringLiteral("Parameter must be greater then zero");
    if (nHorSteps < 0)
        throw InvalidParameterException(function, QStringLiteral("nHorSteps"), message);
    if (nVertSteps < 0)
        throw InvalidParameterException(function, QStringLiteral("nVertSteps"), message);
    if (nHorSteps == 1 && nVertSteps == 1) {
        positions.append(CameraPosition{hStart, vStart, distance});
        return positions;
    }

    QVector<float> horizontal{hStart};
    if (nHorSteps > 1) {
        // fmodf keeps the sign, so -180 .. 180 is half a turn each way, not a full turn.
        const bool fullTurn = std::fabs(std::fmod(hEnd, 360.0f) - std::fmod(hStart, 360.0f)) < 0.1f;
        horizontal = Spread(nHorSteps, hStart, hEnd, fullTurn ? nHorSteps : nHorSteps - 1);
    }
    QVector<float> vertical{vStart};
    // A single step keeps the start angle, which also keeps the divisor from becoming 0.
    if (nVertSteps > 1)
        vertical = Spread(nVertSteps, vStart, vEnd, nVertSteps - 1);

    positions.reserve(nHorSteps * nVertSteps);
    for (float v : vertical) {
        for (float h : horizontal)
            positions.append(CameraPosition{h, v, distance});
    }
    return positions;
}
