// The two mugs: a disposable coffee cup with a lid, and a ceramic tea mug whose tea can be
// left out.
#pragma once

#include "generator_mug.h"

class GeneratorCoffeeCup : public GeneratorMug
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.mugs.CoffeeCup"; }

    Q_INVOKABLE GeneratorCoffeeCup();

    QStringList MaterialNames() const override;
    IGenerator* Clone() const override;
    const char* GetTitle() const override { return "Coffee Cup"; }
    const char* GetModelPath() const override { return ":/mugs/coffee-cup.fbx"; }
    const char* ClassName() const override { return staticClassName(); }
};

class GeneratorTeaMug : public GeneratorMug
{
    Q_OBJECT
    Q_PROPERTY(bool empty READ GetEmpty WRITE SetEmpty)

public:
    static const char* staticClassName() { return "generator.mugs.TeaMug"; }

    Q_INVOKABLE GeneratorTeaMug();

    QStringList MaterialNames() const override;
    IGenerator* Clone() const override;
    const char* GetTitle() const override { return "Tea Mug"; }
    const char* GetModelPath() const override { return ":/mugs/tea-mug.fbx"; }
    const char* ClassName() const override { return staticClassName(); }

    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    void AddCustomProperties(PropertiesListBuilder& list) override;
    void PrepareModel() override;
    QObject* CreateScriptObject() override;

    bool GetEmpty() const { return empty; }
    // Undoable; always leaves an undo step, also for the current value.
    void SetEmpty(bool value);

private:
    // Without tea: the part "Liquid" is hidden.
    bool empty = false;
};
