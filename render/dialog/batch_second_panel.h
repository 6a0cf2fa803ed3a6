// The "Images Selection" page of the batch wizard: the pictures to render, one task each in
// list order, added with "+" or dropped onto the list, and the two fitting options.
#pragma once

#include "rendering_wizard.h"

#include <QStringList>

#include <functional>

class Button;
class IDocumentContext;
class IImageManager;
class IUserInterface;
class IScene;
class ListWidget;
class QDropEvent;

class BatchSecondPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    BatchSecondPanel(IScene* scene, IDocumentContext* document, QWidget* parent = nullptr);

    void OnEnter() override;
    bool Validate() override { return true; }
    void OnLeave() override {}
    QString GetButtonText() override { return QString(); }

    // The absolute path of every picture, in row order.
    QStringList Images() const;
    bool IsFitToImages() const { return fitToImages_; }
    bool IsFitToView() const { return fitToView_; }
    // Appends a row for the file; the current row does not change.
    void AddImage(const QString& path);
    // Whether the list holds the file already: a row of the same file name, ignoring case,
    // whose path names the same file.
    bool IsListed(const QString& path) const;

    // How "+" asks the user for a picture: the host's open dialog (ShowOpenDialogForImages)
    // unless a test puts its own answer in; an empty function restores the dialog.
    typedef std::function<QString(IImageManager*, IUserInterface*, const QString& folder)> ImageChooser;
    static void SetImageChooser(const ImageChooser& chooser);

private slots:
    void onAdd();
    void onRemove();
    void onFitToImages(bool on);
    void onFitToView(bool on);
    void onMtlSelected(int row);
    void onStartDrag();
    void onStartDrop(QDropEvent* event);

private:
    IScene* scene_;
    IDocumentContext* document_;
    Button* remove_;
    ListWidget* list_;
    bool fitToImages_ = false;
    bool fitToView_ = false;
};
