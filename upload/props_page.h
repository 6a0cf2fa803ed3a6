// An empty "HTTP Uploader" preferences page. The plug-in registers it nowhere, so it never
// appears; it is kept for a later page of upload settings.
#pragma once

#include <vorta/UserInterface.h>

#include <QWidget>

class PropsPage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    static const char* staticClassName() { return "properties.page.HttpUploader"; }

    explicit PropsPage(QWidget* parent = nullptr);

    int GetOrder() const override { return 300; }
    void Load(ISettings*) override {}
};
