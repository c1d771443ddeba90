// The office registration broker run from a release layout made in a temporary folder, with a
// shell script standing in for the installation's Python runtime.
#include "app/native/installation_script.h"
#include "app/native/installed_office_provisioning.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <vector>

namespace rarade::native {
namespace {

using test::processUntil;
using test::runToEnd;

constexpr char release[] = "releases/1-0123456789abcdef";

const Json request { { "terms_accepted", true }, { "office_name", "Al Noor" },
    { "password", "long secret pass" }, { "device_key", "device-key-1" },
    { "installation_secret", "installation-secret-1" } };

const Json success { { "host", "https://office.example" }, { "serial", "12345" },
    { "office_id", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0" } };

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installation in a temporary folder whose runtime runs body as a shell script; the runtime
// first notes that it ran.
class Installation {
public:
    Installation()
    {
        write(root("INSTALLATION.json"), "{}");
        write(root("registration_broker.py"), "# the broker\n");
        runtime("printf '{}'");
    }
    QString root(const char *path = "") const { return dir.filePath(QString::fromLatin1(path)); }
    QString executable() const { return root(release) + u"/zirore_vavoz"_qs; }
    void runtime(const QByteArray &body) const
    {
        const QString path = root("runtime/bin/python3");
        write(path, "#!/bin/sh\ntouch \"" + root("ran").toUtf8() + "\"\n" + body + "\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    bool ran() const { return QFileInfo::exists(root("ran")); }
    Task<Json> provision(TimerSource *timers = nullptr) const
    {
        return provisionInstalledOffice(request, { .executable = executable(), .timers = timers });
    }
    // The failure's code, or "none" when an office was made.
    QString failureOf(TimerSource *timers = nullptr) const
    {
        try {
            (void)runToEnd(provision(timers));
        } catch (const OfficeSetupFailure &failure) {
            return failure.code();
        }
        return u"none"_qs;
    }

    QTemporaryDir dir;
};

TEST(ReleaseFolder, OnlyANumberAndSixteenLowerCaseHexDigitsNameARelease)
{
    struct Row {
        const char *name;
        bool release;
    };
    const std::vector<Row> rows = {
        { "1-0123456789abcdef", true },
        { "4021-ffffffffffffffff", true },
        { "0123-0123456789abcdef", false },
        { "0-0123456789abcdef", false },
        { "1-0123456789ABCDEF", false },
        { "1-0123456789abcde", false },
        { "1-0123456789abcdef0", false },
        { "-0123456789abcdef", false },
        { "1_0123456789abcdef", false },
        { "1-0123456789abcdeg", false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isReleaseFolderName(QString::fromLatin1(row.name)), row.release);
    }
}

TEST(ReleaseFolder, TheInstallRootIsTheParentOfReleasesAboveTheProgramsOwnFolder)
{
    struct Row {
        const char *executable;
        std::optional<QString> root;
    };
    const std::vector<Row> rows = {
        { "/opt/rarade/releases/7-0123456789abcdef/zirore_vavoz", u"/opt/rarade"_qs },
        { "/opt/rarade/releases//7-0123456789abcdef/zirore_vavoz", u"/opt/rarade"_qs },
        { "/opt/rarade/build/zirore_vavoz", std::nullopt },
        { "/opt/rarade/releases/7-0123456789abcdef/bin/zirore_vavoz", std::nullopt },
        { "/opt/rarade/release/7-0123456789abcdef/zirore_vavoz", std::nullopt },
        { "/opt/rarade/releases/0123-0123456789abcdef/zirore_vavoz", std::nullopt },
        { "/opt/rarade/releases/7-0123456789ABCDEF/zirore_vavoz", std::nullopt },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.executable);
        EXPECT_EQ(installRootOf(QString::fromLatin1(row.executable)), row.root);
    }
}

TEST(InstallationScript, TheEnvironmentLosesTheInstallationsOwnVariablesOnly)
{
    QProcessEnvironment from;
    for (const char *name :
        { "RARADE_PROFILE", "RARADE_", "PYTHONPATH", "PYTHONHOME", "ROZEDU_RARURO_VAZORIRUZORU_RI", "PATH",
            "HOME", "rarade_lower", "MY_RARADE_X", "PYTHONPATH2" }) {
        from.insert(QString::fromLatin1(name), u"v"_qs);
    }
    QStringList kept = installationScriptEnvironment(from).keys();
    kept.sort();
    EXPECT_EQ(kept,
        (QStringList { u"HOME"_qs, u"MY_RARADE_X"_qs, u"PATH"_qs, u"PYTHONPATH2"_qs, u"rarade_lower"_qs }));
}

TEST(InstalledOfficeProvisioning, TheBrokerSeesItsArgumentsFolderAndEnvironmentAndSecretsOnlyOnItsInput)
{
    Installation installation;
    installation.runtime("printf '%s\\n' \"$@\" > seen-arguments\n"
                         "pwd > seen-folder\n"
                         "env > seen-environment\n"
                         "cat > seen-input\n"
                         "printf '%s' '"
        + json::compact(success) + "'");
    const std::vector<std::pair<const char *, const char *>> set
        = { { "RARADE_SERVER", "https://x" }, { "PYTHONPATH", "/p" }, { "PYTHONHOME", "/h" },
              { "ROZEDU_RARURO_VAZORIRUZORU_RI", "id-1" }, { "KEPT_FOR_THE_BROKER", "yes" } };
    for (const auto &[name, value] : set) {
        qputenv(name, value);
    }
    const Json made = runToEnd(installation.provision());
    for (const auto &[name, value] : set) {
        qunsetenv(name);
    }
    EXPECT_EQ(made.dump(), success.dump());

    const QString root = QDir(installation.root()).canonicalPath();
    EXPECT_EQ(QString::fromUtf8(read(installation.root("seen-arguments"))),
        u"-B\n"_qs + installation.root("registration_broker.py") + u"\n"_qs);
    EXPECT_EQ(
        QDir(QString::fromUtf8(read(installation.root("seen-folder"))).trimmed()).canonicalPath(), root);
    const QByteArray environment = read(installation.root("seen-environment"));
    EXPECT_TRUE(environment.contains("KEPT_FOR_THE_BROKER=yes"));
    for (const char *gone :
        { "RARADE_SERVER=", "PYTHONPATH=", "PYTHONHOME=", "ROZEDU_RARURO_VAZORIRUZORU_RI=" }) {
        EXPECT_FALSE(environment.contains(gone)) << gone;
    }
    EXPECT_EQ(json::parse(read(installation.root("seen-input"))).dump(), request.dump());
    for (const QByteArray &secret : { QByteArray("long secret pass"), QByteArray("installation-secret-1") }) {
        EXPECT_FALSE(environment.contains(secret));
        EXPECT_FALSE(read(installation.root("seen-arguments")).contains(secret));
    }
}

// A valid success answer of exactly size bytes.
QByteArray answerOfSize(qsizetype size)
{
    Json answer = success;
    answer["office_id"] = "";
    const qsizetype bare = json::compact(answer).size();
    answer["office_id"] = std::string(size_t(size - bare), 'a');
    return json::compact(answer);
}

TEST(InstalledOfficeProvisioning, TheAnswerAndExitCodeDecideTheOutcome)
{
    struct Row {
        const char *what;
        QByteArray answer;
        int exitCode;
        const char *outcome;
    };
    const QByteArray made = json::compact(success);
    Json fourth = success;
    fourth["qa_only"] = true;
    const std::vector<Row> rows = {
        { "a success object", made, 0, "none" },
        { "the broker's refusal with exit 1", R"({"error": "office_exists"})", 1, "office_exists" },
        { "the broker's refusal with exit 0", R"({"error": "office_exists"})", 0, "office_exists" },
        { "a refusal beside the success keys", R"({"error": "office_registration_pending", "host": "h"})", 0,
            "office_registration_pending" },
        { "a success object with exit 1", made, 1, "office_setup_incomplete" },
        { "a fourth key", json::compact(fourth), 0, "office_setup_incomplete" },
        { "a key missing", R"({"host": "h", "serial": "12345"})", 0, "office_setup_incomplete" },
        { "an error that is no text, exit 1", R"({"error": 5})", 1, "office_setup_incomplete" },
        { "nothing at all", "", 0, "office_setup_incomplete" },
        { "no JSON", "created", 0, "office_setup_incomplete" },
        { "a list", "[]", 0, "office_setup_incomplete" },
        { "exactly 32,768 bytes", answerOfSize(32768), 0, "none" },
        { "32,769 bytes", answerOfSize(32769), 0, "office_setup_incomplete" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Installation installation;
        write(installation.root("answer"), row.answer);
        installation.runtime("cat > /dev/null\ncat \"" + installation.root("answer").toUtf8() + "\"\nexit "
            + QByteArray::number(row.exitCode));
        EXPECT_EQ(installation.failureOf(), QString::fromLatin1(row.outcome));
    }
}

TEST(InstalledOfficeProvisioning, WithoutAWholeInstallationNoProcessStarts)
{
    struct Row {
        const char *what;
        const char *executable;
        const char *removed;
    };
    const std::vector<Row> rows = {
        { "a development build", "build/zirore_vavoz", nullptr },
        { "a release named from 0", "releases/0123-0123456789abcdef/zirore_vavoz", nullptr },
        { "a release in upper-case hex", "releases/1-0123456789ABCDEF/zirore_vavoz", nullptr },
        { "no installation marker", nullptr, "INSTALLATION.json" },
        { "no broker", nullptr, "registration_broker.py" },
        { "no runtime", nullptr, "runtime/bin/python3" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Installation installation;
        if (row.removed) {
            ASSERT_TRUE(QFile::remove(installation.root(row.removed)));
        }
        const QString executable
            = row.executable ? installation.root(row.executable) : installation.executable();
        try {
            (void)runToEnd(provisionInstalledOffice(request, { .executable = executable }));
            ADD_FAILURE() << "provisioned";
        } catch (const OfficeSetupFailure &failure) {
            EXPECT_EQ(failure.code(), u"office_installer_required"_qs);
        }
        EXPECT_FALSE(installation.ran());
    }
}

TEST(InstalledOfficeProvisioning, ABrokerSilentFor120SecondsIsKilled)
{
    Installation installation;
    installation.runtime("echo $$ > \"" + installation.root("pid").toUtf8() + "\"\nexec sleep 600");
    ManualTime time;
    std::optional<QString> code;
    bool done = false;
    auto watch = [](Task<Json> provision, std::optional<QString> *code, bool *done) -> Task<> {
        try {
            auto made = co_await std::move(provision);
            Q_UNUSED(made);
        } catch (const OfficeSetupFailure &failure) {
            *code = failure.code();
        }
        *done = true;
    };
    auto running = watch(installation.provision(&time), &code, &done);
    ASSERT_TRUE(processUntil([&] { return !read(installation.root("pid")).trimmed().isEmpty(); }));
    const pid_t pid = read(installation.root("pid")).trimmed().toInt();
    ASSERT_GT(pid, 0);
    time.advance(std::chrono::seconds(119));
    EXPECT_FALSE(test::settlesWithoutWaiting([&] { return done; }));
    EXPECT_EQ(::kill(pid, 0), 0);
    time.advance(std::chrono::seconds(1));
    runToEnd(std::move(running));
    EXPECT_EQ(code, u"office_setup_timeout"_qs);
    // Killed and reaped: no such process is left.
    EXPECT_NE(::kill(pid, 0), 0);
}

TEST(InstalledOfficeProvisioning, ARuntimeThatCannotStartIsTheProcessesOwnFailure)
{
    Installation installation;
    // Present but not executable.
    QFile::setPermissions(installation.root("runtime/bin/python3"), QFileDevice::ReadOwner);
    EXPECT_THROW(runToEnd(installation.provision()), ScriptStartError);
}

} // namespace
} // namespace rarade::native
