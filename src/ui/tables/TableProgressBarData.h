// The record of one progress bar on a displayed table line: its steps, its progress and whether it
// shows. Built by a concrete table for each line; the displayer applies it to the line object.
#pragma once

namespace zp {

class TableProgressBarData {
public:
    TableProgressBarData() = default;
    TableProgressBarData(int numParts, float progressFrac, bool visible)
        : ProgressFrac(progressFrac), NumParts(numParts), Visible(visible) {}

    float ProgressFrac = 0.0f;  // 0 to 1
    int NumParts = 0;           // number of steps
    bool Visible = false;
};

}  // namespace zp
