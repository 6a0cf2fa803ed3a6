// A binder template of box parts, in the proportions of the shipped one, for tests that need to
// know every part's size: a panel 8.06 wide, 0.03 thick and 12 high, a spine strip 0.34 wide
// with end pieces 0.2 high and per kind a hole tile (comb 0.7, wire 0.42, coil 0.32 high), a
// ring 0.72 across just as high as its tile, and leaves 7.9 wide and 0.44 thick.
#pragma once

#include <vortatest/scripted_models.h>

#include <QString>

struct BinderKindSize
{
    const char* name;
    float tile;
};

const BinderKindSize kBinderKinds[] = {{"Comb", 0.7f}, {"Wire", 0.42f}, {"Coil", 0.32f}};

inline TBBox<float> Span(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return {{x0, y0, z0}, {x1, y1, z1}};
}

// ringDrop lowers each ring against its tile; combTile replaces the comb's tile height. The comb
// and the wire have end pieces of the binding, 0.04 across and 0.2 high, beside the rings' low-x
// side.
inline ScriptedModel ScriptedBinderTemplate(float ringDrop = 0.0f, float combTile = 0.7f)
{
    ScriptedModel model;
    model.AddBox("CoverMain", "Front", Span(0, 0, 0, 8.06f, 0.03f, 12));
    model.AddBox("InsideMain", "Inside", Span(0, 0.029f, 0, 8.06f, 0.03f, 12));
    model.AddBox("CoverBottom", "Front", Span(-0.34f, 0, 0, 0, 0.03f, 0.2f));
    model.AddBox("InsideBottom", "Inside", Span(-0.34f, 0.029f, 0, 0, 0.03f, 0.2f));
    model.AddBox("CoverTop", "Front", Span(-0.34f, 0, 11.8f, 0, 0.03f, 12));
    model.AddBox("InsideTop", "Inside", Span(-0.34f, 0.029f, 11.8f, 0, 0.03f, 12));
    model.AddBox("LeavesMain", "Leaves", Span(0, 0.03f, 0.1f, 7.9f, 0.47f, 11.9f));
    model.AddBox("PaperMain", "Paper", Span(0, 0.03f, 0.1f, 7.9f, 0.031f, 11.9f));
    model.AddBox("LeavesBottom", "Leaves", Span(-0.34f, 0.03f, 0.1f, 0, 0.47f, 0.3f));
    model.AddBox("PaperBottom", "Paper", Span(-0.34f, 0.03f, 0.1f, 0, 0.031f, 0.3f));
    model.AddBox("LeavesTop", "Leaves", Span(-0.34f, 0.03f, 11.7f, 0, 0.47f, 11.9f));
    model.AddBox("PaperTop", "Paper", Span(-0.34f, 0.03f, 11.7f, 0, 0.031f, 11.9f));
    for (const BinderKindSize& kind : kBinderKinds) {
        const QString k = kind.name;
        const float t = k == "Comb" ? combTile : kind.tile;
        model.AddBox(k + "Hole", "Front", Span(-0.34f, 0, 0.2f, 0, 0.03f, 0.2f + t));
        model.AddBox(k + "InsideHole", "Inside", Span(-0.34f, 0.029f, 0.2f, 0, 0.03f, 0.2f + t));
        model.AddBox(k + "PaperHole", "Paper", Span(-0.34f, 0.03f, 0.3f, 0, 0.031f, 0.3f + t));
        model.AddBox(k + "LeavesHole", "Leaves", Span(-0.34f, 0.03f, 0.3f, 0, 0.47f, 0.3f + t));
        model.AddBox(k + "BinderMid_High", k == "Comb" ? "Comb" : "Coil",
                     Span(-0.64f, -0.11f, 0.2f - ringDrop, -0.04f, 0.61f, 0.2f + t - ringDrop));
        if (k != "Coil") {
            model.AddBox(k + "BinderTop_High", "Coil", Span(-0.64f, 0.2f, 11.8f, -0.6f, 0.4f, 12));
            model.AddBox(k + "BinderBottom_High", "Coil", Span(-0.64f, 0.2f, 0, -0.6f, 0.4f, 0.2f));
        }
    }
    return model;
}
