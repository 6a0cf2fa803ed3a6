// Arrangements of copies of one lying picture card: a pile (optionally twisted), the pile with
// one card leaning against its front, and a fan on the floor; and the pseudo-random disorder
// all three share. Single precision, in the order written: the disorder pattern depends on the
// exact value of its phase.
#pragma once

#include "image_mesh_part.h"

struct DisorderParams
{
    float disorder;  // 0 .. 1
    float twistStep; // turn per card in radians (the stack's only)
    float scale;     // always 0.1
};

// A turn of card `index` about the vertical line through the pivot and a horizontal shift; false
// (out untouched) when there is neither disorder nor twist. It never changes z nor tilts a card.
bool DisorderTransform(const DisorderParams& params, int index, const TVec3<float>& pivot, Matrix& out);
// The fan's disorder step: the disorder of card `index` about the centre of its own box.
void DisorderAboutOwnCentre(const DisorderParams& params, int index, ImageMeshPartList& card);
// The steepest elevation, seen from a hinge line parallel to x at distance q x L in front of the
// pile's lowest y (at z = 0), of any pile point within L of the hinge; at least 0.
float LeanAngle(const ImageMeshPartList& pile, float cardLength, float distanceFactor);

// The pile builder of the stack and the stack plus one.
class StackLayout
{
public:
    StackLayout(const DisorderParams& params, const ImageMeshPartList& card);
    // count cards, card i lifted by i x (card thickness + space) and disturbed about the card's
    // centre.
    void Place(ImageMeshPartList& result, int count, float space) const;

private:
    const DisorderParams& params;
    const ImageMeshPartList& card;
    float zSize;
    TVec3<float> centre;
};

// The layouts append to the result and never clear it. twist arrives divided by 100.
void LayoutStack(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                 float space, float twist);
void LayoutStackPlusOne(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
                        float space, float imageDistance);
void LayoutFan(ImageMeshPartList& result, const ImageMeshPartList& card, int count, float disorder,
               float space, float spread);
