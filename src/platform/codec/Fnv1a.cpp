/*
 * Prints a hash as zero-padded hex, so small values keep the full width.
 */
#include "platform/codec/Fnv1a.h"

#include <cstdio>

namespace zp {

std::string Fnv1a::ToText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace zp
