/*
 * Takes one picture as the base for two dimensions and scales another picture's ratio onto it for
 * the third, so pictures of different resolutions still fit together.
 */
#include "box_fitting.h"

#include <generatorframe/generator_values.h>

bool BoxSizeFromPictures(const QMap<QString, QSizeF>& sizes, double& w, double& h, double& l)
{
    // The second name is consulted only when the first is absent from the map.
    auto pick = [&sizes](const char* first, const char* second) {
        if (sizes.contains(first))
            return sizes.value(first);
        if (sizes.contains(second))
            return sizes.value(second);
        return QSizeF(0, 0);
    };
    const QSizeF F = pick("Front", "Back");
    const QSizeF L = pick("Left", "Right");
    const QSizeF T = pick("Top", "Bottom");

    if (IsUsable(F)) {
        w = F.width();
        h = F.height();
        // A front of 300x400 with a side of 30x200 gives l = 400 * 30 / 200 = 60.
        if (IsUsable(L))
            l = h * L.width() / L.height();
        else if (IsUsable(T))
            l = w * T.height() / T.width();
    } else if (IsUsable(L)) {
        l = L.width();
        h = L.height();
        if (IsUsable(T))
            w = l * T.width() / T.height();
    } else if (IsUsable(T)) {
        w = T.width();
        l = T.height();
    } else {
        return false;
    }
    return true;
}
