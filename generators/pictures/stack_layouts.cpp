/*
 * Builds piles and fans by copying one lying card, moving the copy and appending it to the result.
 * Disorder comes from the card's index and the parameters alone, so equal inputs give the same
 * arrangement again. LayoutStack and LayoutStackPlusOne share StackLayout, which disturbs each
 * card and then lifts it; the latter afterwards measures the finished pile to lean one more card
 * against it. LayoutFan tilts, disturbs, drops and swings each card itself, in that order.
 */
#include "stack_layouts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

TVec3<float> Extent(const TBBox<float>& box)
{
    return box.Size();
}

// The centre of a box; (0, 0, 0) for the empty box.
TVec3<float> Centre(const TBBox<float>& box)
{
    return (box.min + box.max) / 2.0f;
}

// FLT_MAX when the list holds no points.
float SmallestY(const ImageMeshPartList& list)
{
    float y = FLT_MAX;
    for (const ImageMeshPart& part : list)
        for (const TVec3<float>& p : part.positions)
            y = std::min(y, p.y);
    return y;
}

float SmallestZ(const ImageMeshPartList& list)
{
    float z = FLT_MAX;
    for (const ImageMeshPart& part : list)
        for (const TVec3<float>& p : part.positions)
            z = std::min(z, p.z);
    return z;
}

void Transform(ImageMeshPartList& list, const Matrix& M)
{
    TransformPartList(list, M);
}

Matrix Translation(const TVec3<float>& offset)
{
    Matrix M;
    Matrix::Translation(M, offset);
    return M;
}

Matrix Rotation(const TVec3<float>& axis, const TVec3<float>& pivot, float angle)
{
    Matrix M;
    Matrix::RotationAroundAxisAtPoint(M, axis, pivot, angle);
    return M;
}

} // namespace

bool DisorderTransform(const DisorderParams& params, int index, const TVec3<float>& pivot, Matrix& out)
{
    const float d = params.disorder, a = params.twistStep, k = params.scale;
    if (d == 0.0f && a == 0.0f)
        return false;
    const float i = float(index);
    // The squared index times a large factor scatters the phases, so neighbouring cards look
    // unrelated and a tiny change of disorder gives another pattern.
    const float x = d * 0.123f + (float(index * index) * d) * 137137.6f;
    const float angle = a * i + (std::sin(x) * d) * k;
    const Matrix R = Rotation({0.0f, 0.0f, 1.0f}, pivot, angle);
    // With k = 0.1 and full disorder a card turns by at most 0.1 radians and shifts by at most
    // 0.019 along x and along y, whatever its size.
    const float o = (k * 0.09f + 0.01f) * d;
    const TVec3<float> offset{std::cos(-0.456f * i + x) * o, std::cos(i * 0.123f + x) * o, o * 0.0f};
    Matrix::Multiply(out, R, Translation(offset));
    return true;
}

void DisorderAboutOwnCentre(const DisorderParams& params, int index, ImageMeshPartList& card)
{
    Matrix M;
    if (DisorderTransform(params, index, Centre(PartListBounds(card)), M))
        Transform(card, M);
}

float LeanAngle(const ImageMeshPartList& pile, float cardLength, float distanceFactor)
{
    if (pile.isEmpty())
        return std::atan(0.0f);
    const float py = SmallestY(pile) - distanceFactor * cardLength;
    const float reach = cardLength * cardLength;
    float best = 0.0f;
    for (const ImageMeshPart& part : pile) {
        for (const TVec3<float>& p : part.positions) {
            // A card hinged at py cannot touch points farther away than its own length, so they do
            // not limit the angle.
            if ((p.y - py) * (p.y - py) + (p.z - 0.0f) * (p.z - 0.0f) > reach)
                continue;
            // Both signs are flipped, so this is height over distance from the hinge: a point 1
            // high and 9.09 away gives 0.11, about 6.3 degrees.
            const float s = (0.0f - p.z) / (py - p.y);
            if (s > best)
                best = s;
        }
    }
    return std::atan(best);
}

