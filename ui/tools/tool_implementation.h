// Base of the objects behind the tool dialogs and script functions: the parameters as Qt
// properties, the properties list, and the accepted flag that decides at destruction whether
// the edits stay.
#pragma once

#include <vorta/Common.h>

#include <QObject>

class IScene;

namespace stagehand {

class ToolImplementation : public QObject, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)
public:
    explicit ToolImplementation(IScene* scene) : scene_(scene) {}

    void SetAccepted(bool accepted) { accepted_ = accepted; }
    bool IsAccepted() const { return accepted_; }

signals:
    void changed();

protected:
    IScene* scene_;
    bool accepted_ = false;
};

} // namespace stagehand
