// The panel under the picture once a rendering has finished: show the log, save, copy, render
// again at production quality, queue the rendering as a job, and share. The log list and the
// share wizard open one at a time over the picture through the dialog's IPanelHolder.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QStringList>

class Button;
class IImage;
class IPanelHolder;
class IUserInterface;
class Label;
class QAction;
class QMenu;

class PanelDone : public QFrame
{
    Q_OBJECT
public:
    // Takes its own reference to image; logLines (the dialog's) is read when the log opens.
    PanelDone(IUserInterface* userInterface, IImage* image, IPanelHolder* holder, const QStringList* logLines,
              bool draft);
    ~PanelDone() override;

    // The caption and icon of the Log button (log true) or the Share button for its panel's
    // state.
    void SetButtonState(bool log, bool open);
    // True when it closed the panel that belongs to the callout; any other open panel is closed
    // as well, with a false result.
    bool ClosePanel(Label* callout);
    void OpenPanel(Label* callout, QWidget* content);

    Button* LogButton() const { return logButton_; }
    Button* SaveButton() const { return saveButton_; }
    Button* ShareButton() const { return shareButton_; }
    Button* MoreButton() const { return moreButton_; }
    QMenu* MoreMenu() const { return menu_; }
    Label* LogCallout() const { return logCallout_; }
    Label* ShareCallout() const { return shareCallout_; }
    // The holder frame of the open secondary panel, or null.
    QFrame* OpenHolder() const { return openPanel_; }

signals:
    void repeat(bool draft);
    void repeatLater(bool draft);

private slots:
    void onLog();
    void onSave();
    void onCopy();
    void onShare();
    void onRenderProduct();
    void onRenderLater();
    void onPanelDestroyed(QObject* content);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DeleteOpenHolder();

    IUserInterface* userInterface_;
    IImage* resultImage_;
    IPanelHolder* holder_;
    QPointer<QFrame> openPanel_;
    const QStringList* logLines_;
    Label* logCallout_;
    Label* shareCallout_;
    Button* saveButton_;
    Button* logButton_;
    Button* shareButton_;
    Button* moreButton_;
    QMenu* menu_;
};
