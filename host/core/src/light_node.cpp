/*
 * Keeps a light's settings and turns each accepted change into a command. The setters funnel into
 * SetFloat, SetBool or SetColor, which drop values that change nothing, then hand a
 * SetValueCommand to the scene or, without a scene, run it on the spot. Running the command writes
 * the field and announces NODE_CHANGED_LIGHT. Loading and cloning write the fields directly,
 * without commands or announcements. A new setting therefore has to be added to saving, loading
 * and cloning as well as given a setter.
 */
#include <hostcore/light_node.h>

#include "scene_commands.h"

#include <hostcore/host_scene.h>

#include <vortaui/PropertiesList.h>

#include <algorithm>
#include <cmath>

// A node made this way has no scene, so its setters apply at once.
LightNode::LightNode() : LightNode(nullptr) {}

LightNode::LightNode(HostScene* scene, const QString& name) : HostNode(scene)
{
    name_ = name;
}

// The member pointer lets all float settings share one path. Only the lower limit is applied: with
// minimum 0, -3 becomes 0 and 500 stays 500.
void LightNode::SetFloat(float LightNode::*field, float value, float minimum)
{
    // Tested before the clamp, because std::max(minimum, NaN) yields the minimum and would turn a
    // bad value into a real change.
    if (!std::isfinite(value))
        return;
    value = std::max(minimum, value);
    // Compared after clamping, so setting -3 on a field that is already 0 creates no command.
    if (this->*field == value)
        return;
    // The command keeps this raw pointer, so the node must outlive it. scene_ is read when the
    // command runs, not when it is made, so a node without a scene by then changes silently.
    LightNode* node = this;
    auto* command = new SetValueCommand<float>(
        [node, field](const float& v) {
            node->*field = v;
            if (node->scene_)
                node->scene_->EmitNodeChanged(node, NODE_CHANGED_LIGHT);
        },
        this->*field, value);
    if (scene_)
        scene_->Push(command);
    else {
        // Nothing else would run or keep the command, so it is applied once and deleted; this
        // change cannot be undone.
        command->redo();
        delete command;
    }
}

void LightNode::SetBool(bool LightNode::*field, bool value)
{
    if (this->*field == value)
        return;
    LightNode* node = this;
    auto* command = new SetValueCommand<bool>(
        [node, field](const bool& v) {
            node->*field = v;
            if (node->scene_)
                node->scene_->EmitNodeChanged(node, NODE_CHANGED_LIGHT);
        },
        this->*field, value);
    if (scene_)
        scene_->Push(command);
    else {
        command->redo();
        delete command;
    }
}

void LightNode::SetRadius(float value)
{
    SetFloat(&LightNode::radius_, value, 0.0f);
}

void LightNode::SetIntensity(float value)
{
    SetFloat(&LightNode::intensity_, value, 0.0f);
}

void LightNode::SetColor(const ColorF& value)
{
    // One component that is not finite rejects the whole colour. Finite components are taken as
    // they are, with no clamping to 0..1.
    if (!std::isfinite(value.r) || !std::isfinite(value.g) || !std::isfinite(value.b) ||
        !std::isfinite(value.a))
        return;
    if (value.r == color_.r && value.g == color_.g && value.b == color_.b && value.a == color_.a)
        return;
    LightNode* node = this;
    auto* command = new SetValueCommand<ColorF>(
        [node](const ColorF& v) {
            node->color_ = v;
            if (node->scene_)
                node->scene_->EmitNodeChanged(node, NODE_CHANGED_LIGHT);
        },
        color_, value);
    if (scene_)
        scene_->Push(command);
    else {
        command->redo();
        delete command;
    }
}

void LightNode::SetAttenuationEnabled(bool value)
{
    SetBool(&LightNode::attenuationEnabled_, value);
}

void LightNode::SetAttenuationStart(float value)
{
    SetFloat(&LightNode::attenuationStart_, value, 0.0f);
}

void LightNode::SetAttenuationEnd(float value)
{
    SetFloat(&LightNode::attenuationEnd_, value, 0.0f);
}

void LightNode::SetAttenuationPower(float value)
{
    SetFloat(&LightNode::attenuationPower_, value, 0.0f);
}

void LightNode::SetCastShadows(bool value)
{
    SetBool(&LightNode::castShadows_, value);
}

