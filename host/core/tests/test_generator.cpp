/*
 * Builds the meshes of two test generators and makes the box's width undoable. A width set with a
 * host present travels as a command through the host's Push, and the command writes the field and
 * emits the change signal; without a host the field is written directly. The box is emitted in two
 * parts so that tests can tell materials and parts apart, and counters record builds and change
 * signals.
 */
#include "test_generator.h"

#include <vortatest/mesh_fixtures.h>

#include <vorta/Mesh.h>

// Writes the field as a friend instead of calling SetWidth, which would push another command from
// inside redo or undo.
class SetWidthCommand : public QUndoCommand
{
public:
    SetWidthCommand(TestBoxGenerator* generator, float oldValue, float newValue)
        : generator_(generator), old_(oldValue), new_(newValue)
    {
    }
    // A QUndoStack runs redo as it takes a command, so the first change of the width also happens
    // here.
    void redo() override { Apply(new_); }
    void undo() override { Apply(old_); }

private:
    void Apply(float value)
    {
        if (generator_->width_ == value)
            return;
        generator_->width_ = value;
        emit generator_->changed();
    }
    TestBoxGenerator* generator_;
    float old_;
    float new_;
};

TestBoxGenerator::TestBoxGenerator()
{
    connect(this, &IGenerator::changed, this, [this]() { ++changedCount; });
}

bool TestBoxGenerator::FitToImages()
{
    // Without a host the map is empty and nothing fits. A new width is set without a command or
    // signal; the return value alone tells the caller.
    const QMap<QString, QSizeF> sizes = host_ ? host_->MaterialImageSizes() : QMap<QString, QSizeF>();
    if (!sizes.contains(QStringLiteral("Front")))
        return false;
    const float width = float(sizes.value(QStringLiteral("Front")).width());
    if (width == width_)
        return false;
    width_ = width;
    return true;
}

void TestBoxGenerator::SetWidth(float width)
{
    if (width == width_)
        return;
    if (!host_) {
        width_ = width;
        return;
    }
    host_->Push(new SetWidthCommand(this, width_, width));
}

void TestBoxGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    ++buildCount;
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    // Centred in x and y with its base at z = 0: a width of 10 spans x from -5 to 5.
    const TBBox<float> box{{-width_ / 2, -length_ / 2, 0.0f}, {width_ / 2, length_ / 2, height_}};
    AppendBox(box, vertices, indices);
    // AppendBox writes the -y face fourth (vertices 12..15, triangles 6..7).
    std::vector<Vertex> front(vertices.begin() + 12, vertices.begin() + 16);
    // The copied corners are numbered from 0 again, since the box's own indices for this face
    // point at 12 to 15.
    std::vector<quint32> frontIndices = {0, 2, 1, 0, 3, 2};
    std::vector<quint32> bodyIndices;
    for (size_t t = 0; t < indices.size(); t += 3) {
        // Six indices make a face, so t = 18 and t = 21 both give 3 and are left out. The body
        // keeps the full vertex list, with the front's corners unused.
        if (t / 6 != 3)
            bodyIndices.insert(bodyIndices.end(), indices.begin() + t, indices.begin() + t + 3);
    }
    QVariantMap frontMaterial;
    frontMaterial.insert(QStringLiteral("opacity"), QStringLiteral("0.5"));
    builder->Begin();
    builder->AddMesh(QStringLiteral("Front"), front, frontIndices, QStringLiteral("Front"), frontMaterial);
    builder->AddMesh(QStringLiteral("Body"), vertices, bodyIndices, QStringLiteral("Body"), QVariantMap());
    builder->End();
}

IGenerator* TestBoxGenerator::Clone() const
{
    // The copy starts without a host and with its counters at 0; length and height keep their
    // defaults, as nothing changes them.
    TestBoxGenerator* copy = new TestBoxGenerator;
    copy->width_ = width_;
    return copy;
}

void TestBoxGenerator::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("width"), width_);
}

void TestBoxGenerator::Load(ILoader* loader)
{
    // A missing key keeps the present width.
    width_ = loader->Value(QStringLiteral("width"), width_).toFloat();
}

void TestCentredCubeGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox(TBBox<float>{{-4.0f, -4.0f, -4.0f}, {4.0f, 4.0f, 4.0f}}, vertices, indices);
    builder->Begin();
    builder->AddMesh(QStringLiteral("Body"), vertices, indices, QStringLiteral("Body"), QVariantMap());
    builder->End();
}
