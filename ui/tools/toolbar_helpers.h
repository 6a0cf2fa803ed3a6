// The tool bar buttons of Easy Lighting and Fit To View: each helper belongs to the window's
// IUserInterface object and runs its tool on its document.
#pragma once

#include <QObject>

class IDocumentContext;
class ITool;

namespace stagehand {

class EasyLightToolbarHelper : public QObject
{
    Q_OBJECT
public:
    EasyLightToolbarHelper(ITool* tool, IDocumentContext* document);

private slots:
    void onEasyLighting();

private:
    IDocumentContext* document_;
    ITool* tool_;
};

class FitToViewToolbarHelper : public QObject
{
    Q_OBJECT
public:
    FitToViewToolbarHelper(ITool* tool, IDocumentContext* document);

private slots:
    void onFitToView();

private:
    IDocumentContext* document_;
    ITool* tool_;
};

} // namespace stagehand
