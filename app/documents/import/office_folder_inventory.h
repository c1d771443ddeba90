#pragma once

#include "app/core/task.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

// The file side of the owner's folder import: the importable documents of one chosen folder, and
// reads and digests of them that prove, just before and after, that each is still a plain file
// inside that folder and of the size found at listing. It only reads; nothing on disk changes.
// Paths follow POSIX rules: "/" separates, and comparisons keep letter case.
namespace rarade::office_folder {

struct Limits {
    // Files, folders and links listed together.
    qint64 items = 200'000;
    // Non-empty parts below the root, the item's own name included.
    int depth = 12;
    qint64 documents = 10'000;
    qint64 maxBytes = 20'971'520;
    int maxNameLength = 180;
};

struct Entry {
    QString path;
    QString displayName;
    qint64 size = 0;
    // The real path of the chosen folder.
    QString root;
};

// Whether path lies inside root; the root "/" takes no second slash.
bool withinSelectedDirectory(const QString &root, const QString &path);

// Test seams of one read: after the first path check, and once the checked descriptor is open.
struct ReadHook {
    std::function<void()> beforeOpen;
    std::function<void()> whileOpen;
};

// Blocking forms; the tasks below run them on a worker.
std::vector<Entry> listBlocking(const QString &path, const Limits &limits = {});
void checkStillInside(const Entry &entry, const Limits &limits = {});
QString sha256Blocking(const Entry &entry, const Limits &limits = {}, const ReadHook &hook = {});
QByteArray readBlocking(const Entry &entry, const Limits &limits = {}, const ReadHook &hook = {});

// Every failure is a FileSystemError: this module's own with a fixed message and an empty path,
// the system's with its path and errno.
Task<std::vector<Entry>> inventoryOwnerSelectedFolder(QString path, Limits limits = {});
Task<QString> sha256ForSelectedFile(Entry entry, Limits limits = {}, ReadHook hook = {});
Task<QByteArray> readOwnerSelectedBytes(Entry entry, Limits limits = {}, ReadHook hook = {});

} // namespace rarade::office_folder
