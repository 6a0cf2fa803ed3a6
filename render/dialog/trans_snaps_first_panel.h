// The "Snapshots Selection" page of the transition wizard: the snapshot the camera flight
// starts from and the one it ends at, each with its thumbnail.
#pragma once

#include "rendering_wizard.h"

class IScene;
class ISnapshotManager;
class QComboBox;
class QLabel;
class QPixmap;

class TransSnapsFirstPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    TransSnapsFirstPanel(ISnapshotManager* snapshots, IScene* scene, QWidget* parent = nullptr);

    void OnEnter() override {}
    bool Validate() override { return true; }
    void OnLeave() override {}
    QString GetButtonText() override { return QString(); }

    // Positions in the snapshot manager's list; -1 until chosen.
    int GetFromIndex() const { return fromIndex_; }
    int GetToIndex() const { return toIndex_; }
    QString GetFromName() const;
    QString GetToName() const;

    // A thumbnail below 281 x 206 as it is, any other scaled to fit 280 x 205, on white.
    static void ShowThumbnail(QLabel* label, const QPixmap& thumbnail);

private slots:
    void onIndexChanged(int index);

private:
    QComboBox* left_;
    QComboBox* right_;
    QLabel* leftPixmap_;
    QLabel* rightPixmap_;
    int fromIndex_ = -1;
    int toIndex_ = -1;
    IScene* scene_;
    ISnapshotManager* snapshots_;
};
