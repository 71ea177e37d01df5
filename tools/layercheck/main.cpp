// zp_layercheck TABLE SOURCE_ROOT: fails (exit 1) naming each include of a layer's header that the
// including file's room may not use; the layer test runs it on the tree.
#include "LayerCheck.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zp_layercheck TABLE SOURCE_ROOT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "zp_layercheck: cannot read " << argv[1] << "\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    zp::layercheck::LayerTable table;
    std::string error;
    if (!zp::layercheck::ParseLayerTable(text.str(), table, error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    int checkedFiles = 0;
    const auto violations = zp::layercheck::CheckLayers(table, argv[2], checkedFiles);
    for (const auto& violation : violations) {
        std::cerr << violation.Describe() << "\n";
    }
    std::cout << checkedFiles << " files checked, " << violations.size() << " includes not allowed\n";
    return violations.empty() && checkedFiles > 0 ? 0 : 1;
}
