// A table line shown as a card on a carousel: after every layout it bends, shrinks and dims itself by
// its distance from the carousel's centre at world x = 1000. On the root of a card template, owned
// like any table line by its displayer.
#pragma once

#include "ui/tables/TableLine.h"

namespace zp {

class TableLineCarousel : public CloneableComponent<TableLineCarousel, TableLine> {
public:
    static constexpr float d_CentreWorldX = 1000.0f;
    static constexpr float d_BendPerWorldUnit = 0.7f;   // radians of the cosine per world unit
    static constexpr float d_DropAtCentre = 0.25f;      // a card at the centre sits this much lower
    static constexpr float d_DimPerK = 0.6f;

    TableLineCarousel() = default;
    TableLineCarousel(const TableLineCarousel& other) = default;

    float m_ShrinkFrac = 0.25f;

    // k = 1 - cos((x - 1000) * 0.7): 0 at the centre, 2 at pi / 0.7 world units from it.
    static float CalcBendK(float worldX);

    void FillInGuiLine() override;
};

}  // namespace zp
