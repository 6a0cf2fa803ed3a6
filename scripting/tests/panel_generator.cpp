/*
 * Gives script tests a mesh whose shape depends on a single number. BuildMesh reads the width each
 * time it runs, and the script object writes it straight into the generator, then emits changed.
 * Clone copies the width but not the host.
 */
#include "panel_generator.h"

#include <vortatest/mesh_fixtures.h>

#include <foundation/BBox.h>
#include <foundation/CreatableType.h>

#include <vorta/Mesh.h>

void PanelGenerator::Register()
{
    RegisterCreatableType<PanelGenerator>();
}

void PanelGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    builder->Begin();
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox(TBBox<float>{{0, 0, 0}, {width, 1, 5}}, vertices, indices);
    builder->AddMesh(QStringLiteral("Front"), vertices, indices, QStringLiteral("Front"), QVariantMap());
    // Emptied because AppendBox adds to the vectors; otherwise "Back" would contain the front box
    // too.
    vertices.clear();
    indices.clear();
    AppendBox(TBBox<float>{{0, 1, 0}, {width, 2, 5}}, vertices, indices);
    builder->AddMesh(QStringLiteral("Back"), vertices, indices, QStringLiteral("Back"), QVariantMap());
    builder->End();
}

IGenerator* PanelGenerator::Clone() const
{
    PanelGenerator* copy = new PanelGenerator;
    copy->width = width;
    return copy;
}

QObject* PanelGenerator::CreateScriptObject()
{
    return new JSPanel(this);
}

void JSPanel::setWidth(double width)
{
    panel_->width = float(width);
    emit panel_->changed();
}
