// Two plain panels for the welcome dialog's panel stack, with Back and OK.
#pragma once

#include <QWidget>

class IWizard;

class PanelOne : public QWidget
{
    Q_OBJECT

public:
    PanelOne(IWizard* wizard, QWidget* parent = nullptr);
    ~PanelOne() override;

private slots:
    void onBack();
    void onOk();

private:
    IWizard* wizard;
};

class PanelTwo : public QWidget
{
    Q_OBJECT

public:
    PanelTwo(IWizard* wizard, QWidget* parent = nullptr);
    ~PanelTwo() override;

private slots:
    void onBack();
    void onOk();

private:
    IWizard* wizard;
};
