// The dialog the dialog tools share: the implementation object's properties list over an
// OK / Cancel row. The implementation object edits the scene live; OK marks it accepted and
// its destruction (with the dialog) keeps or discards what it did.
#pragma once

#include <vorta/UserInterface.h>

#include <QDialog>
#include <QSize>
#include <QString>

class IScene;
class PropertyListWidget;

namespace stagehand {

class ToolImplementation;

class ToolWindow : public QDialog
{
    Q_OBJECT
public:
    ~ToolWindow() override;

    ToolImplementation* Implementation() const { return implementation_; }
    PropertyListWidget* PropertiesList() const { return list_; }

protected:
    ToolWindow(IApplicationContext* application, IDocumentContext* document, QWidget* parent);
    // Takes the object, builds the list and the buttons, fixes the size and the title.
    void Build(ToolImplementation* implementation, const QSize& size, const QString& title);

    IScene* scene_ = nullptr;

private slots:
    void onAccept();

private:
    ToolImplementation* implementation_ = nullptr;
    PropertyListWidget* list_ = nullptr;
    PropertyWidgetHelper helper_;
};

} // namespace stagehand
