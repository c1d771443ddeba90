#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

// A CUPS daemon of the test's own, listening on a socket in a folder of this process, with one raw
// queue "cap" whose backend keeps each job's bytes, title and copies in files. libcups reaches it
// through CUPS_SERVER, which each thread reads once: so every daemon of the process uses the same
// folder, made afresh.
namespace rarade::test {

class PrivateCupsd {
public:
    static bool available()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("cupsd"), { QStringLiteral("/usr/sbin") })
                    .isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("lpadmin"), { QStringLiteral("/usr/sbin") })
                    .isEmpty();
    }

    PrivateCupsd()
        : dir_(
            QDir::temp().filePath(QStringLiteral("rarade-cupsd-%1").arg(QCoreApplication::applicationPid())))
    {
        const QString root = dir_.path();
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        QFile::setPermissions(root,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        QDir(root).mkpath(QStringLiteral("bin/backend"));
        for (const char *name : { "spool", "cache", "state", "log", "out" }) {
            QDir(root).mkpath(QLatin1String(name));
        }
        // The backend runs as lp: its folder must be writable to everyone.
        QFile::setPermissions(root + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
        const QString serverBin = serverBinFolder();
        for (const char *name : { "daemon", "filter", "cgi-bin", "notifier" }) {
            QFile::link(serverBin + QLatin1Char('/') + QLatin1String(name),
                root + QStringLiteral("/bin/") + QLatin1String(name));
        }
        write(QStringLiteral("bin/backend/capture"),
            "#!/bin/sh\n"
            "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
            "out=${DEVICE_URI#capture:}\n"
            "printf '%s' \"$3\" > \"$out.title\"\n"
            "printf '%s' \"$4\" > \"$out.copies\"\n"
            "printf '%s' \"$5\" > \"$out.options\"\n"
            "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
            "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(root + QStringLiteral("/bin/backend/capture"),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        write(QStringLiteral("cupsd.conf"),
            "Listen " + socket().toUtf8()
                + "\nBrowsing No\nLogLevel warn\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n");
        const QByteArray r = root.toUtf8();
        write(QStringLiteral("cups-files.conf"),
            "ServerBin " + r + "/bin\nServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r
                + "/cache\nStateDir " + r + "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r
                + "/log/access_log\nPageLog " + r + "/log/page_log\nSandboxing Relaxed\n");
        daemon_.setProgram(QStringLiteral("cupsd"));
        daemon_.setArguments(
            { QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf") });
        daemon_.start();
        EXPECT_TRUE(daemon_.waitForStarted());
        // The socket appears once cupsd listens: wait for it, or for the daemon to end, however long
        // a busy machine takes (the test's own timeout bounds it).
        while (!QFile::exists(socket()) && daemon_.state() != QProcess::NotRunning) {
            daemon_.waitForFinished(25);
        }
        EXPECT_TRUE(QFile::exists(socket())) << "cupsd did not listen";
        qputenv("CUPS_SERVER", socket().toUtf8());
        addQueue();
    }

    ~PrivateCupsd()
    {
        stop();
        dir_.removeRecursively();
    }

    // Ends the daemon by its process id.
    void stop()
    {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(10000);
        }
    }

    QString socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    static QString queue() { return QStringLiteral("cap"); }

    void addQueue() const
    {
        lpadmin({ QStringLiteral("-p"), queue(), QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("capture:") + job(), QStringLiteral("-m"), QStringLiteral("raw") });
    }
    void removeQueue() const { lpadmin({ QStringLiteral("-x"), queue() }); }

    // The job's bytes once the backend has kept them; empty until then.
    QString job() const { return dir_.filePath(QStringLiteral("out/job")); }
    bool jobArrived() const { return QFile::exists(job()); }
    QByteArray read(const QString &suffix = {}) const
    {
        QFile file(job() + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    static QString serverBinFolder()
    {
        QProcess config;
        config.start(QStringLiteral("cups-config"), { QStringLiteral("--serverbin") });
        config.waitForFinished();
        const QString out = QString::fromUtf8(config.readAllStandardOutput()).trimmed();
        return out.isEmpty() ? QStringLiteral("/usr/lib/cups") : out;
    }
    void write(const QString &name, const QByteArray &text) const
    {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void lpadmin(const QStringList &arguments) const
    {
        QProcess admin;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), socket());
        admin.setProcessEnvironment(environment);
        admin.start(QStringLiteral("lpadmin"), arguments);
        EXPECT_TRUE(admin.waitForFinished(20000));
        EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
    }

    QDir dir_;
    QProcess daemon_;
};

} // namespace rarade::test
