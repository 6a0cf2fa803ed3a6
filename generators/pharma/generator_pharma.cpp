/*
 * Stretches a template model to a wanted diameter, height and label height. On the first build the
 * generator passes itself to the model as the receiver of its meshes, and AddMesh gathers them as
 * parts with their common bounds. BuildMesh then scales copies of those parts, treating the label
 * and its back differently from the body, and sends them to the real builder. The gathered parts
 * stay in template coordinates, so later builds start from the same shape.
 */
#include "generator_pharma.h"

#include "js_generator_pharma.h"
#include "pharma_models.h"

#include <generatorframe/generator_values.h>
#include <generatorframe/parameter_command.h>

#include <vorta/Materials.h>
#include <vorta/Models.h>
#include <vortaui/PropertiesList.h>

#include <algorithm>

namespace {

float NotAboveZero(float value)
{
    // Positive values pass unchanged, however small; 0 and below become 0.0001, so a set size is
    // never 0, which ReadTemplate takes as not yet chosen.
    return value <= 0.0f ? 0.0001f : value;
}

// The extent of a valid box along an axis; 0 for an invalid box.
float Extent(const TBBox<float>& box, int axis)
{
    return box.IsValid() ? box.max[axis] - box.min[axis] : 0.0f;
}

TVec3<float> Normalised(const TVec3<float>& n)
{
    // A zero vector has no direction and is returned as it is, which avoids dividing by 0.
    const float length = Length(n);
    return length != 0.0f ? n * (1.0f / length) : n;
}

} // namespace

GeneratorPharma::GeneratorPharma(const QString& kind)
{
    // The kind picks only the label's material file, "jar" giving material_label_jar.mtl. The
    // template is not read here, because ModelPath is virtual and the derived class is not yet
    // constructed.
    materials.insert("Label", GetDefaultMaterial(QStringLiteral(":/pharma/material_label_%1.mtl").arg(kind)));
    materials.insert("Label Back", GetDefaultMaterial(QStringLiteral(":/pharma/material_label_back.mtl")));
    materials.insert("Body", GetDefaultMaterial(QStringLiteral(":/pharma/material_body.mtl")));
    materials.insert("Cap", GetDefaultMaterial(QStringLiteral(":/pharma/material_cap.mtl")));
}

GeneratorPharma::~GeneratorPharma() = default;

void GeneratorPharma::SetHost(IGeneratorHost* newHost)
{
    host = newHost;
}

bool GeneratorPharma::FitToImages()
{
    return DoFitToImages(false);
}

QStringList GeneratorPharma::MaterialNames() const
{
    return SplitNames("Label,Body,Cap,Label Back");
}

QStringList GeneratorPharma::MaterialOrder() const
{
    return SplitNames("Label Back,Body,Label,Cap");
}

void GeneratorPharma::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                              const std::vector<quint32>& indices, const QString& material,
                              const QVariantMap& parameters)
{
    // The data is copied, so the part does not depend on the model, which ReadTemplate releases
    // when it returns.
    auto part = std::make_unique<MeshPart>();
    part->name = name;
    part->material = material;
    part->parameters = parameters;
    part->vertices = vertices;
    part->indices = indices;
    part->UpdateBox();
    // A part without a valid box is kept but does not affect the common bounds.
    if (part->box.IsValid())
        bounds.Grow(part->box);
    parts.push_back(std::move(part));
}

void GeneratorPharma::ReadTemplate()
{
    // Read once: a template that failed is not read again.
    modelLoaded = true;
    std::unique_ptr<ModelNode> model = LoadPharmaModel(ModelPath(), materials);
    if (model)
        model->EmitMeshes(this);
    // The label parts are found by material, not by mesh name; if several match, the last one
    // counts.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i]->material == QLatin1String("Label"))
            labelPart = int(i);
        else if (parts[i]->material == QLatin1String("Label Back"))
            labelBackPart = int(i);
    }
    // A new generator, neither loaded nor copied from a built one, takes the model's own size.
    if (diameter == 0.0f) {
        // The three sizes are set together, with a diameter of 0 as the only sign that none was
        // chosen. The diameter is measured along y and the height along z. Without a label part
        // the label height equals the full height.
        diameter = Extent(bounds, 1);
        height = Extent(bounds, 2);
        labelHeight = labelPart >= 0 ? Extent(parts[size_t(labelPart)]->box, 2) : height;
    }
}

