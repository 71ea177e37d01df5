// One entry of a movie player's table: a movie's name and the name of its sprite-sheet texture
// among the built-in resources. Editor data, held by value in MoviePlayer.
#pragma once

#include <string>

namespace zp {

struct MovieNameToTexture {
    std::string name;
    std::string textureName;
};

}  // namespace zp
