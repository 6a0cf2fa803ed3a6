// An IGeneratorHost over a real QUndoStack, with picture sizes set by the test.
#pragma once

#include <vorta/Generators.h>

#include <QMap>
#include <QSizeF>
#include <QUndoStack>

class RecordingGeneratorHost : public IGeneratorHost
{
public:
    // Pushes onto the stack, which runs redo() at once.
    void Push(QUndoCommand* command) override;
    QMap<QString, QSizeF> MaterialImageSizes() const override { return sizes; }

    void SetImageSize(const QString& material, const QSizeF& size) { sizes.insert(material, size); }

    QUndoStack stack;
    QMap<QString, QSizeF> sizes;
    int pushCount = 0;
};
