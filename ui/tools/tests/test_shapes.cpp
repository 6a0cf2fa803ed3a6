/*
 * Gives the tests shapes under fixed generator ids, so that tools can be tried without the real
 * generators. RegisterTestShapes registers one class per id; each shape builds the same box and
 * keeps integer values, which Change alters through an undo command when there is a host and
 * directly otherwise.
 */
#include "test_shapes.h"

#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_registration.h>

#include <QUndoCommand>

const char kBoxId[] = "generator.Boxes.Box";
const char kRoundedBoxId[] = "generator.Boxes.RoundedBox";
const char kPaperbackId[] = "generator.Book.Paperback";
const char kDvdId[] = "generator.DiscBox.DVD";
const char kImageId[] = "generator.Images.Image";

namespace {

// Holds both values, so undo and redo write outright and do not depend on the current one.
class ValueCommand : public QUndoCommand
{
public:
    ValueCommand(TestShape* shape, int index, int before, int after)
        : shape_(shape), index_(index), before_(before), after_(after)
    {
    }
    void redo() override { shape_->Write(index_, after_); }
    void undo() override { shape_->Write(index_, before_); }

private:
    TestShape* shape_;
    int index_, before_, after_;
};

} // namespace

// The size is fixed at 2 x 1 x 3 around the origin, whatever the values are.
void TestShape::BuildMesh(IMeshNodeBuilder* builder)
{
    std::vector<Vertex> vertices;
    std::vector<quint32> indices;
    AppendBox({{-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}}, vertices, indices);
    builder->Begin();
    builder->AddMesh(QStringLiteral("body"), vertices, indices, QStringLiteral("Default"), QVariantMap());
    builder->End();
}

void TestShape::Write(int index, int value)
{
    values_[index] = value;
    emit changed();
}

void TestShape::Change(int index, int value)
{
    // An equal value makes neither an undo step nor a changed signal.
    if (values_[index] == value)
        return;
    if (host_)
        host_->Push(new ValueCommand(this, index, values_[index], value));
    else
        Write(index, value);
}

void RegisterTestShapes()
{
    // A static local is initialised once, so repeated calls register nothing twice.
    static const bool done = [] {
        RegisterTestClass<TestShapeOf<kBoxId>>();
        RegisterTestClass<TestShapeOf<kRoundedBoxId>>();
        RegisterTestClass<TestShapeOf<kPaperbackId>>();
        RegisterTestClass<TestShapeOf<kDvdId>>();
        RegisterTestClass<TestShapeOf<kImageId>>();
        return true;
    }();
    (void)done;
}
