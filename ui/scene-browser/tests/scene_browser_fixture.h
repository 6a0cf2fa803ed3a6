// A windowed document of the stand-in host with the scene browser's panes, and a small
// two-part generator, for the scene browser's tests.
#pragma once

#include "scene_panel_plugin.h"

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_scene.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QUndoStack>
#include <gtest/gtest.h>

// Two boxes, "Lid" above "Body", each of the material of its name.
class TwoPartGenerator : public IGenerator, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)

public:
    static const char* staticClassName() { return "generator.SceneBrowserTest.TwoPart"; }

    Q_INVOKABLE TwoPartGenerator() = default;

    void SetHost(IGeneratorHost*) override {}
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {QStringLiteral("Lid"), QStringLiteral("Body")}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override { return new TwoPartGenerator; }

    QList<QVariantMap> GetProperties() override;

    float GetWidth() const { return width; }
    // Sets the value and tells nobody, so that tests decide which change the scene reports.
    void SetWidth(float value) { width = value; }

private:
    float width = 10.0f;
};

class SceneBrowserTest : public ::testing::Test
{
protected:
    SceneBrowserTest();

    // Nodes under parent (the root when null), each one undo step.
    INode* AddGroup(const QString& name, INode* parent = nullptr);
    INode* AddLight(const QString& name, INode* parent = nullptr);
    INode* AddShape(const QString& name, INode* parent = nullptr);
    INode* AddModel(const QString& name, INode* parent = nullptr);
    void Select(const NodeList& nodes) { scene->SetSelection(nodes, SELECTION_REPLACE); }
    QUndoStack* Undo() const { return document->Undo()->Stack(); }
    // The first pane of that id added by the scene browser, or null.
    QWidget* Pane(const QString& buttonId) const { return ui->FindPanel(buttonId); }
    // Panes on the right still alive, in the order they were added.
    std::vector<RecordingUserInterface::Panel> RightPanes() const;

    ScenePanelPlugin plugin;
    TestHost host;
    Document* document = nullptr;
    RecordingUserInterface* ui = nullptr;
    HostScene* scene = nullptr;
};
