#pragma once

#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Files the user picks for a run of uploads or for one print: their names, paths and sizes taken
// at the pick, their bytes read only when they are sent. The bulk linking page and the print
// packet share these.
namespace rarade::documents {

// Several files, answered by the platform's picker unless a test hands in its own; nothing when
// the user picked nothing, a failure when the picker could not be used.
using PickFiles = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

// What the picker picked, each with its size (below), or none when the picker failed; an abort
// passes unchanged.
Task<std::optional<std::vector<PickedFile>>> pickedWithSizes(Task<std::vector<PickedFile>> picking);
// The text of a picker that failed, in the language asked for.
QString pickerFailureText(bool arabic);

// The files with the size each has on disk now where the picker reported none.
std::vector<PickedFile> withPickedSizes(std::vector<PickedFile> files);

// The size reported at the pick; 0 when none is known.
qint64 pickedSize(const PickedFile &file);

// The bytes the picker gave, else the whole file read from its path; ApiFailure "nativeFile" when
// there is neither. A file that can't be read fails with the file system's error.
Task<QByteArray> pickedBytes(PickedFile file);

} // namespace rarade::documents
