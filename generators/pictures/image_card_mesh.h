// The picture card: a rectangle with rounded corners made of a front face "Image", a back face
// "Back" and, with a thickness, a side strip "Side" around its rim. MeshCreator_Image is the
// standing card of the picture generator (xz plane, facing -y, with a frame "Border" and a bend
// about a vertical axis); MeshCreator_ImageStack the lying card the stacks copy (xy plane,
// facing +z). The card's lower edge lies on the x axis with the origin at its middle.
//
// A builder lives for one build: construct it, call Build once with an empty list, destroy it.
#pragma once

#include "image_mesh_part.h"

class AbstractImageMeshGenerator
{
public:
    AbstractImageMeshGenerator(float width, float height, float thickness, float corner);

    // Builds the card into the list (its last steps, the bend and the flattening, act on every
    // part of the list): "Side" when thick, "Image" and "Back", and what the builder adds.
    void Build(ImageMeshPartList& list);

protected:
    // Always destroyed as its own type.
    ~AbstractImageMeshGenerator() = default;

    virtual void SimplifyOutline() = 0;
    virtual void SplitBorder() {}
    virtual void FinishParts(ImageMeshPartList&) {}
    virtual TVec3<float> FrontNormal() const = 0;
    // A point (x, y) of the card in the builder's plane.
    virtual TVec3<float> PlanePoint(float x, float y) const = 0;

    // Distance from the upper (and the lower) edge line to the rounded outline at x.
    float OutlineInset(float x) const;
    void AddOutlineColumn(float t, float x, float inset);
    // Half the thickness along the front normal.
    TVec3<float> ThicknessOffset() const;
    void AddSide(ImageMeshPartList& list);
    ImageMeshPart BuildSideStrip(const TVec3<float>& offset) const;
    // A copy of the part as the front face (moved to the front), then the part mirrored as the
    // back face (moved to the back); a null back name means the front name.
    void AddFrontAndBack(ImageMeshPartList& list, ImageMeshPart& part, const char* frontName,
                         const char* backName);

    ImageMeshPart outline;
    float width;
    float height;
    float corner;
    int columns;
    float radius;
    float radiusSquared;
    float straightHalfWidth;
    float thickness;
};

// Erases the columns strictly between the first and the last full column (a column whose two
// vertices lie at the squared distance threshold), when at least two lie between them.
void CollapseStraightColumns(ImageMeshPart& part, float threshold);
// Appends to the side strip the positions p - offset and p + offset with texture coordinates
// (t, 0) and (t, 1) and two zero normals.
void AddSideVertexPair(ImageMeshPart& side, const TVec3<float>& p, const TVec3<float>& offset, float t);

class MeshCreator_Image : public AbstractImageMeshGenerator
{
public:
    // bend as a fraction of a full turn, -1 .. 1.
    MeshCreator_Image(float width, float height, float thickness, float corner, float border, float bend);
    ~MeshCreator_Image();

protected:
    void SimplifyOutline() override;
    void SplitBorder() override;
    void FinishParts(ImageMeshPartList& list) override;
    TVec3<float> FrontNormal() const override { return {0.0f, -1.0f, 0.0f}; }
    TVec3<float> PlanePoint(float x, float y) const override { return {x, 0.0f, y}; }

private:
    void BendPart(ImageMeshPart& part, float R, float halfExtent, float inverse, float step) const;

    ImageMeshPart borderPart;
    float border;
    float bend;
};

class MeshCreator_ImageStack : public AbstractImageMeshGenerator
{
public:
    using AbstractImageMeshGenerator::AbstractImageMeshGenerator;

protected:
    void SimplifyOutline() override;
    TVec3<float> FrontNormal() const override { return {0.0f, 0.0f, 1.0f}; }
    TVec3<float> PlanePoint(float x, float y) const override { return {x, y, 0.0f}; }
};

// Values as a build uses them. Only a damaged project record brings a card a length that is
// not a positive finite number; it is built at the smallest length the setters give, 0.0001.
float BuildLength(float value);
// Other values that are not finite are built as 0.
float BuildValue(float value);
