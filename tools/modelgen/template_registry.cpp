/*
 * Gathers the families' model templates in one registry and writes them out as files. An entry
 * carries a build function, and WriteTemplates calls it only for the entries it writes, one after
 * the other; if one throws, the files renamed before it stay in place.
 */
#include "template_registry.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace modelgen {

TemplateRegistry AllTemplates()
{
    TemplateRegistry registry;
    RegisterBoxTemplates(registry);
    RegisterBookTemplates(registry);
    RegisterPharmaTemplates(registry);
    RegisterBinderTemplates(registry);
    RegisterCanTemplates(registry);
    RegisterMugTemplates(registry);
    RegisterDeviceTemplates(registry);
    return registry;
}

std::vector<std::string> WriteTemplates(const TemplateRegistry& registry, const std::string& outputRoot,
                                        const std::string& family)
{
    namespace fs = std::filesystem;
    std::vector<std::string> written;
    for (const ModelTemplate& t : registry.All()) {
        // A family name that no entry has gives an empty result, not an error.
        if (!family.empty() && t.family != family)
            continue;
        const fs::path folder = fs::path(outputRoot) / t.folder;
        fs::create_directories(folder);
        const fs::path path = folder / t.file;
        const std::string text = t.build().Write();
        // Write beside the target and rename, so an interrupted run leaves no half file.
        const fs::path temp = path.string() + ".part";
        {
            // The block ends the stream's life, so the file is closed before the rename.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            if (!out)
                throw std::runtime_error("cannot write " + temp.string());
        }
        fs::rename(temp, path);
        written.push_back(path.string());
    }
    return written;
}

} // namespace modelgen
