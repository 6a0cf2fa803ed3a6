// The undo command of a book's pose ("type": closed, opened a bit, opened), which chooses its
// template model: applying a pose drops the loaded model so that the next build loads the other.
#pragma once

#include <QUndoCommand>

// Applies only a value that differs from the current pose and is one of the three poses.
template <typename Book> class PoseCommand : public QUndoCommand
{
public:
    using PoseField = int Book::*;
    using LoadedField = bool Book::*;

    PoseCommand(Book* book, PoseField pose, LoadedField loaded, int oldValue, int newValue)
        : book(book), pose(pose), loaded(loaded), oldValue(oldValue), newValue(newValue)
    {
    }

    void undo() override { Apply(oldValue); }
    void redo() override { Apply(newValue); }

private:
    void Apply(int value)
    {
        if (value == book->*pose || value < 0 || value > 2)
            return;
        book->*pose = value;
        book->*loaded = false;
        emit book->changed();
    }

    Book* book;
    PoseField pose;
    LoadedField loaded;
    int oldValue;
    int newValue;
};
