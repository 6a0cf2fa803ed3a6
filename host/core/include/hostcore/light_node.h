// A point light node; its position is the node's translation.
#pragma once

#include <hostcore/host_node.h>

#include <vorta/Common.h>

// Holds the parameters of a light as plain fields, reached both through ILightNode accessors and,
// apart from the colour, as Qt properties by name. Getters return the fields directly, while
// changes go through out-of-line setters. SetFloat and SetBool take a pointer to member, so one
// body can serve all the fields of its type.
class LightNode : public HostNode, public ILightNode, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ILightNode IUserInterfaceProperties)
    Q_PROPERTY(float radius READ GetRadius WRITE SetRadius)
    Q_PROPERTY(float intensity READ GetIntensity WRITE SetIntensity)
    Q_PROPERTY(bool attenuationEnabled READ GetAttenuationEnabled WRITE SetAttenuationEnabled)
    Q_PROPERTY(float attenuationStart READ GetAttenuationStart WRITE SetAttenuationStart)
    Q_PROPERTY(float attenuationEnd READ GetAttenuationEnd WRITE SetAttenuationEnd)
    Q_PROPERTY(float attenuationPower READ GetAttenuationPower WRITE SetAttenuationPower)
    Q_PROPERTY(bool castShadows READ GetCastShadows WRITE SetCastShadows)
public:
    static const char* staticClassName() { return "node.light"; }

    // Invokable so that Qt's meta-object system can construct a light without arguments; without
    // the macro, QMetaObject::newInstance would return null.
    Q_INVOKABLE LightNode();
    explicit LightNode(HostScene* scene, const QString& name = QString());

    int GetType() const override { return NODE_TYPE_LIGHT; }

    float GetRadius() const override { return radius_; }
    void SetRadius(float value) override;
    float GetIntensity() const override { return intensity_; }
    void SetIntensity(float value) override;
    // The colour has no Q_PROPERTY, so QObject::property and setProperty do not reach it as they
    // do the other values.
    ColorF GetColor() const override { return color_; }
    void SetColor(const ColorF& value) override;
    bool GetAttenuationEnabled() const override { return attenuationEnabled_; }
    void SetAttenuationEnabled(bool value) override;
    float GetAttenuationStart() const override { return attenuationStart_; }
    void SetAttenuationStart(float value) override;
    float GetAttenuationEnd() const override { return attenuationEnd_; }
    void SetAttenuationEnd(float value) override;
    float GetAttenuationPower() const override { return attenuationPower_; }
    void SetAttenuationPower(float value) override;
    bool GetCastShadows() const override { return castShadows_; }
    void SetCastShadows(bool value) override;

    QList<QVariantMap> GetProperties() override;

    const char* ClassName() const override { return staticClassName(); }

    HostNode* CloneNode() const override;

protected:
    void SaveContent(ISaver* saver) override;
    void LoadContent(ILoader* loader) override;

private:
    // Non-finite values are refused; others are held at minimum or above.
    void SetFloat(float LightNode::*field, float value, float minimum);
    // Needs no limit argument, as both values of a flag are valid.
    void SetBool(bool LightNode::*field, bool value);

    // The initialisers below give both constructors the same starting values.
    float radius_ = 2.0f;
    float intensity_ = 1.0f;
    ColorF color_{1.0f, 1.0f, 1.0f, 1.0f};
    // Attenuation starts switched off, yet its start, end and power already hold usable values,
    // with the start of 100 below the end of 500.
    bool attenuationEnabled_ = false;
    float attenuationStart_ = 100.0f;
    float attenuationEnd_ = 500.0f;
    float attenuationPower_ = 1.0f;
    bool castShadows_ = true;
};
