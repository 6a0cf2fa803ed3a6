// Generators built from a template model: the model is read once, on the first build, then
// posed at the generator's fraction and scaled to its size before every build.
#pragma once

#include <foundation/Math.h>

#include <QString>
#include <QVariantMap>
#include <memory>

class ModelNode;

// Maximum minus minimum on each axis; all three 0 for an empty box (a minimum above its
// maximum).
TVec3<float> BoxExtents(const TBBox<float>& box);

// Factors that bring a model of these extents to the size. An axis along which the model has no
// extent cannot be scaled to a size, so it keeps the factor 1 instead of an infinite one.
TVec3<float> ScaleFactors(const TVec3<float>& extents, const TVec3<float>& size);

// Everything of a template build before the parts are emitted:
// 1. when model is null: reads the template resource, creates its model node through the
//    plug-in context's model factory and loads it with the materials; a generator that was never
//    sized (width exactly 0) takes width, height and length from the template's box;
// 2. poses the model at the fraction;
// 3. scales it to width x length x height (x, y, z).
// Returns the model, ready for EmitMeshes. Throws LogicException before the plug-in was
// initialised, FileException for a missing resource and LoadingException for bytes that are no
// model.
ModelNode* PrepareTemplateModel(std::unique_ptr<ModelNode>& model, const QString& resourcePath,
                                const QVariantMap& materials, float fraction, float& width, float& height,
                                float& length);
