// The parameter string with which screens, widgets, tables and script steps are switched on: comma-separated
// name=value fields, a comma inside a value stored as U+0002. Read and extended with ZanthUtils::GetParameter
// and ZanthUtils::AddParameter; it is plain UTF-8 text owned by whoever builds it.
#pragma once

#include <string>

namespace zp {

using GameSpecificParameterString = std::string;

}  // namespace zp
