/*
 * Fills a pane with a property list for the scene's camera. The constructor takes the camera from
 * the document, builds the list on it and connects the camera's changed signal, which makes the
 * list read its values again from that same camera.
 */
#include "camera_settings.h"

#include <vorta/Scene.h>
#include <vortaui/PropertiesList.h>

#include <QVBoxLayout>

CameraSettings::CameraSettings(IDocumentContext* document, IApplicationContext* application, QWidget* parent)
    : QFrame(parent), helper_(application, document)
{
    setProperty("buttonId", QStringLiteral("camera"));
    camera_ = document->Scene()->GetCamera();
    list_ = new PropertyListWidget(camera_, &helper_, this);
    setWindowTitle(list_->windowTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(list_);
    connect(camera_, &IFreeCamera::changed, this, &CameraSettings::onCameraChanged);
}

CameraSettings::~CameraSettings() = default;

void CameraSettings::onCameraChanged()
{
    list_->UpdateValues(camera_);
}