void GeneratorPharma::BuildMesh(IMeshNodeBuilder* builder)
{
    if (!modelLoaded)
        ReadTemplate();

    const float D = Extent(bounds, 1);
    const float H = Extent(bounds, 2);
    // Without a label the whole template stands in for it.
    const TBBox<float>& L = labelPart >= 0 ? parts[size_t(labelPart)]->box : bounds;
    const float bottom = L.min.z, top = L.max.z;
    const float Hl = L.IsValid() ? top - bottom : 0.0f;
    const float middle = (top + bottom) * 0.5f;

    // A template without extent along an axis cannot be stretched to a size along it: it keeps
    // its own there (and a label without height follows the body).
    const float sx = D > 0.0f ? diameter / D : 1.0f;
    // Width, body height and label height each get their own factor: a template 10 high with a
    // height of 15 gives 1.5.
    const float sz = H > 0.0f ? height / H : 1.0f;
    const float sl = Hl > 0.0f ? labelHeight / Hl : sz;
    // The shift puts the pivot where the body's own scaling puts it. A label that shrinks against
    // the body stays centred, and one that grows keeps its lower edge. With a label from 2 to 6
    // and a body factor of 1, a label height of 2 gives 3 to 5, and a label height of 6 gives 2 to
    // 8.
    const float pivot = sl < sz ? middle : bottom;
    const float shift = (sz - sl) * pivot;
    // Expressed in template units, hence the division by the body factor that is applied later. In
    // the example of a label growing from 4 to 6, the rise is 2, so a body point at 7 ends at 9
    // and the finished shape is taller than the set height by 2.
    const float rise = sz > 0.0f ? std::max(0.0f, sl - sz) * Hl / sz : 0.0f;
    // Normals take the inverse factors, or they would tilt off a surface stretched unevenly, and
    // are then brought back to unit length. Doubling only the width turns (0.71, 0, 0.71) into
    // about (0.45, 0, 0.89).
    const float ix = 1.0f / sx, iz = 1.0f / sz, il = 1.0f / sl;

    builder->Begin();
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshPart& part = *parts[i];
        // Works on a copy, so scaling does not build up from one build to the next.
        std::vector<Vertex> vertices = part.vertices;
        const bool label = int(i) == labelPart || int(i) == labelBackPart;
        for (Vertex& v : vertices) {
            if (label) {
                v.pos = {v.pos.x * sx, v.pos.y * sx, v.pos.z * sl + shift};
                v.normal = Normalised({v.normal.x * ix, v.normal.y * ix, v.normal.z * il});
            } else {
                // Above the label's middle the body makes room for a label that grew faster.
                const float z = v.pos.z > middle ? v.pos.z + rise : v.pos.z;
                v.pos = {v.pos.x * sx, v.pos.y * sx, z * sz};
                v.normal = Normalised({v.normal.x * ix, v.normal.y * ix, v.normal.z * iz});
            }
        }
        builder->AddMesh(part.name, vertices, part.indices, part.material, part.parameters);
    }
    builder->End();
}

void GeneratorPharma::CopyDimensionsTo(GeneratorPharma* copy) const
{
    // A generator not yet built or sized passes on a diameter of 0, and the copy then takes the
    // model's size at its own first build.
    copy->diameter = diameter;
    copy->height = height;
    copy->labelHeight = labelHeight;
}

void GeneratorPharma::Save(ISaver* saver)
{
    SaveFloat(saver, "diameter", diameter);
    SaveFloat(saver, "height", height);
    SaveFloat(saver, "label-height", labelHeight);
}

void GeneratorPharma::Load(ILoader* loader)
{
    // A diameter other than 0 read here keeps ReadTemplate from replacing the loaded sizes. The
    // gathered template stays valid, as the sizes are applied only during a build.
    diameter = LoadFloat(loader, "diameter", diameter);
    height = LoadFloat(loader, "height", height);
    labelHeight = LoadFloat(loader, "label-height", labelHeight);
}

QList<QVariantMap> GeneratorPharma::GetProperties()
{
    PropertiesListBuilder list(Title());
    list.AddSlider("Diameter", "diameter", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Height", "height", 0.1f, 2000.0f, 2114, 1);
    list.AddSlider("Label height", "labelHeight", 0.1f, 2000.0f, 2114, 1);
    list.AddButton("Fit to images", "fitShapeToImages");
    return list;
}

QObject* GeneratorPharma::CreateScriptObject()
{
    return new JSGeneratorPharma(this);
}

void GeneratorPharma::SetDiameter(float value)
{
    struct Cmd : ParameterCommand<GeneratorPharma, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPharma::diameter, NotAboveZero(value));
}

void GeneratorPharma::SetHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorPharma, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPharma::height, NotAboveZero(value));
}

void GeneratorPharma::SetLabelHeight(float value)
{
    struct Cmd : ParameterCommand<GeneratorPharma, float>
    {
        using ParameterCommand::ParameterCommand;
    };
    SetParameter<Cmd>(this, host, &GeneratorPharma::labelHeight, NotAboveZero(value));
}

bool GeneratorPharma::DoFitToImages(bool undoable)
{
    const QMap<QString, QSizeF> sizes = PictureSizes(host);
    if (!sizes.contains("Label"))
        return false;
    const QSizeF label = sizes.value("Label");
    // Without a label height (a new jar before its first build) there is no proportion to keep;
    // a picture without area gives no size.
    if (!IsUsable(label) || !(labelHeight > 0.0f))
        return false;
    // The divisor is pi in single precision written out as a double, since the picture's width is
    // the circumference.
    const float newDiameter = float(label.width() / 3.1415927410125732);
    const float newLabelHeight = float(label.height());
    // The height follows the label height, not the diameter: with height 5 and label height 2, a
    // picture 3 high gives a height of 7.5.
    const float newHeight = (newLabelHeight * height) / labelHeight;

    // The 3 is the number of fields, and the two lists below have to keep the same order.
    struct Cmd : FitCommand<GeneratorPharma, 3>
    {
        using FitCommand::FitCommand;
    };
    return ApplyFit<Cmd>(
        this, host, undoable,
        {&GeneratorPharma::diameter, &GeneratorPharma::height, &GeneratorPharma::labelHeight},
        {newDiameter, newHeight, newLabelHeight});
}

void GeneratorPharma::fitShapeToImages()
{
    DoFitToImages(true);
}
