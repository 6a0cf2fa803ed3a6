// "Pharma: Creme Jar": a cosmetic cream jar with a lid and a label band.
#pragma once

#include "generator_pharma.h"

class GeneratorCremeJar : public GeneratorPharma
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.pharma.CremeJar"; }

    Q_INVOKABLE GeneratorCremeJar();

    IGenerator* Clone() const override;
    QString Title() const override { return QStringLiteral("Creme Jar"); }
    QString ModelPath() const override { return QStringLiteral(":/pharma/creme_jar.fbx"); }
    const char* ClassName() const override { return staticClassName(); }
};
