// cartana-modelgen: builds the template models of the generators and writes them as glTF.
//
//   cartana-modelgen [--family NAME] OUTPUT_ROOT   write below OUTPUT_ROOT (the source root
//                                                  puts them where the deliverables expect)
//   cartana-modelgen --list                        list the templates
#include "template_registry.h"

#include <cstdio>
#include <exception>
#include <string>

// Exits with 0 on success, 2 for a command line it cannot use, and 1 when nothing was written or
// an exception was caught. With --list, a family or root is accepted but has no effect.
int main(int argc, char** argv)
{
    std::string family, root;
    bool list = false;
    // A --family in last place has no value and falls through to the usage message, as does a
    // second output root. Otherwise the next argument is taken as it stands, even if it starts
    // with a dash.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
        } else if (arg == "--family" && i + 1 < argc) {
            family = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && root.empty()) {
            root = arg;
        } else {
            std::fprintf(stderr, "usage: cartana-modelgen [--family NAME] OUTPUT_ROOT | --list\n");
            return 2;
        }
    }
    try {
        // Inside the try block, so an exception while building the registry ends in the same
        // message form and exit code as one from writing.
        const modelgen::TemplateRegistry registry = modelgen::AllTemplates();
        if (list) {
            for (const modelgen::ModelTemplate& t : registry.All())
                std::printf("%s\t%s/%s\n", t.family.c_str(), t.folder.c_str(), t.file.c_str());
            return 0;
        }
        if (root.empty()) {
            std::fprintf(stderr, "usage: cartana-modelgen [--family NAME] OUTPUT_ROOT | --list\n");
            return 2;
        }
        const auto written = modelgen::WriteTemplates(registry, root, family);
        if (written.empty()) {
            std::fprintf(stderr, "cartana-modelgen: no templates in family \"%s\"\n", family.c_str());
            return 1;
        }
        for (const std::string& path : written)
            std::printf("%s\n", path.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cartana-modelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
