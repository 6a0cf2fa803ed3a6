// The host's model factory: template and user models read through Assimp.
#pragma once

#include <vorta/Models.h>

class AssimpModelFactory : public ModelNodeFactory
{
public:
    // Reads the bytes (the format is found from the content: glTF, FBX and whatever else
    // Assimp reads). Null when they are no model Assimp can read, or hold no mesh, unless the
    // importer asked for files beside them: then the node's Load, given the model's folder,
    // reads them again and throws when they still fail.
    ModelNode* CreateModelNode(const QByteArray& modelBytes) override;
};
