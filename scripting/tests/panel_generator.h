// A generator for script tests: a panel of two boxes, "Front" and "Back", each with its own
// material, whose width a script object reads and writes.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>

#include <QObject>
#include <QScriptable>

class PanelGenerator : public IGenerator, public IScriptable
{
    Q_OBJECT
    Q_INTERFACES(IScriptable)
public:
    static const char* staticClassName() { return "generator.ScriptTest.Panel"; }
    // Enters the class under its id, so that addMesh can make it.
    static void Register();

    Q_INVOKABLE PanelGenerator() = default;

    void SetHost(IGeneratorHost* host) override { host_ = host; }
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {QStringLiteral("Front"), QStringLiteral("Back")}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;
    QObject* CreateScriptObject() override;

    float width = 10.0f;

private:
    IGeneratorHost* host_ = nullptr;
};

class JSPanel : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(double width READ width WRITE setWidth)
public:
    explicit JSPanel(PanelGenerator* panel) : panel_(panel) {}
    double width() const { return panel_->width; }
    void setWidth(double width);

public slots:
    QString toString() const { return QStringLiteral("Panel"); }

private:
    PanelGenerator* panel_;
};
