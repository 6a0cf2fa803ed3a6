// The stack tool: piles flat shapes on the floor, optionally repeating the list, turning and
// shifting each layer with seeded disorder.
#pragma once

#include <vorta/Common.h>
#include <vorta/Tools.h>
#include <vorta/UserInterface.h>

#include <QDialog>
#include <QScriptContext>
#include <QScriptEngine>
#include <QVariantMap>
#include <memory>

class INode;
class IScene;
class QListWidget;
class PropertyListWidget;

namespace stagehand {

// Whether shapes of that generator id (any case) can be stacked; properties gets the values
// that lay the shape flat.
bool IsStackableType(const QString& typeId, QVariantMap& properties);
// Whether the node is a stackable shape; with apply its generator is laid flat.
bool PrepareStackNode(INode* node, bool apply);
// Drops the nodes that cannot be stacked: 0 none dropped, 1 none left, 2 some dropped.
int FilterStackableNodes(NodeList& nodes);

class StackBuilder
{
public:
    // Gathers the nodes in a new group "Stack" under the root, copies them for every repeat
    // after the first and lays them out as a straight pile.
    StackBuilder(const NodeList& nodes, IScene* scene, int repeats, bool withUndoStep);
    // Ends the undo step when committed, discards it otherwise.
    ~StackBuilder();

    void Layout();

    NodeList nodes;
    IScene* scene;
    INode* group = nullptr;
    int seed = 0;
    float twistStep = 0;
    float twistDisorder = 0;
    float offsetX = 0;
    float offsetY = 0;
    float offsetDisorder = 0;
    bool committed = false;
    bool ownsUndoStep;
};

class StackWindow : public QDialog, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)
    Q_PROPERTY(int generationRepeatList READ GetRepeatList WRITE SetRepeatList)
    Q_PROPERTY(int generationSeed READ GetSeed WRITE SetSeed)
    Q_PROPERTY(float twistStep READ GetTwistStep WRITE SetTwistStep)
    Q_PROPERTY(float twistDisorder READ GetTwistDisorder WRITE SetTwistDisorder)
    Q_PROPERTY(float offsetX READ GetOffsetX WRITE SetOffsetX)
    Q_PROPERTY(float offsetY READ GetOffsetY WRITE SetOffsetY)
    Q_PROPERTY(float offsetDisorder READ GetOffsetDisorder WRITE SetOffsetDisorder)
public:
    StackWindow(const NodeList& nodes, IApplicationContext* application, IDocumentContext* document,
                int initialRepeats, QWidget* parent);
    ~StackWindow() override;

    QList<QVariantMap> GetProperties() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void RebuildStack(const NodeList& nodes, int repeats);

    int GetRepeatList() const { return repeatCount; }
    int GetSeed() const { return builder->seed; }
    float GetTwistStep() const { return builder->twistStep; }
    float GetTwistDisorder() const { return builder->twistDisorder; }
    float GetOffsetX() const { return builder->offsetX; }
    float GetOffsetY() const { return builder->offsetY; }
    float GetOffsetDisorder() const { return builder->offsetDisorder; }
    void SetRepeatList(int value);
    void SetSeed(int value);
    void SetTwistStep(float value);
    void SetTwistDisorder(float value);
    void SetOffsetX(float value);
    void SetOffsetY(float value);
    void SetOffsetDisorder(float value);

    StackBuilder* Builder() const { return builder.get(); }
    QListWidget* NodeListWidget() const { return nodeList; }

signals:
    void sortStackImpl();

private slots:
    void onAccept();
    void onSortStackImpl();

private:
    template <typename T> void SetLayoutValue(T StackBuilder::*field, T value);

    QListWidget* nodeList;
    NodeList nodes;
    IScene* scene;
    std::unique_ptr<StackBuilder> builder;
    PropertyListWidget* propertiesList = nullptr;
    PropertyWidgetHelper propertyHelper;
    int repeatCount;
};

class StackTool : public ITool
{
public:
    QString GetName() const override;
    QKeySequence GetShortcut() const override;
    int GetOrder() const override;
    bool IsEnabled(const IDocumentContext* document) const override;
    void Execute(IDocumentContext* document) override;
    void Register(IDocumentContext* document) override;

    static QScriptValue ScriptFunction(QScriptContext* context, QScriptEngine* engine);
};

} // namespace stagehand
