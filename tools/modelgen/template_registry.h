// The templates the tool knows. Each generator family adds its templates in a file of its own
// (a Register...Templates function) and lists that function in AllTemplates().
#pragma once

#include "gltf_document.h"

#include <functional>
#include <string>
#include <vector>

namespace modelgen {

struct ModelTemplate
{
    std::string family; // "boxes", ...
    std::string folder; // output folder relative to the source root
    std::string file;   // file name in that folder
    std::function<GltfDocument()> build;
};

class TemplateRegistry
{
public:
    void Add(ModelTemplate entry) { entries.push_back(std::move(entry)); }
    const std::vector<ModelTemplate>& All() const { return entries; }

private:
    std::vector<ModelTemplate> entries;
};

void RegisterBoxTemplates(TemplateRegistry& registry);
void RegisterBookTemplates(TemplateRegistry& registry);
void RegisterPharmaTemplates(TemplateRegistry& registry);
void RegisterBinderTemplates(TemplateRegistry& registry);
void RegisterCanTemplates(TemplateRegistry& registry);
void RegisterMugTemplates(TemplateRegistry& registry);
void RegisterDeviceTemplates(TemplateRegistry& registry);

// Every family's templates, in a fixed order.
TemplateRegistry AllTemplates();

// Writes the templates of `family` (all when empty) below `outputRoot`; returns the paths
// written. Throws std::runtime_error when a file cannot be written.
std::vector<std::string> WriteTemplates(const TemplateRegistry& registry, const std::string& outputRoot,
                                        const std::string& family);

} // namespace modelgen
