#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <map>

#include <sys/types.h>
#include <unistd.h>

// What the web engine's processes hold: the program, its render processes and the engine's zygotes
// are all children of the program.
namespace rarade::bench {

// The resident memory of this process and of every process under it, in KiB, by pid.
inline std::map<pid_t, qint64> processTree()
{
    std::map<pid_t, pid_t> parents;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (name) state ppid ...: the name may hold spaces, so read after its closing bracket.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) {
            parents[pid] = pid_t(fields.at(1).toInt());
        }
    }
    std::map<pid_t, qint64> tree;
    for (const auto &[pid, parent] : parents) {
        pid_t up = pid;
        while (up > 1 && up != getpid()) {
            up = parents.count(up) ? parents[up] : 0;
        }
        if (up != getpid()) {
            continue;
        }
        QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> pages = statm.readAll().split(' ');
            tree[pid] = pages.size() > 1 ? pages.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
        }
    }
    return tree;
}

// The sum of processTree(), in MiB.
inline double treeMiB(const std::map<pid_t, qint64> &tree)
{
    qint64 kib = 0;
    for (const auto &[pid, resident] : tree) {
        kib += resident;
    }
    return double(kib) / 1024.0;
}

} // namespace rarade::bench
