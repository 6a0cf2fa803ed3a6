// A blister cell of known geometry for the pack's tests, in model units: a bubble ("Cover") over
// a 4 x 2 pad at the origin, the flat foil ("Front") from the pad's edge out to an 8 x 6 square,
// a stand-in "Back" (the pack rebuilds it) and a round pill box 2 x 1 x 0.5. With the pill size
// 2 and both gaps 1 a cell measures 3 x 2 in the scene. The rim pieces are unit boxes standing
// below z = 0.
#pragma once

#include "pharma_fixture.h"

#include <vortatest/mesh_fixtures.h>

inline ScriptedPart FlatPart(const QString& name, const QString& material, std::vector<Vertex> vertices,
                             std::vector<quint32> indices)
{
    ScriptedPart part;
    part.name = name;
    part.material = material;
    part.vertices = std::move(vertices);
    part.indices = std::move(indices);
    return part;
}

// The foil between the hole (-2, -1)-(2, 1) and the square (-4, -3)-(4, 3) at height z: inner
// corners 0 … 3, outer corners 4 … 7, counter-clockwise from (-x, -y); clockwise seen from above.
inline ScriptedPart FoilFrame(float z = 0.0f, float outerZ = 0.0f)
{
    std::vector<Vertex> v = {
        MakeVertex(-2, -1, z),    MakeVertex(2, -1, z),       MakeVertex(2, 1, z),
        MakeVertex(-2, 1, z),     MakeVertex(-4, -3, outerZ), MakeVertex(4, -3, outerZ),
        MakeVertex(4, 3, outerZ), MakeVertex(-4, 3, outerZ),
    };
    std::vector<quint32> indices;
    for (quint32 i = 0; i < 4; ++i) {
        const quint32 j = (i + 1) % 4;
        indices.insert(indices.end(), {i, 4 + j, 4 + i});
        indices.insert(indices.end(), {i, j, 4 + j});
    }
    return FlatPart("Front", "Front", v, indices);
}

inline ScriptedPart Pad()
{
    return FlatPart("Pad", "Pad",
                    {MakeVertex(-2, -1, 0), MakeVertex(2, -1, 0), MakeVertex(2, 1, 0), MakeVertex(-2, 1, 0)},
                    {0, 3, 2, 0, 2, 1});
}

// The test cell; the pill part's name decides how it turns.
inline ScriptedModel TestCell(const QString& pillName = "Pill", const ScriptedPart& front = FoilFrame())
{
    ScriptedModel model;
    model.parts.push_back(front);
    model.parts.push_back(FlatPart("Back", "Back", {MakeVertex(0, 0, 0, 0, 0, -1)}, {0, 0, 0}));
    model.parts.push_back(Pad());
    model.AddBox("Cover", "Cover", {{-2, -1, 0}, {2, 1, 1}});
    model.AddBox(pillName, "Pill Top", {{-1, -0.5f, 0.1f}, {1, 0.5f, 0.6f}});
    return model;
}

inline ScriptedModel RimBox(const QString& name)
{
    return ScriptedModel::Box(name, "Front", {{0, 0, -1}, {1, 1, 0}});
}

// A windowless host whose pill models are test cells and whose rim pieces are unit boxes.
class PillsTest : public PharmaTest
{
protected:
    void SetUp() override
    {
        PharmaTest::SetUp();
        for (const QString& type : pills.GetPillTypes())
            SetModel(":/pharma/pills/" + type + ".fbx", TestCell());
        SetModel(":/pharma/pills/_Edge.fbx", RimBox("Edge piece"));
        SetModel(":/pharma/pills/_Corner.fbx", RimBox("Corner piece"));
        pills.SetHost(&undo);
    }

    GeneratorPills pills;
    RecordingMeshBuilder builder;
};
