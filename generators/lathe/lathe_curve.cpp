#include "lathe_curve.h"

#include <QDataStream>

bool sCurve::operator==(const sCurve& other) const
{
    return name == other.name && p0.x == other.p0.x && p0.y == other.p0.y && p1.x == other.p1.x &&
           p1.y == other.p1.y && t0.x == other.t0.x && t0.y == other.t0.y && t1.x == other.t1.x &&
           t1.y == other.t1.y && doubleSided == other.doubleSided;
}

namespace {

// Pinned, so the bytes in saved projects never change with the Qt version.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_4_6;

} // namespace

QByteArray WriteCurveRecords(const std::vector<sCurve>& curves)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (const sCurve& curve : curves) {
        stream << curve.name << curve.doubleSided;
        stream << curve.p0.x << curve.p0.y << curve.p1.x << curve.p1.y;
        stream << curve.t0.x << curve.t0.y << curve.t1.x << curve.t1.y;
    }
    return data;
}

bool ReadCurveRecords(const QByteArray& data, int version, int count, std::vector<sCurve>& curves)
{
    QDataStream stream(data);
    stream.setVersion(kStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int i = 0; i < count; ++i) {
        sCurve curve;
        stream >> curve.name;
        if (version >= 2)
            stream >> curve.doubleSided;
        float* coordinates[] = {&curve.p0.x, &curve.p0.y, &curve.p1.x, &curve.p1.y,
                                &curve.t0.x, &curve.t0.y, &curve.t1.x, &curve.t1.y};
        for (float* coordinate : coordinates) {
            // A read past the end leaves the field at zero.
            float value = 0.0f;
            stream >> value;
            if (stream.status() == QDataStream::Ok)
                *coordinate = value;
        }
        // A name cut short or past the end reads as a null name, a missing flag as false.
        if (stream.status() != QDataStream::Ok && curve.name.isEmpty())
            curve.name = QString();
        curves.push_back(curve);
        if (stream.status() != QDataStream::Ok)
            return false;
    }
    return true;
}
