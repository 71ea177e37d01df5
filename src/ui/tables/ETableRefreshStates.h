// How a table's lines are being shown again: not at all, a full refresh (lines released and laid out
// afresh) or a data-only refresh (line objects, assignments and scroll position kept). Shared by the
// table and its displayer, so the displayer need not see the table's own header.
#pragma once

namespace zp {

enum class ETableRefreshStates : int { eNone = 0, eRefreshFull = 1, eRefreshDataOnly = 2 };

}  // namespace zp
