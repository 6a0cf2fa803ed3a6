/*
 * Gives each scene browser test a fresh host, plugin, windowed document and scene, and short ways
 * to fill that scene. The constructor sets document, ui and scene, which the helpers then use.
 * Each helper makes one node and puts it under the given parent or the root; a shape names the
 * two-box generator that the constructor registers.
 */
#include "scene_browser_fixture.h"

#include <hostcore/light_node.h>
#include <hostcore/mesh_node.h>
#include <vortatest/test_registration.h>
#include <vortaui/PropertiesList.h>

void TwoPartGenerator::BuildMesh(IMeshNodeBuilder* builder)
{
    std::vector<Vertex> lid, body;
    std::vector<quint32> lidIndices, bodyIndices;
    // With the default width of 10 both boxes span x from -5 to 5. They meet at z = 6: the lid is
    // one unit high, the body six.
    AppendBox(TBBox<float>{{-width / 2, -2.0f, 6.0f}, {width / 2, 2.0f, 7.0f}}, lid, lidIndices);
    AppendBox(TBBox<float>{{-width / 2, -2.0f, 0.0f}, {width / 2, 2.0f, 6.0f}}, body, bodyIndices);
    builder->Begin();
    builder->AddMesh(QStringLiteral("Lid"), lid, lidIndices, QStringLiteral("Lid"), QVariantMap());
    builder->AddMesh(QStringLiteral("Body"), body, bodyIndices, QStringLiteral("Body"), QVariantMap());
    builder->End();
}

QList<QVariantMap> TwoPartGenerator::GetProperties()
{
    PropertiesListBuilder builder("Two parts");
    builder.AddSlider("Width", "width", 1, 100, 0, 2);
    return builder;
}

SceneBrowserTest::SceneBrowserTest()
{
    // gtest constructs the fixture anew for each test, but a static local is initialised once per
    // process, so the class is registered once.
    static const bool registered = (RegisterTestClass<TwoPartGenerator>(), true);
    Q_UNUSED(registered);
    host.App().InitializePlugins({&plugin});
    document = host.NewDocument(true);
    ui = host.WindowOf(document);
    scene = document->HostSceneObject();
}

namespace {

HostNode* ParentOf(HostScene* scene, INode* parent)
{
    // The cast is unchecked: parent must be a node of the host's own type.
    return parent ? static_cast<HostNode*>(parent) : static_cast<HostNode*>(scene->Root());
}

} // namespace

INode* SceneBrowserTest::AddGroup(const QString& name, INode* parent)
{
    HostNode* node = scene->CreateGroup(name);
    scene->AddNode(node, ParentOf(scene, parent));
    return node;
}

INode* SceneBrowserTest::AddLight(const QString& name, INode* parent)
{
    HostNode* node = scene->CreateLight(name);
    scene->AddNode(node, ParentOf(scene, parent));
    return node;
}

INode* SceneBrowserTest::AddShape(const QString& name, INode* parent)
{
    HostNode* node = scene->CreateMesh(name, TwoPartGenerator::staticClassName());
    scene->AddNode(node, ParentOf(scene, parent));
    return node;
}

INode* SceneBrowserTest::AddModel(const QString& name, INode* parent)
{
    return AddBoxNode(scene, name, TBBox<float>{{0, 0, 0}, {1, 1, 1}}, "Carton", QVariantMap(),
                      ParentOf(scene, parent));
}

std::vector<RecordingUserInterface::Panel> SceneBrowserTest::RightPanes() const
{
    std::vector<RecordingUserInterface::Panel> panes;
    for (const auto& panel : ui->panels)
        if (panel.widget && panel.side == 0)
            panes.push_back(panel);
    return panes;
}
