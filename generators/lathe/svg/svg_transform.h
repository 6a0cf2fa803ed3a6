// The SVG "transform" attribute: a list of matrix, translate, scale, rotate, skewX and skewY
// functions turned into one 2D affine transform, composed as SVG nests them.
#pragma once

#include <QString>
#include <QStringList>
#include <QTransform>

class TransformParser
{
public:
    // Throws InvalidParameterException for a value in which no function fits, an unknown
    // function or wrong parameters. A blank value gives the identity.
    explicit TransformParser(QString value);

    static QTransform ParseMatrix(const QStringList& p);
    static QTransform ParseTranslate(const QStringList& p);
    static QTransform ParseScale(const QStringList& p);
    static QTransform ParseRotate(const QStringList& p);
    static QTransform ParseSkewX(const QStringList& p);
    static QTransform ParseSkewY(const QStringList& p);

    QTransform transform;
};
