// How each pill lies in its bubble (repeatable from the seed), and the bend of the whole pack.
#include "generator_pills.h"

#include <foundation/Rotation.h>
#include <pharmageometry/random.h>

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
const TVec3<float> kX{1.0f, 0.0f, 0.0f};
const TVec3<float> kY{0.0f, 1.0f, 0.0f};
const TVec3<float> kZ{0.0f, 0.0f, 1.0f};
const TVec3<float> kOrigin{0.0f, 0.0f, 0.0f};

Matrix Rotation(const TVec3<float>& axis, const TVec3<float>& pivot, float angle)
{
    Matrix M;
    return Matrix::RotationAroundAxisAtPoint(M, axis, pivot, angle);
}

Matrix Product(const Matrix& a, const Matrix& b)
{
    Matrix M;
    return Matrix::Multiply(M, a, b);
}

// The template models name a turned pill after its turn ("Caplet45", "Capsule120"); its long
// axis lies that many degrees from x towards y.
TVec3<float> LongAxis(const QString& name)
{
    TVec3<float> axis = kX;
    for (int degrees : {30, 45, 60, 90, 120, 135, 150}) {
        if (name.endsWith(QString::number(degrees))) {
            RotateAroundAxis(axis, kZ, float(-degrees) * 0.017453292f);
            break;
        }
    }
    return axis;
}

} // namespace

void GeneratorPills::FillPlacements(const TBBox<float>& pillBox)
{
    placements.clear();
    if (!randomize)
        return;
    pharma::Random random;
    random.Seed(uint32_t(seed));
    // The chance of each flip, drawn once a build.
    const float p = random.NextFloat();
    // Caplets sit in shaped bubbles and move less.
    const float f = GetPillType().contains(QLatin1String("Caplet")) ? 0.01f : 0.04f;
    const TVec3<float> size = pillBox.Size();
    const int count = rows * columns;
    placements.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const TVec3<float> v = random.NextVector();
        PillPlacement placement;
        placement.offset = {size.x * v.x * f, size.y * v.y * f, size.z * v.z * 0.01f};
        placement.flip1 = random.NextFloat() < p;
        placement.flip2 = random.NextFloat() < p;
        placement.angle = random.NextFloat() * 6.2831855f;
        placements.push_back(placement);
    }
}

Matrix GeneratorPills::PlacementMatrix(const QString& name, const TBBox<float>& pillBox, const Matrix& T,
                                       int column, int row) const
{
    const size_t index = size_t(row) * size_t(columns) + size_t(column);
    if (!randomize || index >= placements.size())
        return T;
    const PillPlacement& rec = placements[index];
    const TVec3<float> c = pillBox.Center();
    Matrix R;
    if (name == QLatin1String("Pill") || name == QLatin1String("Small Pill") ||
        name == QLatin1String("Small Rounded Pill")) {
        // Round pills spin freely and may lie upside down.
        R = Rotation(kZ, c, rec.angle);
        if (rec.flip1)
            R = Product(R, Rotation(kX, c, kPi));
    } else if (name.startsWith(QLatin1String("Capsule")) || name.startsWith(QLatin1String("FishOil"))) {
        // Capsules roll about their long axis and may lie end for end.
        R = Rotation(LongAxis(name), c, rec.angle);
        if (rec.flip1)
            R = Product(R, Rotation(kZ, c, kPi));
    } else if (name.startsWith(QLatin1String("Caplet")) || name == QLatin1String("Diamond Pill")) {
        // Shaped pills keep to their bubble: only half turns.
        Matrix::Identity(R);
        if (rec.flip2)
            R = Product(R, Rotation(LongAxis(name), c, kPi));
        if (rec.flip1)
            R = Product(R, Rotation(kZ, c, kPi));
    } else {
        return T;
    }
    Matrix shift;
    Matrix::Translation(shift, rec.offset);
    return Product(Product(R, shift), T);
}

void GeneratorPills::Bend(std::vector<Vertex>& vertices) const
{
    if ((bend1 == 0.0f && bend2 == 0.0f) || vertices.empty())
        return;
    const float s1 = bend1 < 0.0f ? -1.0f : 1.0f;
    const float s2 = bend2 < 0.0f ? -1.0f : 1.0f;
    // 5 degrees over the pack's half width (height) at full bend.
    const float k1 = s1 * (std::fabs(bend1) * 0.08726646f) / ((gap + pillSize) * float(columns)) * 0.5f;
    const float k2 = s2 * (std::fabs(bend2) * 0.08726646f) / ((pillSize + rowGap) * float(rows)) * 0.5f;
    for (Vertex& v : vertices) {
        if (bend1 != 0.0f) {
            const Matrix R1 = Rotation(kY, kOrigin, v.pos.x * k1);
            Matrix::TransformPoint(v.pos, R1);
            Matrix::RotateVector(v.normal, R1);
        }
        if (bend2 != 0.0f) {
            const Matrix R2 = Rotation(kX, kOrigin, -(v.pos.y * k2));
            Matrix::TransformPoint(v.pos, R2);
            Matrix::RotateVector(v.normal, R2);
        }
    }
}
