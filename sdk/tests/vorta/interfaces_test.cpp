// The binding layouts and the interface ids of the SDK headers.
#include <vorta/Vorta.h>

#include <QObject>
#include <cstddef>
#include <gtest/gtest.h>

// Compiled plug-ins and the upload code both rely on these offsets, so a new or moved field in
// Vertex breaks them even where everything still compiles.
TEST(VertexLayout, SixtyBytesInUploadOrder)
{
    // The views upload vertices with stride 60: position 0, normal 12, tangent 24, binormal 36,
    // uv 48, mark 56.
    EXPECT_EQ(sizeof(Vertex), 60u);
    EXPECT_EQ(offsetof(Vertex, pos), 0u);
    EXPECT_EQ(offsetof(Vertex, normal), 12u);
    EXPECT_EQ(offsetof(Vertex, tangent), 24u);
    EXPECT_EQ(offsetof(Vertex, binormal), 36u);
    EXPECT_EQ(offsetof(Vertex, u), 48u);
    EXPECT_EQ(offsetof(Vertex, v), 52u);
    EXPECT_EQ(offsetof(Vertex, mark), 56u);
}

// With the total size fixed and alpha in the last place, neither colour type has room for padding
// or a further channel.
TEST(ValueLayouts, ColoursAreFourFloatsOrFourBytes)
{
    EXPECT_EQ(sizeof(ColorF), 16u);
    EXPECT_EQ(offsetof(ColorF, a), 12u);
    // One byte per channel, so alpha at offset 3 is the last byte in memory whatever the byte
    // order of the machine.
    EXPECT_EQ(sizeof(RGBA), 4u);
    EXPECT_EQ(offsetof(RGBA, a), 3u);
}

namespace {

// A plug-in object offering two queried interfaces.
class TestPlugin : public QObject, public IPlugin, public IScriptable
{
    Q_OBJECT
    Q_INTERFACES(IPlugin IScriptable)
public:
    void Initialize(IApplicationContext*) override { initialized = true; }
    void InitializeDocument(IDocumentContext*) override {}
    QObject* CreateScriptObject() override { return nullptr; }

    // Records that Initialize was called; the casts below do not need it.
    bool initialized = false;
};

// A node that is also a mesh node, as the host's are.
class TestMeshNode : public INode, public IMeshNode
{
    Q_OBJECT
    Q_INTERFACES(IMeshNode)
public:
    int GetType() const override { return NODE_TYPE_MESH; }
    QString GetName() const override { return QString(); }
    void SetName(const QString&) override {}
    INode* GetParent() const override { return nullptr; }
    // Mesh nodes here are leaves with neither parent nor scene; only the type, the box and the
    // casts matter to the test.
    NodeList GetChildren() const override { return NodeList(); }
    IScene* GetScene() const override { return nullptr; }
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    bool IsDeleted() const override { return false; }
    const Matrix& GetMatrix() const override { return m_matrix; }
    INode* AddGroup(const QString&) override { return nullptr; }
    INode* AddLight(const QString&) override { return nullptr; }
    INode* AddMesh(const QString&, const QString&) override { return nullptr; }

    std::vector<IMesh*> GetMeshes() const override { return {}; }
    std::vector<IMaterial*> GetMaterials() const override { return {}; }
    // Six different numbers, so that a swapped axis or corner shows up in GetBoundingBox.
    TBBox<float> GetBBox() const override { return {{1, 2, 3}, {4, 5, 6}}; }
    IGenerator* GetGenerator() const override { return nullptr; }
    void PutToTheFloor() override {}
    void NormalizeScaleAndPosition() override {}

private:
    // The braces zero all the elements; no test reads them.
    Matrix m_matrix{};
};

} // namespace

TEST(InterfaceIds, QueriedByIdAndByClassName)
{
    TestPlugin plugin;
    // Going through a QObject pointer makes the casts below ask at run time; from a TestPlugin
    // pointer the compiler could convert without the ids.
    QObject* object = &plugin;

    // The interface is a second base and lies at another address than the QObject, so the right
    // result is the adjusted pointer, not the object's own.
    EXPECT_EQ(qobject_cast<IPlugin*>(object), static_cast<IPlugin*>(&plugin));
    EXPECT_EQ(qobject_cast<IScriptable*>(object), static_cast<IScriptable*>(&plugin));
    // qt_metacast returns void*, which the caller takes to be the interface itself. The inner cast
    // therefore moves to the IPlugin part before the outer one drops the type.
    EXPECT_EQ(object->qt_metacast("com.quorvex.cartana.IPlugin"),
              static_cast<void*>(static_cast<IPlugin*>(&plugin)));
    // The plain class name is accepted beside the full id and must lead to the same address.
    EXPECT_EQ(object->qt_metacast("IPlugin"), static_cast<void*>(static_cast<IPlugin*>(&plugin)));
    // An interface that the class does not list in Q_INTERFACES gives null, not an error.
    EXPECT_EQ(qobject_cast<ISerializable*>(object), nullptr);
    EXPECT_EQ(qobject_cast<IMeshNode*>(object), nullptr);
}

