// The four devices: a desktop monitor, two phones and a tablet whose cellular antenna window
// can be shown.
#pragma once

#include "base_device_generator.h"

// Four generators give the shared BaseDeviceGenerator what sets each device apart: an id, a title,
// its material names and a way to make another of the same class. The monitor and the phones hold
// no state of their own. The tablet adds one flag, which reaches it from the properties list, from
// scripts and from saved records, and decides whether one part of its model is built.
class GeneratorMonitor : public BaseDeviceGenerator
{
    Q_OBJECT

public:
    // Static, so the plug-in can register the id without making a device; ClassName() returns the
    // same string for an instance.
    static const char* staticClassName() { return "generator.Devices.Monitor"; }

    // Invokable, so the class can also be constructed through its QMetaObject.
    Q_INVOKABLE GeneratorMonitor();

    QStringList MaterialNames() const override;
    // A fresh device is already a full copy here, because this class adds no fields.
    BaseDeviceGenerator* CreateCopy() const override { return new GeneratorMonitor; }
    QString GetTitle() const override { return QStringLiteral("Monitor"); }
    const char* ClassName() const override { return staticClassName(); }
};

class GeneratorIPhone4 : public BaseDeviceGenerator
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Devices.iPhone4"; }

    Q_INVOKABLE GeneratorIPhone4();

    QStringList MaterialNames() const override;
    BaseDeviceGenerator* CreateCopy() const override { return new GeneratorIPhone4; }
    QString GetTitle() const override { return QStringLiteral("iPhone 4"); }
    const char* ClassName() const override { return staticClassName(); }
};

class GeneratorIPhone5 : public BaseDeviceGenerator
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Devices.iPhone5"; }

    Q_INVOKABLE GeneratorIPhone5();

    QStringList MaterialNames() const override;
    BaseDeviceGenerator* CreateCopy() const override { return new GeneratorIPhone5; }
    QString GetTitle() const override { return QStringLiteral("iPhone 5"); }
    const char* ClassName() const override { return staticClassName(); }
};

class GeneratorIPad : public BaseDeviceGenerator
{
    Q_OBJECT
    Q_PROPERTY(int cellular READ GetCellularValue WRITE SetCellularValue)

public:
    static const char* staticClassName() { return "generator.Devices.iPad"; }

    Q_INVOKABLE GeneratorIPad();

    QStringList MaterialNames() const override;
    BaseDeviceGenerator* CreateCopy() const override;
    QString GetTitle() const override { return QStringLiteral("iPad"); }
    const char* ClassName() const override { return staticClassName(); }

    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    void PrepareModel(ModelNode* model) override;
    QObject* CreateScriptObject() override;
    QList<QVariantMap> GetProperties() override;

    bool GetCellular() const { return cellular; }
    // Undoable; the current value pushes nothing.
    void SetCellular(bool value);

    // The properties list's check box reads and writes 0 and 1.
    int GetCellularValue() const { return cellular ? 1 : 0; }
    // Any non-zero value counts as true, so writing 2 reads back as 1. Going through SetCellular
    // keeps the write undoable.
    void SetCellularValue(int value) { SetCellular(value != 0); }

private:
    // The antenna window across the top of the back ("Cellular") is shown.
    bool cellular = false;
};
