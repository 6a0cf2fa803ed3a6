// Step and Repeat: one shape turned into a grid of copies (columns along x, rows along y,
// layers along z) gathered in a group that takes over the shape's place and transform.
#pragma once

#include "tool_implementation.h"
#include "tool_window.h"

#include <vorta/Common.h>
#include <vorta/Tools.h>

#include <QScriptContext>
#include <QScriptEngine>

class INode;

namespace stagehand {

class StepAndRepeatImpl : public ToolImplementation
{
    Q_OBJECT
    Q_PROPERTY(int repeatX READ GetRepeatX WRITE SetRepeatX)
    Q_PROPERTY(int repeatY READ GetRepeatY WRITE SetRepeatY)
    Q_PROPERTY(int repeatZ READ GetRepeatZ WRITE SetRepeatZ)
    Q_PROPERTY(float stepX READ GetStepX WRITE SetStepX)
    Q_PROPERTY(float stepY READ GetStepY WRITE SetStepY)
    Q_PROPERTY(float stepZ READ GetStepZ WRITE SetStepZ)
public:
    // Builds the group and the default grid at once; without a source the first selected node
    // is repeated. grouped opens an undo step that the destructor ends (accepted) or cancels.
    StepAndRepeatImpl(IScene* scene, bool grouped, INode* source);
    ~StepAndRepeatImpl() override;

    QList<QVariantMap> GetProperties() override;

    int GetRepeatX() const { return repeat_[0]; }
    int GetRepeatY() const { return repeat_[1]; }
    int GetRepeatZ() const { return repeat_[2]; }
    float GetStepX() const { return step_[0]; }
    float GetStepY() const { return step_[1]; }
    float GetStepZ() const { return step_[2]; }
    void SetRepeatX(int value) { SetRepeat(0, value); }
    void SetRepeatY(int value) { SetRepeat(1, value); }
    void SetRepeatZ(int value) { SetRepeat(2, value); }
    void SetStepX(float value) { SetStep(0, value); }
    void SetStepY(float value) { SetStep(1, value); }
    void SetStepZ(float value) { SetStep(2, value); }

    INode* Source() const { return source_; }
    INode* Group() const { return group_; }
    const NodeList& Copies() const { return copies_; }

private:
    void SetRepeat(int axis, int value);
    void SetStep(int axis, float value);
    void Update(bool rebuild);
    QString CellName(int number) const;

    bool grouped_;
    INode* source_ = nullptr;
    NodeList copies_;
    INode* group_ = nullptr;
    int repeat_[3] = {3, 3, 1};
    float step_[3] = {1, 1, 1};
};

class StepAndRepeatWindow : public ToolWindow
{
    Q_OBJECT
public:
    StepAndRepeatWindow(IApplicationContext* application, IDocumentContext* document, QWidget* parent);
};

class StepAndRepeatTool : public ITool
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