// The slider maxima limit only the panel: the setters accept larger values. The property names
// here are spelled differently from the saved keys, as in "attenuationStart" and
// "attenuation-start".
QList<QVariantMap> LightNode::GetProperties()
{
    PropertiesListBuilder builder(QStringLiteral("Light"));
    builder.AddSlider(QStringLiteral("Radius"), QStringLiteral("radius"), 0.0f, 100.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Intensity"), QStringLiteral("intensity"), 0.0f, 10.0f, 66, 2);
    builder.AddCheckBox(QStringLiteral("Cast shadows"), QStringLiteral("castShadows"));
    builder.AddPanel(QStringLiteral("Attenuation"));
    builder.AddCheckBox(QStringLiteral("Enabled"), QStringLiteral("attenuationEnabled"));
    builder.AddSlider(QStringLiteral("Start"), QStringLiteral("attenuationStart"), 0.0f, 10000.0f, 66, 1);
    builder.AddSlider(QStringLiteral("End"), QStringLiteral("attenuationEnd"), 0.0f, 10000.0f, 66, 1);
    builder.AddSlider(QStringLiteral("Power"), QStringLiteral("attenuationPower"), 0.0f, 10.0f, 66, 2);
    return builder.GetProperties();
}

// These keys must match the ones in LoadContent; a value whose key is not found there keeps what
// the node already holds.
void LightNode::SaveContent(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("radius"), radius_);
    saver->SaveValue(QStringLiteral("intensity"), intensity_);
    saver->SaveValue(QStringLiteral("color-r"), color_.r);
    saver->SaveValue(QStringLiteral("color-g"), color_.g);
    saver->SaveValue(QStringLiteral("color-b"), color_.b);
    saver->SaveValue(QStringLiteral("color-a"), color_.a);
    saver->SaveValue(QStringLiteral("attenuation-enabled"), attenuationEnabled_);
    saver->SaveValue(QStringLiteral("attenuation-start"), attenuationStart_);
    saver->SaveValue(QStringLiteral("attenuation-end"), attenuationEnd_);
    saver->SaveValue(QStringLiteral("attenuation-power"), attenuationPower_);
    saver->SaveValue(QStringLiteral("cast-shadows"), castShadows_);
}

namespace {

// A value from a file: the default unless it reads as a finite number.
float ReadFloat(ILoader* loader, const char* key, float current)
{
    bool ok = false;
    const float value = loader->Value(QString::fromLatin1(key), current).toFloat(&ok);
    // Both tests are needed: text such as "abc" fails the conversion, while an infinity or NaN can
    // convert without an error.
    return ok && std::isfinite(value) ? value : current;
}

} // namespace

// The current field values serve as defaults, so loading into a fresh node leaves the initial
// value wherever the file has none.
void LightNode::LoadContent(ILoader* loader)
{
    radius_ = ReadFloat(loader, "radius", radius_);
    intensity_ = ReadFloat(loader, "intensity", intensity_);
    color_.r = ReadFloat(loader, "color-r", color_.r);
    color_.g = ReadFloat(loader, "color-g", color_.g);
    color_.b = ReadFloat(loader, "color-b", color_.b);
    color_.a = ReadFloat(loader, "color-a", color_.a);
    attenuationEnabled_ = loader->Value(QStringLiteral("attenuation-enabled"), attenuationEnabled_).toBool();
    attenuationStart_ = ReadFloat(loader, "attenuation-start", attenuationStart_);
    attenuationEnd_ = ReadFloat(loader, "attenuation-end", attenuationEnd_);
    attenuationPower_ = ReadFloat(loader, "attenuation-power", attenuationPower_);
    castShadows_ = loader->Value(QStringLiteral("cast-shadows"), castShadows_).toBool();
}

HostNode* LightNode::CloneNode() const
{
    // The copy gets the same scene pointer, but its fields are assigned directly, so cloning
    // pushes no commands. CopyNodeValuesTo handles the part shared by nodes; the light's own
    // fields follow one by one.
    LightNode* copy = new LightNode(scene_);
    CopyNodeValuesTo(copy);
    copy->radius_ = radius_;
    copy->intensity_ = intensity_;
    copy->color_ = color_;
    copy->attenuationEnabled_ = attenuationEnabled_;
    copy->attenuationStart_ = attenuationStart_;
    copy->attenuationEnd_ = attenuationEnd_;
    copy->attenuationPower_ = attenuationPower_;
    copy->castShadows_ = castShadows_;
    return copy;
}
