// The left-side pane that shows the scene camera's properties and follows every change of the
// camera, whoever makes it.
#pragma once

#include <vorta/UserInterface.h>

#include <QFrame>

class IApplicationContext;
class IDocumentContext;
class IFreeCamera;
class PropertyListWidget;

class CameraSettings : public QFrame
{
    Q_OBJECT
public:
    CameraSettings(IDocumentContext* document, IApplicationContext* application, QWidget* parent = nullptr);
    ~CameraSettings() override;

    PropertyListWidget* List() const { return list_; }

private slots:
    void onCameraChanged();

private:
    PropertyWidgetHelper helper_;
    PropertyListWidget* list_ = nullptr;
    IFreeCamera* camera_ = nullptr;
};
