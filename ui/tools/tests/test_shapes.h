// Generators for the stack tests: a 2 x 1 x 3 box (x, y, z) under any creatable id, with the
// integer properties that lay some shapes flat ("type", "coverAngle", "bend"), each change an
// undoable command of the host.
#pragma once

#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QObject>

class TestShape : public IGenerator, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
    Q_PROPERTY(int type READ GetType WRITE SetType)
    Q_PROPERTY(int coverAngle READ GetCoverAngle WRITE SetCoverAngle)
    Q_PROPERTY(int bend READ GetBend WRITE SetBend)
public:
    explicit TestShape(const char* id) : id_(id) {}

    void SetHost(IGeneratorHost* host) override { host_ = host; }
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {QStringLiteral("Default")}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;

    const char* ClassName() const override { return id_; }
    void Save(ISaver*) override {}
    void Load(ILoader*) override {}

    int GetType() const { return values_[0]; }
    int GetCoverAngle() const { return values_[1]; }
    int GetBend() const { return values_[2]; }
    void SetType(int value) { Change(0, value); }
    void SetCoverAngle(int value) { Change(1, value); }
    void SetBend(int value) { Change(2, value); }

    void Write(int index, int value);

protected:
    void CopyFrom(const TestShape& other)
    {
        for (int i = 0; i < 3; ++i)
            values_[i] = other.values_[i];
    }

private:
    void Change(int index, int value);

    const char* id_;
    IGeneratorHost* host_ = nullptr;
    int values_[3] = {2, 30, 1};
};

template <const char* Id> class TestShapeOf : public TestShape
{
public:
    TestShapeOf() : TestShape(Id) {}
    static const char* staticClassName() { return Id; }
    IGenerator* Clone() const override
    {
        TestShapeOf* copy = new TestShapeOf;
        copy->CopyFrom(*this);
        return copy;
    }
};

// Registers the test shapes under the ids of the stack tests (once a process).
void RegisterTestShapes();

extern const char kBoxId[];
extern const char kRoundedBoxId[];
extern const char kPaperbackId[];
extern const char kDvdId[];
extern const char kImageId[];
