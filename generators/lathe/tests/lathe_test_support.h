// Small helpers shared by the lathe's tests.
#pragma once

#include "generator_lathe.h"
#include "lathe_curve.h"

#include <QMetaObject>
#include <vector>

inline sCurve MakeCurve(const QString& name, TVec2<float> p0, TVec2<float> p1, TVec2<float> t0 = {0, 0},
                        TVec2<float> t1 = {0, 0}, bool doubleSided = false)
{
    sCurve c;
    c.name = name;
    c.p0 = p0;
    c.p1 = p1;
    c.t0 = t0;
    c.t1 = t1;
    c.doubleSided = doubleSided;
    return c;
}

// The segment a lathe falls back to when its sample profile cannot be read.
inline sCurve DefaultSegment()
{
    return MakeCurve("default", {0, 0}, {0, 10}, {10, 1}, {-10, 1});
}

// The generator's profile slot, as the curve editor's signal reaches it.
inline bool CallSetCurve(GeneratorLathe* lathe, const std::vector<sCurve>& curves)
{
    return QMetaObject::invokeMethod(lathe, "setCurve", Qt::DirectConnection,
                                     Q_ARG(std::vector<sCurve>, curves));
}
