// Easy Lighting: one shadow-casting light "EasyLight" on a sphere of radius 100 around the
// origin, every other light hidden, steered by two angles, a contrast and a blur.
#pragma once

#include "tool_implementation.h"
#include "tool_window.h"

#include <vorta/Tools.h>

#include <QScriptContext>
#include <QScriptEngine>

class INode;

namespace stagehand {

class EasyLightingImplementation : public ToolImplementation
{
    Q_OBJECT
    Q_PROPERTY(float angleH READ GetAngleH WRITE SetAngleH)
    Q_PROPERTY(float angleV READ GetAngleV WRITE SetAngleV)
    Q_PROPERTY(float blur READ GetBlur WRITE SetBlur)
    Q_PROPERTY(float contrast READ GetContrast WRITE SetContrast)
public:
    // Takes over the scene's lighting at once; grouped opens an undo step that the destructor
    // ends (accepted) or cancels.
    EasyLightingImplementation(IScene* scene, bool grouped);
    ~EasyLightingImplementation() override;

    QList<QVariantMap> GetProperties() override;

    float GetAngleH() const { return angleH_; }
    float GetAngleV() const { return angleV_; }
    float GetBlur() const { return blur_; }
    float GetContrast() const { return contrast_; }
    void SetAngleH(float value);
    void SetAngleV(float value);
    void SetBlur(float value);
    void SetContrast(float value);

    INode* Light() const { return light_; }

private:
    void FindLight(INode* node);
    void ReadFromLight();
    void Apply();
    void Store(float& field, float value, float min, float max);

    bool grouped_;
    const float minRadius_ = 0.1f;
    const float maxRadius_ = 30.0f;
    INode* light_ = nullptr;
    float blur_ = 0.5f;
    float angleH_ = 90.0f;
    float angleV_ = 50.0f;
    float contrast_ = 0.3f;
};

class EasyLightingWindow : public ToolWindow
{
    Q_OBJECT
public:
    EasyLightingWindow(IApplicationContext* application, IDocumentContext* document, QWidget* parent);
};

class EasyLightingTool : public ITool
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
