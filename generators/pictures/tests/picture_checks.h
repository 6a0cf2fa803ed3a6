// What the picture generators' tests read off meshes and properties lists.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <vorta/Mesh.h>

#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

// The right-handed normal of the corners, not normalised: (b - a) x (c - a). The system's front
// faces are clockwise, so a front face's vertex normal points against it.
inline TVec3<float> RightHanded(const TVec3<float>& a, const TVec3<float>& b, const TVec3<float>& c)
{
    return Cross(b - a, c - a);
}

inline float TriangleArea(const TVec3<float>& a, const TVec3<float>& b, const TVec3<float>& c)
{
    return 0.5f * Length(RightHanded(a, b, c));
}

// How many different positions the vertices hold.
inline size_t DistinctPositions(const std::vector<Vertex>& vertices)
{
    std::set<std::tuple<float, float, float>> seen;
    for (const Vertex& v : vertices)
        seen.insert({v.pos.x, v.pos.y, v.pos.z});
    return seen.size();
}

inline size_t Triangles(const RecordingMeshBuilder::Part& part)
{
    return part.indices.size() / 3;
}

// Every number of every vertex finite.
inline bool AllFinite(const std::vector<Vertex>& vertices)
{
    for (const Vertex& v : vertices) {
        const float values[] = {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v};
        for (float f : values)
            if (!std::isfinite(f))
                return false;
    }
    return true;
}

// Triangles whose vertex normals do not point against their right-handed normal (that is,
// triangles that do not run clockwise seen from where their normals point); triangles without
// area are not counted.
inline int CountWronglyWound(const RecordingMeshBuilder::Part& part)
{
    int wrong = 0;
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex& a = part.vertices[part.indices[t]];
        const Vertex& b = part.vertices[part.indices[t + 1]];
        const Vertex& c = part.vertices[part.indices[t + 2]];
        const TVec3<float> face = RightHanded(a.pos, b.pos, c.pos);
        if (Length(face) < 1e-9f)
            continue;
        if (!(Dot(face, a.normal + b.normal + c.normal) < 0.0f))
            ++wrong;
    }
    return wrong;
}

// "type|label|property|..." rows of a properties list, for comparison with a table.
inline QStringList DescribeProperties(const QList<QVariantMap>& list)
{
    QStringList rows;
    for (const QVariantMap& e : list) {
        const QString type = e.value("type").toString();
        QStringList row{type};
        if (type == "title" || type == "panel")
            row << e.value("text").toString();
        else if (type == "slider")
            row << e.value("label").toString() << e.value("property").toString()
                << QString::number(e.value("min").toFloat()) << QString::number(e.value("max").toFloat())
                << e.value("style").toString() << e.value("precision").toString();
        else if (type == "percent")
            row << e.value("label").toString() << e.value("property").toString()
                << e.value("flag").toString();
        else if (type == "button")
            row << e.value("label").toString() << e.value("slot").toString();
        else if (type == "label")
            row << e.value("text").toString() << e.value("flags").toString() << e.value("order").toString()
                << e.value("side").toString() << e.value("property").toString();
        rows << row.join('|');
    }
    return rows;
}
