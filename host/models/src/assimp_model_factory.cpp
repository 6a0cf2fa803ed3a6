#include "hostmodels/assimp_model_factory.h"

#include "hostmodels/assimp_model_node.h"
#include "model_data.h"

ModelNode* AssimpModelFactory::CreateModelNode(const QByteArray& modelBytes)
{
    // Reading the bytes here answers whether they are a model at all; the node keeps what
    // was read for its Load.
    std::shared_ptr<const ModelData> model = ImportModel(modelBytes, nullptr);
    if (!model)
        return nullptr;
    return new AssimpModelNode(modelBytes, std::move(model));
}