// Parameters and card are kept by reference, so both must outlive the layout.
StackLayout::StackLayout(const DisorderParams& params, const ImageMeshPartList& card)
    : params(params), card(card)
{
    const TBBox<float> box = PartListBounds(card);
    zSize = Extent(box).z;
    centre = Centre(box);
}

void StackLayout::Place(ImageMeshPartList& result, int count, float space) const
{
    for (int i = 0; i < count; ++i) {
        ImageMeshPartList copy = card;
        const Matrix lift = Translation({0.0f, 0.0f, float(i) * (zSize + space)});
        Matrix D;
        // DisorderTransform leaves its output untouched when it returns false; the identity then
        // makes the card simply rise.
        Matrix::Identity(D);
        Matrix disorder;
        if (DisorderTransform(params, i, centre, disorder))
            D = disorder;
        Matrix M;
        Matrix::Multiply(M, D, lift); // the disorder acts first, then the lift
        Transform(copy, M);
        AppendPartList(result, copy);
    }
}

void LayoutStack(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                 float space, float twist)
{
    // Half a twist over 10 cards is 0.157 radians a card; card 0 stays unturned and the last one
    // turns by 9 steps, 1.41 radians.
    const DisorderParams params{disorder, (twist * 3.1415927f) / float(count), 0.1f};
    StackLayout(params, card).Place(result, count, space);
}

void LayoutStackPlusOne(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                        float space, float imageDistance)
{
    const DisorderParams params{disorder, 0.0f, 0.1f};
    StackLayout(params, card).Place(result, count, space);
    const float L = Extent(PartListBounds(card)).y;
    // The gap in front of the pile never falls below 0.01 of a card length.
    const float q = imageDistance * 0.99f + 0.01f;
    // Measured before the leaning card is appended. Anything already in the result before the call
    // counts as part of the pile.
    const float theta = LeanAngle(result, L, q);

    ImageMeshPartList leaning = card;
    Transform(leaning, Rotation({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, theta));
    // Puts the card's lowest y on the hinge line LeanAngle assumed; with L = 18 and imageDistance
    // 0.5 that is 9.09 in front of the pile.
    const float ty = (SmallestY(result) - SmallestY(leaning)) - q * L;
    Transform(leaning, Translation({0.0f, ty, 0.0f}));
    AppendPartList(result, leaning);
}

void LayoutFan(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
               float space, float spread)
{
    const float S = ((spread * 9.0f) / 10.0f) * 2.3061945f + 0.05f;
    const float h = Extent(PartListBounds(card)).y;
    // A gap wider than the card has no arcsine: the ratio is held where it has one.
    float ratio = h > 0.0f ? space / h : 0.0f;
    // Written as a negation so that a NaN ratio also ends up at -1.
    if (!(ratio > -1.0f))
        ratio = -1.0f;
    else if (ratio > 1.0f)
        ratio = 1.0f;
    const float T = std::asin(ratio) * 10.0f;
    const DisorderParams params{disorder, 0.0f, 0.1f};
    const TVec3<float> c = Centre(PartListBounds(card));

    for (int i = 0; i < count; ++i) {
        // Stays below 1: 4 cards get 0, 0.25, 0.5 and 0.75, so they swing to -S, -S/2, 0 and S/2
        // while the tilt falls from T to T/4.
        const float f = float(i) / float(count);
        ImageMeshPartList copy = card;
        Transform(copy, Rotation({0.0f, 1.0f, 0.0f}, c, (1.0f - f) * T));
        DisorderAboutOwnCentre(params, i, copy);
        // Taken after the tilt, which changes the lowest z; the shift then rests the card on z = 0
        // and moves it along y, so that the swing about the origin carries it round an arc.
        const float zmin = SmallestZ(copy);
        Transform(copy, Translation({0.0f, h * 0.5f, -zmin}));
        Transform(copy, Rotation({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, f * (S + S) - S));
        AppendPartList(result, copy);
    }
}
