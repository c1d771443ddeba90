// The main of every test executable: an application object, and an environment that keeps tests
// away from the user's data and from any proxy.
#include <gtest/gtest.h>

#ifdef RARADE_TEST_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdlib>

namespace {

void isolateEnvironment(const QString &root)
{
    for (const char *name : { "http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
             "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY" }) {
        qunsetenv(name);
    }
    const QList<QPair<const char *, QString>> folders = {
        { "HOME", QStringLiteral("/home") },
        { "XDG_CONFIG_HOME", QStringLiteral("/config") },
        { "XDG_DATA_HOME", QStringLiteral("/data") },
        { "XDG_CACHE_HOME", QStringLiteral("/cache") },
        { "XDG_STATE_HOME", QStringLiteral("/state") },
        { "XDG_RUNTIME_DIR", QStringLiteral("/runtime") },
    };
    for (const auto &[name, sub] : folders) {
        const QString path = root + sub;
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(name, path.toLocal8Bit());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    if (!root.isValid()) {
        return 2;
    }
    isolateEnvironment(root.path());
#ifdef RARADE_TEST_GUI
    // Widget tests draw off screen unless a display is asked for explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The workers that parsed answers or freed records end before the process does: the leak
    // checker stops every thread at exit, and a worker thread ending meanwhile can bring it down.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
