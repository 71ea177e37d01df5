// One ball set of the venue loader's editor data: the bundle file that holds it and the name of
// its template inside that bundle. Plain data, indexed by the match's ball-set index.
#pragma once

#include <string>

namespace zp {

struct BallSetInfo {
    std::string m_AssetBundleName;
    std::string m_TemplateNameInAssetBundle;
};

}  // namespace zp
