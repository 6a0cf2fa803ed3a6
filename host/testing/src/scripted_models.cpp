/*
 * Supplies model nodes whose geometry is written by the test instead of parsed from model bytes.
 * The factory picks a script by the bytes it is given and creates a node with a record that both
 * share. The node logs what is done to it in that record and works out its posed parts anew for
 * each bounding box or mesh request.
 */
#include <vortatest/scripted_models.h>

#include <vortatest/mesh_fixtures.h>

#include <foundation/BBox.h>
#include <vorta/Exceptions.h>

ScriptedModel ScriptedModel::Box(const QString& part, const QString& material, const TBBox<float>& box)
{
    ScriptedModel model;
    model.AddBox(part, material, box);
    return model;
}

// Adds one more part and returns the model itself, so calls can be chained.
ScriptedModel& ScriptedModel::AddBox(const QString& part, const QString& material, const TBBox<float>& box)
{
    ScriptedPart p;
    p.name = part;
    p.material = material;
    AppendBox(box, p.vertices, p.indices);
    parts.push_back(p);
    return *this;
}

ScriptedModelNode::ScriptedModelNode(const ScriptedModel& model, std::shared_ptr<ScriptedModelRecord> record)
    : model_(model), record_(std::move(record))
{
}

ScriptedModelNode::~ScriptedModelNode()
{
    // The factory keeps the record too, so a test can still read it after the node is gone.
    record_->deleted = true;
}

void ScriptedModelNode::Load(const QByteArray& modelBytes, const QVariantMap& materials, void*)
{
    // Thrown before anything is recorded, so loadCount counts only loads that got data.
    if (modelBytes.isEmpty())
        throw LoadingException(QStringLiteral("No model data"));
    ++record_->loadCount;
    record_->materials = materials;
    materials_ = materials;
}

std::vector<ScriptedPart> ScriptedModelNode::Posed() const
{
    // Poses a fresh copy each time; posing model_.parts in place would let the changes of
    // successive positions add up.
    std::vector<ScriptedPart> parts = model_.parts;
    if (model_.pose)
        model_.pose(fraction_, parts);
    return parts;
}

// Covers the posed parts before scale and offset, hidden ones included, so it can differ from what
// EmitMeshes hands out.
TBBox<float> ScriptedModelNode::BoundingBox() const
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const ScriptedPart& part : Posed()) {
        for (const Vertex& v : part.vertices)
            box.Grow(v.pos);
    }
    return box;
}

void ScriptedModelNode::SetAnimationPosition(float fraction)
{
    record_->animationPositions.push_back(fraction);
    fraction_ = fraction;
}

void ScriptedModelNode::Scale(const TVec3<float>& factors)
{
    record_->scales.push_back(factors);
    // Replaces the previous factors instead of multiplying them; the record keeps the full
    // history.
    scale_ = factors;
}

void ScriptedModelNode::Translate(const TVec3<float>& offset)
{
    record_->translations.push_back(offset);
    offset_ = offset;
}

void ScriptedModelNode::SetPartVisible(const QString& partName, bool visible)
{
    record_->visibility.emplace_back(partName, visible);
    // Stores the opposite of visible, so a part never mentioned defaults to shown.
    hidden_.insert(partName, !visible);
}

void ScriptedModelNode::EmitMeshes(IMeshNodeBuilder* builder)
{
    ++record_->emitCount;
    for (ScriptedPart& part : Posed()) {
        if (hidden_.value(part.name, false))
            continue;
        for (Vertex& v : part.vertices) {
            // Scale comes before offset: x = 2 with scale 3 and offset 1 gives 7. This changes the
            // posed copy, so repeated calls start from the same geometry.
            v.pos = TVec3<float>{v.pos.x * scale_.x + offset_.x, v.pos.y * scale_.y + offset_.y,
                                 v.pos.z * scale_.z + offset_.z};
            v.mark = -1;
        }
        // Parameters are looked up by material name among those passed to Load; an unknown name
        // gives an empty map.
        builder->AddMesh(part.name, part.vertices, part.indices, part.material,
                         materials_.value(part.material).toMap());
    }
}

void ScriptedModelFactory::SetDefaultModel(const ScriptedModel& model)
{
    default_.reset(new ScriptedModel(model));
}

ModelNode* ScriptedModelFactory::CreateModelNode(const QByteArray& modelBytes)
{
    const ScriptedModel* model = nullptr;
    // An exact match of the bytes wins, even for empty bytes. The default model serves only
    // non-empty bytes, and with neither the caller gets null.
    const auto it = models_.constFind(modelBytes);
    if (it != models_.constEnd())
        model = &it.value();
    else if (default_ && !modelBytes.isEmpty())
        model = default_.get();
    if (!model)
        return nullptr;
    auto record = std::make_shared<ScriptedModelRecord>();
    record->createdFrom = modelBytes;
    created_.push_back(record);
    return new ScriptedModelNode(*model, record);
}
