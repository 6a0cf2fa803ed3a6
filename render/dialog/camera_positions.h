// The grid of turntable camera angles: a horizontal range with a number of steps, swept once
// for every vertical step.
#pragma once

#include <QList>

struct CameraPosition
{
    float hAngle;   // degrees
    float vAngle;   // degrees
    float distance; // the camera distance the grid was made for
};

// Vertical steps outer, horizontal steps inner: the position of vertical step v and horizontal
// step h is at v * nHorSteps + h. A horizontal range of a full turn does not repeat its first
// angle at the end; every other range, and the vertical range always, includes both ends.
// A count of 0 gives an empty list; a negative one throws InvalidParameterException.
QList<CameraPosition> ComputeCameraPositions(int nHorSteps, int nVertSteps, float hStart, float hEnd,
                                             float vStart, float vEnd, float distance);
