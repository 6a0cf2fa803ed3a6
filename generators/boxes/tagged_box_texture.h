// Texture coordinates of the tagged box's pictured parts: each picture spans its part from left
// to right as seen from outside and from its top edge downwards.
#pragma once

#include <vorta/Mesh.h>

#include <QString>
#include <vector>

// Share of the box's height that the "Front" picture covers below the tag at tag position t.
float TaggedFrontShare(float tagPosition);

// Whether a part of this material gets its texture coordinates from its own extent
// ("Front", "Tag", "Left" and "Right").
bool IsReprojectedMaterial(const QString& material);

// A copy of the part's vertices with new u and v; every other field kept. For "Tag" the picture
// covers (1 - front share) of the box's height from the tag's top. An axis along which the part
// has no extent gives the coordinate 0.
std::vector<Vertex> ReprojectTaggedPart(const QString& material, const std::vector<Vertex>& vertices,
                                        float tagPosition, float boxHeight);
