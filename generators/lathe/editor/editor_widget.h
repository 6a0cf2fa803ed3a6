// The curve editor's canvas as the dialog embeds it: the grid view with a ruler above, a ruler
// to its left and a corner piece; button presses go down to the controller, its reports go up.
#pragma once

#include "../lathe_curve.h"

#include <QFrame>
#include <QPointF>
#include <QString>
#include <vector>

class EditorGrid;
class GraphicsItemControl;
class RulerWidget;

class EditorWidget : public QFrame
{
    Q_OBJECT

public:
    EditorWidget(const std::vector<sCurve>& curves, QWidget* parent = nullptr);

    std::vector<sCurve> curves() const;
    // Moves the selected point to (x, y) millimetres, as one undo step.
    void setPointPos(double x, double y);
    double sceneWidth() const;
    double sceneHeight() const;

    EditorGrid* grid() const { return gridView; }
    RulerWidget* horizontalRuler() const { return hRuler; }
    RulerWidget* verticalRuler() const { return vRuler; }

signals:
    void selMode(bool on);
    void addMode(bool on);
    void delMode(bool on);
    void selPath(bool selected, const QString& name, bool doubleSided);
    void posSelPoint(const QPointF& mm);
    void pathPointSelected(bool pointSelected, bool smooth);
    void replaceMaterials();
    void zoom(qreal percent);

public slots:
    void onIncreaseScale();
    void onDecreaseScale();
    void onSelMode();
    void onDelMode();
    void onAddMode();
    void onDeletePoint();
    void onMakeSimple();
    void onMakeSmooth();
    void onPathMaterial(const QString& name);
    void onReplaceCurves(const std::vector<sCurve>& curves);
    void onMakeDoubleSidedOn();
    void onMakeDoubleSidedOff();

private:
    RulerWidget* hRuler = nullptr;
    RulerWidget* vRuler = nullptr;
    EditorGrid* gridView = nullptr;
    GraphicsItemControl* control = nullptr;
};