// The ids are compared as text between separately built libraries, so changing one letter would
// make qobject_cast return null for plug-ins built with the old id.
TEST(InterfaceIds, LiteralIds)
{
    EXPECT_STREQ(qobject_interface_iid<IPlugin*>(), "com.quorvex.cartana.IPlugin");
    EXPECT_STREQ(qobject_interface_iid<ISerializable*>(), "com.quorvex.cartana.ISerializable");
    EXPECT_STREQ(qobject_interface_iid<IMeshNode*>(), "com.quorvex.cartana.IMeshNode");
    EXPECT_STREQ(qobject_interface_iid<IDocumentContext*>(), "com.quorvex.cartana.IDocumentContext");
    EXPECT_STREQ(qobject_interface_iid<IJobManager*>(), "com.quorvex.cartana.IJobManager");
    EXPECT_STREQ(qobject_interface_iid<IScriptRunnerOutput*>(), "com.quorvex.cartana.IScriptRunnerOutput");
}

// INode is a QObject class and is found by its meta-object, while IMeshNode is found by its
// interface id. One node must answer to both.
TEST(InterfaceIds, SdkQObjectBasesAreFoundThroughLibvorta)
{
    TestMeshNode node;
    QObject* object = &node;
    EXPECT_EQ(qobject_cast<INode*>(object), static_cast<INode*>(&node));
    EXPECT_EQ(qobject_cast<IMeshNode*>(object), static_cast<IMeshNode*>(&node));
    EXPECT_STREQ(INode::staticMetaObject.className(), "INode");

    // TestMeshNode does not define GetBoundingBox; the inherited one must put out the box from
    // GetBBox as minimum x, y, z and then maximum x, y, z.
    float box[6];
    node.GetBoundingBox(box);
    const float expected[6] = {1, 2, 3, 4, 5, 6};
    // The index is added to the message to show which of the six numbers is wrong.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], expected[i]) << i;
}

TEST(Signals, NormalisedSignaturesMatchTheOldStyleSpelling)
{
    // indexOfSignal returns -1 when nothing matches. The text must be in normalised form: no
    // needless spaces, and a type passed by const reference written as the bare type, while the
    // const of a pointer's target stays.
    EXPECT_GE(IScene::staticMetaObject.indexOfSignal("nodeChanged(const INode*,eNodeChangedFlags)"), 0);
    EXPECT_GE(IScene::staticMetaObject.indexOfSignal("afterSceneUpdate(sSceneModifications)"), 0);
    EXPECT_GE(IRender::staticMetaObject.indexOfSignal("done(eRenderExitCode)"), 0);
    EXPECT_GE(ISettings::staticMetaObject.indexOfSignal("onValueChanged(QString,QVariant)"), 0);
}

TEST(Exceptions, MessageAndUtf8)
{
    try {
        // The arguments are the function, the parameter and the message, in that order; the checks
        // below would catch a swap.
        throw InvalidParameterException("Render::Init()", "props",
                                        QString::fromUtf8("The 'width' property is missed \u00e9"));
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), QString::fromUtf8("The 'width' property is missed \u00e9"));
        // The message is a QString, but what() returns it as UTF-8, so the accented letter comes
        // out as the two bytes c3 a9.
        EXPECT_STREQ(e.what(), "The 'width' property is missed \xc3\xa9");
        // The exception is caught as its base class by reference, so the full object is still
        // there and the extra fields can be reached.
        const auto* p = dynamic_cast<const InvalidParameterException*>(&e);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetFunction(), "Render::Init()");
        EXPECT_EQ(p->GetParameter(), "props");
    }
    // The size asked for travels apart from the message, so a handler need not parse it out of the
    // text.
    OutOfMemoryException oom("no room", 1234);
    EXPECT_EQ(oom.GetSize(), 1234u);
}

#include "interfaces_test.moc"
