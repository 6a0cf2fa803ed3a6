// The stack generators as scripts see them: the common values in JSBaseStackGenerator, each
// kind's own value in its script object.
#pragma once

#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QScriptable>
#include <functional>

class BaseStackGenerator;
class ImageStackGenerator;
class ImageStackPlusOneGenerator;
class ImageFanGenerator;

class JSBaseStackGenerator : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue corner READ corner WRITE setCorner)
    Q_PROPERTY(QScriptValue thickness READ thickness WRITE setThickness)
    Q_PROPERTY(QScriptValue space READ space WRITE setSpace)
    Q_PROPERTY(QScriptValue disorder READ disorder WRITE setDisorder)
    Q_PROPERTY(QScriptValue numberOfImages READ numberOfImages WRITE setNumberOfImages)

public:
    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue corner() const;
    QScriptValue thickness() const;
    QScriptValue space() const;
    QScriptValue disorder() const;
    QScriptValue numberOfImages() const;
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setCorner(const QScriptValue& value);
    void setThickness(const QScriptValue& value);
    void setSpace(const QScriptValue& value);
    void setDisorder(const QScriptValue& value);
    void setNumberOfImages(const QScriptValue& value);

public slots:
    void fitToImages();

protected:
    // Not owned; a script that keeps this object after the generator is gone gets an error.
    explicit JSBaseStackGenerator(BaseStackGenerator* generator);

    // The generator, or null after raising the error of a generator that is gone.
    BaseStackGenerator* Generator() const;
    // A float property: read as a script number; written when the value passes the checks.
    QScriptValue ReadFloat(const std::function<float(BaseStackGenerator*)>& getter) const;
    void WriteFloat(const QScriptValue& value, const std::function<bool(float)>& inRange,
                    const char* notNumber, const char* outOfRange,
                    const std::function<void(BaseStackGenerator*, float)>& setter);

private:
    QPointer<BaseStackGenerator> generator;
};

class JSImageStackGenerator : public JSBaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue twist READ twist WRITE setTwist)

public:
    explicit JSImageStackGenerator(ImageStackGenerator* generator);
    QScriptValue twist() const;
    void setTwist(const QScriptValue& value);
};

class JSImageStackPlusOneGenerator : public JSBaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue imageDistance READ imageDistance WRITE setImageDistance)

public:
    explicit JSImageStackPlusOneGenerator(ImageStackPlusOneGenerator* generator);
    QScriptValue imageDistance() const;
    void setImageDistance(const QScriptValue& value);
};

class JSImageFanGenerator : public JSBaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue spread READ spread WRITE setSpread)

public:
    explicit JSImageFanGenerator(ImageFanGenerator* generator);
    QScriptValue spread() const;
    void setSpread(const QScriptValue& value);
};
