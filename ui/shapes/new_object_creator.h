// The "Shapes" panel: a tile for every shape the generator deliverables registered, and the
// light, narrowed by a search field. Activating tiles adds the shapes to the scene; dragging
// them hands their ids and names to the 3D view's shape drop.
#pragma once

#include <vorta/Generators.h>
#include <vortaui/CollectionView.h>

#include <QString>
#include <QVector>
#include <QWidget>

class CollectionView;
class FilterEdit;
class IDocumentContext;
class QSignalMapper;

class NewObjectCreator : public QWidget, public ICollectionViewDelegate
{
    Q_OBJECT
public:
    NewObjectCreator(IDocumentContext* document, const char* mimeType);
    ~NewObjectCreator() override;

    qint64 ItemCount(CollectionView* view, qint64 section) override;
    CollectionViewItem* ItemAt(CollectionView* view, const CollectionViewIndex& index) override;
    QMimeData* DragData(CollectionView* view, const CollectionSelection& items) override;
    void ItemsActivated(CollectionView* view) override;

    const QVector<GeneratorInfo>& Items() const { return items_; }
    CollectionView* View() const { return view_; }
    FilterEdit* Filter() const { return filterEdit_; }
    QString MimeType() const { return mimeType_; }

private slots:
    void addMeshToRoot(const QString& item);
    void filter(const QString& text);

private:
    void AddCreationCommand(const QString& title, const QString& id);
    // Shows a host error; nothing may leave a slot or an event handler.
    void Report(const QString& text);

    IDocumentContext* document_;
    CollectionView* view_ = nullptr;
    quint64 creationCounter_ = 0;
    QString mimeType_;
    QString filterText_;
    QVector<GeneratorInfo> items_;
    QSignalMapper* mapper_ = nullptr;
    FilterEdit* filterEdit_ = nullptr;
};
