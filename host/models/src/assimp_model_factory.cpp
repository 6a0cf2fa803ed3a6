#include "hostmodels/assimp_model_factory.h"

#include "hostmodels/assimp_model_node.h"
#include "model_data.h"

ModelNode* AssimpModelFactory::CreateModelNode(const QByteArray& modelBytes)
{
    // Reading the bytes here answers whether they are a model at all; the node keeps what
    // was read for its Load.
    // A model that failed for want of files beside it may still be read with its folder, which
    // only Load is given.
    bool wantedOtherFiles = false;
    std::shared_ptr<const ModelData> model = ImportModel(modelBytes, nullptr, QString(), &wantedOtherFiles);
    if (!model && !wantedOtherFiles)
        return nullptr;
    return new AssimpModelNode(modelBytes, std::move(model));
}
