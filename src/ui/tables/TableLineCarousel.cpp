#include "ui/tables/TableLineCarousel.h"

#include "platform/scene/Transform.h"

#include <cmath>

namespace zp {

float TableLineCarousel::CalcBendK(float worldX) {
    return 1.0f - std::cos((worldX - d_CentreWorldX) * d_BendPerWorldUnit);
}

void TableLineCarousel::FillInGuiLine() {
    Transform& transform = GetTransform();
    Vector3 position = transform.GetPosition();
    const float k = CalcBendK(position.x);
    // The displayer lays the line out afresh before every call, so the offset never adds up.
    position.y += d_DropAtCentre * k - d_DropAtCentre;
    transform.SetPosition(position);
    const Vector3& original = GetScaleOriginal();
    transform.SetLocalScale(Vector3(original.x - k * m_ShrinkFrac, original.y - k * m_ShrinkFrac, original.z));
    SetBrightness(1.0f - d_DimPerK * k);
}

}  // namespace zp
