// The box family's rule for sizing a box to the pictures of its materials.
#pragma once

#include <QMap>
#include <QSizeF>
#include <QString>

// The front picture (else the back) gives width and height, the side picture (left, else right)
// the ratio of length to height, the top picture (else the bottom) the ratio of length to width.
// w, h and l keep their values where no picture says otherwise; false when no picture is usable.
bool BoxSizeFromPictures(const QMap<QString, QSizeF>& sizes, double& w, double& h, double& l);
