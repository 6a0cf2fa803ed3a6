// The lathe profile: an ordered list of cubic segments, each belonging to a named path. x is the
// distance from the axis of revolution and y runs along it, in centimetres.
#pragma once

#include <foundation/Math.h>

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <vector>

struct sCurve
{
    // The path the segment belongs to; also the name of its mesh part's material.
    QString name;
    TVec2<float> p0{0.0f, 0.0f};
    TVec2<float> p1{0.0f, 0.0f};
    // Hermite tangents: the Bezier handles are p0 + t0 / 3 and p1 - t1 / 3.
    TVec2<float> t0{0.0f, 0.0f};
    TVec2<float> t1{0.0f, 0.0f};
    // The path's surface also gets a back-face twin.
    bool doubleSided = false;

    bool operator==(const sCurve& other) const;
    bool operator!=(const sCurve& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(sCurve)
Q_DECLARE_METATYPE(std::vector<sCurve>)

// The version of the record stream that WriteCurveRecords writes.
constexpr int kCurveRecordsVersion = 2;

// The binary record stream of a profile, as the project keeps it (before Base64): per segment
// its name, for version 2 the double-sided byte, then the eight coordinates widened to doubles,
// big-endian (QDataStream at its Qt 4.6 defaults).
QByteArray WriteCurveRecords(const std::vector<sCurve>& curves);

// Reads count records of the given version (1 or 2) into curves, appending each record as soon
// as it was read. Returns false when the data ran out during a record; that record is appended
// too, with the fields it did not reach empty or zero.
bool ReadCurveRecords(const QByteArray& data, int version, int count, std::vector<sCurve>& curves);
