// Template models: loaded by the host, posed, scaled and emitted as mesh parts.
#pragma once

#include <vorta/Common.h>

#include <QByteArray>
#include <QString>
#include <QVariantMap>

class IMeshNodeBuilder;
class ModelNode;

class VORTA_EXPORT ModelNodeFactory
{
public:
    virtual ~ModelNodeFactory() = default;
    // A new, empty model node for those bytes, owned by the caller, or null when the bytes are
    // no model.
    virtual ModelNode* CreateModelNode(const QByteArray& modelBytes) = 0;
};

class VORTA_EXPORT ModelNode
{
public:
    virtual ~ModelNode() = default;

    // materials: material name -> QVariant of a parameter map. Throws LoadingException.
    virtual void Load(const QByteArray& modelBytes, const QVariantMap& materials,
                      void* reserved = nullptr) = 0;
    // The posed model's box, without the Scale factors and the translation.
    virtual TBBox<float> BoundingBox() const = 0;
    // Poses the model at that fraction 0..1 of its animation take.
    virtual void SetAnimationPosition(float fraction) = 0;
    // Replaces the previous factors; applies to later emissions.
    virtual void Scale(const TVec3<float>& factors) = 0;
    // Replaces the previous offset; applied after the scale.
    virtual void Translate(const TVec3<float>& offset) = 0;
    virtual void SetPartVisible(const QString& partName, bool visible) = 0;
    // One AddMesh per visible part in model order, without Begin or End.
    virtual void EmitMeshes(IMeshNodeBuilder* builder) = 0;
};
