// The three arrangements of picture cards: "Image stack" (a pile, optionally twisted), "Image
// stack + 1" (the pile with one card leaning against its front) and "Image Fan" (cards laid on
// the floor round a common point). Each adds one value to the common ones.
#pragma once

#include "base_stack_generator.h"

class ImageStackGenerator : public BaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(float twist READ GetTwist WRITE SetTwist)

public:
    static const char* staticClassName() { return "generator.Images.Stack"; }

    Q_INVOKABLE ImageStackGenerator();

    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    const char* ClassName() const override { return staticClassName(); }
    QList<QVariantMap> GetProperties() override;
    QObject* CreateScriptObject() override;

    float GetTwist() const { return twist; }
    // Undoable; -100 .. 100: per cent of a half turn shared out over the pile.
    void SetTwist(float value);

private:
    float twist = 0.0f;
};

class ImageStackPlusOneGenerator : public BaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(float imageDistance READ GetImageDistance WRITE SetImageDistance)

public:
    static const char* staticClassName() { return "generator.Images.StackPlus1"; }

    Q_INVOKABLE ImageStackPlusOneGenerator();

    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    const char* ClassName() const override { return staticClassName(); }
    QList<QVariantMap> GetProperties() override;
    QObject* CreateScriptObject() override;

    float GetImageDistance() const { return imageDistance; }
    // Undoable; 0 .. 1: how far in front of the pile the leaning card stands (0.01 to 1 card
    // height).
    void SetImageDistance(float value);

private:
    float imageDistance = 0.5f;
};

class ImageFanGenerator : public BaseStackGenerator
{
    Q_OBJECT
    Q_PROPERTY(float spread READ GetSpread WRITE SetSpread)

public:
    static const char* staticClassName() { return "generator.Images.Fan"; }

    Q_INVOKABLE ImageFanGenerator();

    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    const char* ClassName() const override { return staticClassName(); }
    QList<QVariantMap> GetProperties() override;
    QObject* CreateScriptObject() override;

    float GetSpread() const { return spread; }
    // Undoable; 0 .. 1: the fan's opening.
    void SetSpread(float value);

private:
    float spread = 0.5f;
};
