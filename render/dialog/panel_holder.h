// How the result panel lays a secondary panel (the log list, the share wizard) over the bottom
// of the rendering dialog's picture.
#pragma once

class QWidget;

class IPanelHolder
{
public:
    // Places the widget as the secondary panel and takes it as a child; throws LogicException
    // while another secondary panel is alive.
    virtual void InstallPanel(QWidget* panel) = 0;

protected:
    // Nobody deletes through this interface.
    ~IPanelHolder() = default;
};
