// "Curve Editor": the modal dialog in which the user draws a lathe profile. It edits a copy of
// the profile it is given and hands the result back through fireGetCurve when OK is pressed;
// presets, SVG files, tools and panels around the canvas.
#pragma once

#include "../lathe_curve.h"

#include <QDialog>
#include <QPointF>
#include <QString>
#include <vector>

class Button;
class ComboBox;
class EditorWidget;
class IDocumentsManager;
class QButtonGroup;
class QFrame;
class QLineEdit;
class QMenu;
class QVBoxLayout;

class EditorDlg : public QDialog
{
    Q_OBJECT

public:
    // documents gives the file dialogs and messages; the dialog keeps no reference to curves.
    EditorDlg(const std::vector<sCurve>& curves, IDocumentsManager* documents, QWidget* parent = nullptr);

    std::vector<sCurve> curves() const;
    EditorWidget* canvas() const { return canvasWidget; }
    QMenu* presetsMenu() const { return presets; }

    // The address that Help opens.
    static const char* HelpAddress();

signals:
    void fireGetCurve(const std::vector<sCurve>& curves);

protected:
    // Escape, Return and Enter neither close nor accept the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onSaveSVG();
    void onOpenSVG();
    void onOk();
    void onHelp();
    void onSelMode(bool on);
    void onAddMode(bool on);
    void onDelMode(bool on);
    void onSelPath(bool selected, const QString& name, bool doubleSided);
    void onPosSelPoint(const QPointF& mm);
    void onPointPos();
    void onPathPointSelected(bool pointSelected, bool smooth);
    void onPathMaterial(const QString& name);
    void onReplaceMaterials();
    void onZoom(qreal percent);
    void onLoadAction();

private:
    void buildToolBar();
    void buildPresets();
    void loadFile(const QString& path);
    void focusCanvas();
    void refreshMaterials(const QString& current);
    QStringList usedNames() const;

    IDocumentsManager* documents;
    QVBoxLayout* mainLayout = nullptr;
    QMenu* presets = nullptr;
    Button* presetsButton = nullptr;
    Button* zoomOutButton = nullptr;
    Button* zoomInButton = nullptr;
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    Button* selectionTool = nullptr;
    Button* addPointTool = nullptr;
    Button* deletePointTool = nullptr;
    Button* cornerButton = nullptr;
    Button* smoothButton = nullptr;
    Button* doubleSidedButton = nullptr;
    Button* singleSidedButton = nullptr;
    QFrame* pointTypePanel = nullptr;
    QFrame* coordinatesPanel = nullptr;
    QFrame* materialPanel = nullptr;
    QLineEdit* xField = nullptr;
    QLineEdit* yField = nullptr;
    QLineEdit* zoomField = nullptr;
    ComboBox* materialBox = nullptr;
    EditorWidget* canvasWidget = nullptr;
};
