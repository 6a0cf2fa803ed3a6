#include <vorta/Functions.h>
#include <vorta/Materials.h>

Matrix2 BuildTextureTransformationMatrix(int transformation, const QRectF& crop)
{
    // Picture coordinates run u to the right and v downwards (row 0 is the top row). For each
    // transformation, (s, t) of the cropped picture seen at surface (a, b):
    // s = p0 a + p3 b + p6, t = p1 a + p4 b + p7, undoing the turn about (0.5, 0.5).
    float p0 = 1, p1 = 0, p3 = 0, p4 = 1, p6 = 0, p7 = 0;
    switch (transformation) {
    case TEXTURE_TRANSFORM_ROTATE_90: // clockwise: the surface's top left shows the bottom left
        p0 = 0, p3 = 1, p6 = 0, p1 = -1, p4 = 0, p7 = 1;
        break;
    case TEXTURE_TRANSFORM_ROTATE_180:
        p0 = -1, p3 = 0, p6 = 1, p1 = 0, p4 = -1, p7 = 1;
        break;
    case TEXTURE_TRANSFORM_ROTATE_270:
        p0 = 0, p3 = -1, p6 = 1, p1 = 1, p4 = 0, p7 = 0;
        break;
    case TEXTURE_TRANSFORM_MIRROR_U:
        p0 = -1, p6 = 1;
        break;
    case TEXTURE_TRANSFORM_MIRROR_V:
        p4 = -1, p7 = 1;
        break;
    default:
        break;
    }
    // Then into the crop rectangle of the original: u' = x + s w, v' = y + t h.
    const float x = float(crop.x());
    const float y = float(crop.y());
    const float w = float(crop.width());
    const float h = float(crop.height());
    return Matrix2(w * p0, h * p1, w * p3, h * p4, x + w * p6, y + h * p7);
}
