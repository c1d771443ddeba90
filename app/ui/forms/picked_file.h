#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace rarade {

// A file picked or dropped: its name, its path, and its size and bytes when the source gave them.
struct PickedFile {
    QString name;
    QString path;
    std::optional<qint64> size;
    std::optional<QByteArray> bytes;

    // A file on disk, read when it is taken.
    static PickedFile onDisk(const QString &name, const QString &path)
    {
        PickedFile file;
        file.name = name;
        file.path = path;
        return file;
    }
};

// The platform's file picker over parent for files on disk matching nameFilter ("PDF (*.pdf)");
// several lets more than one be chosen. Nothing when the user picked nothing.
Task<std::vector<PickedFile>> pickFilesOnDisk(
    QWidget *parent, QString title, QString nameFilter, bool several);

} // namespace rarade
