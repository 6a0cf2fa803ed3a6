/*
 * Loads a template model once, then on every call poses it and stretches it to the wanted size.
 * The loaded node lives in the caller's pointer, so LoadTemplate runs only while that pointer is
 * empty. The posed bounding box passes through BoxExtents and ScaleFactors to give one scale
 * factor per axis.
 */
#include <generatorframe/template_model.h>

#include <generatorframe/plugin_context.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Models.h>

TVec3<float> BoxExtents(const TBBox<float>& box)
{
    const TVec3<float>& lo = box.min;
    const TVec3<float>& hi = box.max;
    // One inverted axis makes the whole result zero, so an empty box never yields negative
    // extents.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z)
        return {0.0f, 0.0f, 0.0f};
    return {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
}

TVec3<float> ScaleFactors(const TVec3<float>& extents, const TVec3<float>& size)
{
    TVec3<float> factors{1.0f, 1.0f, 1.0f};
    for (int axis = 0; axis < 3; ++axis) {
        // An axis without extent keeps factor 1 instead of dividing by zero: extents (4, 0, 2) and
        // size (8, 5, 1) give (2, 1, 0.5).
        if (extents[axis] > 0.0f)
            factors[axis] = size[axis] / extents[axis];
    }
    return factors;
}

namespace {

std::unique_ptr<ModelNode> LoadTemplate(const QString& resourcePath, const QVariantMap& materials)
{
    IApplicationContext* context = PluginContext();
    if (!context || !context->ModelNodes())
        throw LogicException(QStringLiteral("The template model %1 cannot be loaded before the plug-in is "
                                            "initialised")
                                 .arg(resourcePath));
    const QByteArray bytes = ReadAllFile(resourcePath);
    std::unique_ptr<ModelNode> model(context->ModelNodes()->CreateModelNode(bytes));
    if (!model)
        throw LoadingException(QStringLiteral("The template model %1 is not a model").arg(resourcePath));
    model->Load(bytes, materials, nullptr);
    return model;
}

} // namespace

ModelNode* PrepareTemplateModel(std::unique_ptr<ModelNode>& model, const QString& resourcePath,
                                const QVariantMap& materials, float fraction, float& width, float& height,
                                float& length)
{
    if (!model) {
        // If loading throws, model stays empty and the next call tries again.
        model = LoadTemplate(resourcePath, materials);
        if (width == 0.0f) {
            const TVec3<float> size = BoxExtents(model->BoundingBox());
            width = size.x;
            height = size.z;
            length = size.y;
        }
    }
    // Pose first: it can change the box that the factors are measured from.
    model->SetAnimationPosition(fraction);
    const TVec3<float> extents = BoxExtents(model->BoundingBox());
    model->Scale(ScaleFactors(extents, {width, length, height}));
    return model.get();
}
