/*
 * Drives a scene's lighting from four numbers. Constructing EasyLightingImplementation already
 * changes the scene: it finds or adds the named light, hides lights with other names and writes
 * its settings out. Each setter then goes through Store, which limits the value and calls Apply,
 * the one place that writes the light's settings and the ambient level. The dialog runs this
 * grouped as one undo step, while the script function runs it ungrouped and sets just the
 * parameters it was given.
 */
#include "easy_lighting.h"

#include "plugin_context.h"
#include "script_call.h"
#include "toolbar_helpers.h"

#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>
#include <vortaui/PropertiesList.h>

#include <foundation/Rotation.h>
#include <foundation/Vector.h>

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace stagehand {

namespace {

const char kLightName[] = "EasyLight";

// NaN passes through unchanged because both comparisons are false, so Store filters it out
// beforehand.
float Limit(float value, float min, float max)
{
    return std::min(std::max(value, min), max);
}

} // namespace

EasyLightingImplementation::EasyLightingImplementation(IScene* scene, bool grouped)
    : ToolImplementation(scene), grouped_(grouped)
{
    // The undo step has to open before the first change, or cancelling could not bring back the
    // floor setting and the hidden lights.
    if (grouped_)
        scene_->BeginModification();
    scene_->SetDiffuseFloorLighting(false);
    FindLight(scene_->GetRoot());
    // A light left by an earlier run is read back, so the sliders start from its state; a new one
    // gets the member defaults.
    if (!light_) {
        light_ = scene_->GetRoot()->AddLight(QString::fromLatin1(kLightName));
        Apply();
    } else {
        ReadFromLight();
    }
}

EasyLightingImplementation::~EasyLightingImplementation()
{
    if (!grouped_)
        return;
    if (accepted_)
        scene_->EndModification();
    else
        scene_->CancelModification();
}

QList<QVariantMap> EasyLightingImplementation::GetProperties()
{
    // The keys are the names of the class's Q_PROPERTYs, and the angle ranges repeat the limits in
    // SetAngleH and SetAngleV, so change them together.
    PropertiesListBuilder builder(QStringLiteral("Easy Lighting"));
    builder.AddPanel(QStringLiteral("Shadow Parameters"));
    builder.AddSlider(QStringLiteral("Horizontal angle"), QStringLiteral("angleH"), -180, 180, 2754, 1);
    builder.AddSlider(QStringLiteral("Vertical angle"), QStringLiteral("angleV"), 1, 89, 2754, 1);
    builder.AddLabel(QString(), 0, 0, 0, QString());
    builder.AddPercentSlider(QStringLiteral("Contrast"), QStringLiteral("contrast"), true);
    builder.AddPercentSlider(QStringLiteral("Blur"), QStringLiteral("blur"), true);
    return builder;
}

void EasyLightingImplementation::Store(float& field, float value, float min, float max)
{
    // A value that is no number leaves the light where it is.
    if (!std::isfinite(value))
        return;
    value = Limit(value, min, max);
    // Compared after limiting: with angleV_ at 89, a request for 120 becomes 89 and the scene is
    // not written again.
    if (value == field)
        return;
    field = value;
    Apply();
}

void EasyLightingImplementation::SetAngleH(float value)
{
    Store(angleH_, value, -180.0f, 180.0f);
}

void EasyLightingImplementation::SetAngleV(float value)
{
    Store(angleV_, value, 1.0f, 89.0f);
}

void EasyLightingImplementation::SetBlur(float value)
{
    Store(blur_, value, 0.0f, 1.0f);
}

void EasyLightingImplementation::SetContrast(float value)
{
    Store(contrast_, value, 0.0f, 1.0f);
}

// Walks depth first, so the first matching light in tree order is kept. The name alone ties it to
// an earlier run.
void EasyLightingImplementation::FindLight(INode* node)
{
    if (node->GetType() == NODE_TYPE_LIGHT) {
        if (node->GetName() == QLatin1String(kLightName)) {
            if (!light_)
                light_ = node;
        } else {
            node->SetVisible(false);
        }
    }
    const NodeList children = node->GetChildren();
    for (INode* child : children)
        FindLight(child);
}

void EasyLightingImplementation::ReadFromLight()
{
    ILightNode* light = qobject_cast<ILightNode*>(light_);
    ITransformations* transform = qobject_cast<ITransformations*>(light_);
    if (!light || !transform) {
        Apply();
        return;
    }
    const float ambient = scene_->GetAmbientLevel();
    const float intensity = light->GetIntensity();
    // Apply writes the contrast as intensity and the rest up to 1 as ambient level, so the light's
    // share of the sum gives the contrast back. Foreign values work too: intensity 0.6 with
    // ambient 0.2 gives 0.75. In a nearly dark scene the share says little, and the default is
    // used.
    if (ambient + intensity < 0.1f) {
        contrast_ = 0.3f;
    } else {
        const float quotient = intensity / (ambient + intensity);
        // A negative or NaN quotient fails the comparison and becomes 0.
        contrast_ = quotient > 0.0f ? std::min(quotient, 1.0f) : 0.0f;
    }
    // Inverts the radius formula in Apply: radius 15.05 gives blur 0.5.
    blur_ = Limit((light->GetRadius() - minRadius_) / (maxRadius_ - minRadius_), 0.0f, 1.0f);

    TVec3<float> p = transform->GetTranslation();
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (length > 0.0f)
        p = TVec3<float>{p.x / length, p.y / length, p.z / length};
    // On the unit vector |z| is the sine of the elevation. The min keeps a rounding error above 1
    // from turning asin into NaN.
    angleV_ = std::asin(std::min(std::fabs(p.z), 1.0f)) * kRadiansToDegrees;
    float x = p.x, y = p.y;
    const float planar = std::sqrt(x * x + y * y);
    if (planar > 0.0f) {
        x /= planar;
        y /= planar;
    }
    const float turn = std::acos(Limit(x, -1.0f, 1.0f)) * kRadiansToDegrees;
    // acos covers only 0 to 180 degrees, so the sign of y picks the side: direction (0, -1) gives
    // 90 and (0, 1) gives -90. A light straight above the origin has x = 0 and ends at -90.
    angleH_ = y < 0.0f ? turn : -turn;
    angleH_ = Limit(angleH_, -180.0f, 180.0f);
    angleV_ = Limit(angleV_, 1.0f, 89.0f);
    // Puts the light at distance 100 with the limited angles, wherever it stood before.
    Apply();
    emit changed();
}

void EasyLightingImplementation::Apply()
{
    light_->SetVisible(true);
    if (ILightNode* light = qobject_cast<ILightNode*>(light_)) {
        light->SetIntensity(contrast_);
        light->SetRadius(minRadius_ + (maxRadius_ - minRadius_) * blur_);
        light->SetAttenuationEnabled(false);
        light->SetCastShadows(true);
    }
    // The order matters. The tilt about Y sets the elevation and the turn about Z keeps it; turned
    // by 90 degrees first, the light would lie on the Y axis, where the tilt has no effect.
    TVec3<float> position{100.0f, 0.0f, 0.0f};
    RotateAroundAxis(position, TVec3<float>{0.0f, 1.0f, 0.0f}, angleV_ * kDegreesToRadians);
    RotateAroundAxis(position, TVec3<float>{0.0f, 0.0f, 1.0f}, angleH_ * kDegreesToRadians);
    if (ITransformations* transform = qobject_cast<ITransformations*>(light_))
        transform->SetTranslation(position, false);
    scene_->SetAmbientLevel(1.0f - contrast_);
}

EasyLightingWindow::EasyLightingWindow(IApplicationContext* application, IDocumentContext* document,
                                       QWidget* parent)
    : ToolWindow(application, document, parent)
{
    Build(new EasyLightingImplementation(scene_, true), QSize(600, 420), QStringLiteral("Easy Lighting"));
}

QString EasyLightingTool::GetName() const
{
    return QStringLiteral("Easy Lighting...");
}

QKeySequence EasyLightingTool::GetShortcut() const
{
    return QKeySequence(Qt::Key_L);
}

int EasyLightingTool::GetOrder() const
{
    return 1;
}

bool EasyLightingTool::IsEnabled(const IDocumentContext*) const
{
    return true;
}

void EasyLightingTool::Execute(IDocumentContext* document)
{
    IUserInterface* window = document->UserInterface();
    window->ExecDialog(new EasyLightingWindow(ApplicationContext(), document, nullptr));
}

// The script runner and the user interface are each optional, so a document may get just one of
// the two registrations.
void EasyLightingTool::Register(IDocumentContext* document)
{
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->RegisterTool("easyLighting", &EasyLightingTool::ScriptFunction);
    if (document->UserInterface())
        new EasyLightToolbarHelper(this, document);
}

QScriptValue EasyLightingTool::ScriptFunction(QScriptContext* context, QScriptEngine* engine)
{
    IDocumentContext* document = nullptr;
    IScriptRunner* runner = nullptr;
    if (!CheckScriptCall(context, engine, 1, "Usage: tools.easyLighting(params)", document, runner))
        return engine->undefinedValue();
    QVariantMap params;
    if (!runner->ParseDictionary(context->argument(0), params)) {
        context->throwError(QStringLiteral("The parameter has to be a dictionary"));
        return engine->undefinedValue();
    }
    // Built only after the dictionary has parsed, because the constructor changes the scene even
    // when no parameter follows.
    EasyLightingImplementation lighting(document->Scene(), false);
    if (params.contains(QStringLiteral("hangle")))
        lighting.SetAngleH(params.value(QStringLiteral("hangle")).toFloat());
    // toFloat gives 0 for text that is no number, which the setter then raises to 1.
    if (params.contains(QStringLiteral("vangle")))
        lighting.SetAngleV(params.value(QStringLiteral("vangle")).toFloat());
    if (params.contains(QStringLiteral("blur")))
        lighting.SetBlur(params.value(QStringLiteral("blur")).toFloat());
    if (params.contains(QStringLiteral("contrast")))
        lighting.SetContrast(params.value(QStringLiteral("contrast")).toFloat());
    lighting.SetAccepted(true);
    return engine->undefinedValue();
}

} // namespace stagehand
