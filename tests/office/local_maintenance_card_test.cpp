// The local maintenance card with a shell script as the runtime of a temporary release layout.
#include "app/office/local_maintenance_card.h"
#include "tests/support/page_test.h"
#include "tests/support/screenshot_test.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Runs the maintenance commands through a real child process: Installation lays out a temporary
// release folder whose runtime is a shell script, and each test chooses what that script prints or
// how it ends. The first tests ask localMaintenanceMessage() directly for its text, the later ones
// click the card's buttons. The script runs in real time, while its time limit follows time_,
// which moves only when a test moves it. The text here is the one message shown for the failures
// tested, with no detail of the cause.
const QString failure = QStringLiteral("Check unavailable; current release and data retained.");

// An installation: the release folder, "INSTALLATION.json" and a runtime that runs body with the
// command as $3.
class Installation {
public:
    explicit Installation(const QByteArray &body)
    {
        QDir(dir_.path()).mkpath(QStringLiteral("releases/1-0123456789abcdef"));
        QDir(dir_.path()).mkpath(QStringLiteral("runtime/bin"));
        write(QStringLiteral("INSTALLATION.json"), "{}");
        const QString runtime = dir_.path() + QStringLiteral("/runtime/bin/python3");
        // The script first writes its arguments and working folder to "ran", then runs the body. A
        // body that never ends therefore still shows that it was started.
        write(QStringLiteral("runtime/bin/python3"),
            "#!/bin/sh\necho \"$@ $(pwd)\" > \"" + QFile::encodeName(dir_.path()) + "/ran\"\n" + body + "\n");
        // A file written by QFile isn't executable, and without this the process could not start.
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir_.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // No file is created at this path. The code under test needs just the path, from which it
    // finds the installation's root two folders up.
    QString executable() const
    {
        return dir_.path() + QStringLiteral("/releases/1-0123456789abcdef/zirore_vavoz");
    }
    QString root() const { return dir_.path(); }
    bool ran() const { return QFileInfo::exists(dir_.path() + QStringLiteral("/ran")); }
    // Empty when the script never ran; the newline that echo adds is trimmed.
    QByteArray invocation() const
    {
        QFile file(dir_.path() + QStringLiteral("/ran"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

class LocalMaintenanceCardTest : public PageTest {
protected:
    // An empty executable stands for the installation's own path; a test passes another one to
    // leave the release folder.
    QString check(const Installation &installation, const char *command, QString executable = {})
    {
        LocalMaintenanceOptions options;
        options.executable = executable.isEmpty() ? installation.executable() : executable;
        return runToEnd(localMaintenanceMessage(QString::fromLatin1(command), false, time_, options));
    }
};

TEST_F(LocalMaintenanceCardTest, ReadsTheScriptsAnswerForEachCommand)
{
    struct Case {
        const char *output;
        const char *command;
        QString message;
    };
    // A state that isn't known and a missing state give the same message. For "status" the script
    // supplies the sequence and the update flag, while the version in the text isn't part of its
    // answer. A list or broken JSON is a failure.
    const Case cases[] = {
        { R"({"state": "available_on_restart"})", "check-update",
            QStringLiteral("Signed update available. Save work and restart the app to install.") },
        { R"({"state": "current"})", "check-update", QStringLiteral("Current approved release installed.") },
        { R"({"state": "later"})", "check-update", QStringLiteral("Update service is not configured yet.") },
        { R"({})", "check-update", QStringLiteral("Update service is not configured yet.") },
        { R"({"sequence": 7, "update_configured": true})", "status",
            QStringLiteral(
                "Version: R4.3.21-review.21.20261208.3 — sequence: 7 — updates configured: true") },
        { R"([1])", "status", failure },
        { "not json", "status", failure },
    };
    for (const Case &c : cases) {
        // Single quotes hand the JSON to the shell unchanged, so an output in this table can't
        // contain an apostrophe.
        Installation installation(QByteArray("printf '%s' '") + c.output + "'");
        EXPECT_EQ(check(installation, c.command), c.message) << c.output;
    }
    Installation installation("echo '{}'");
    check(installation, "status");
    // The runtime receives three arguments: -B, the script's path and the command. The root at the
    // end is the output of pwd, which shows that the process was started in the installation's
    // root.
    EXPECT_EQ(installation.invocation(),
        "-B " + QFile::encodeName(installation.root()) + "/local_maintenance.py status "
            + QFile::encodeName(installation.root()));
}

TEST_F(LocalMaintenanceCardTest, EveryOtherOutcomeIsTheOneFailureMessage)
{
    struct Case {
        const char *what;
        QByteArray body;
    };
    // The JSON around the x's takes 8 characters, so 4,089 of them make 4,097, one over the limit.
    // The first case prints a good answer and fails by its exit code alone. "yes" never stops by
    // itself and time_ isn't moved, so the flood has to be ended by the limit on output.
    const Case cases[] = {
        { "exit 1", "echo '{}'; exit 1" },
        { "4,097 characters", "printf '{\"a\":\"%s\"}' \"$(head -c 4089 /dev/zero | tr '\\0' x)\"" },
        { "a flood", "yes x" },
    };
    for (const Case &c : cases) {
        Installation installation(c.body);
        EXPECT_EQ(check(installation, "status"), failure) << c.what;
    }
    // 4,088 + 8 = 4,096 characters, the longest answer still read.
    Installation fits("printf '{\"a\":\"%s\"}' \"$(head -c 4088 /dev/zero | tr '\\0' x)\"");
    EXPECT_NE(check(fits, "status"), failure) << "4,096 characters are an answer";

    Installation outside("echo '{}'");
    // This executable lies in the root and not in a release folder, so the check is refused before
    // a process starts. The next case has the right path but no "INSTALLATION.json" and must be
    // refused just as early.
    EXPECT_EQ(check(outside, "status", outside.root() + QStringLiteral("/zirore_vavoz")), failure);
    EXPECT_FALSE(outside.ran());
    QFile::remove(outside.root() + QStringLiteral("/INSTALLATION.json"));
    EXPECT_EQ(check(outside, "status"), failure);
    EXPECT_FALSE(outside.ran());
}

TEST_F(LocalMaintenanceCardTest, AScriptThatNeverEndsIsKilledAfter120Seconds)
{
    // exec puts sleep in the shell's place, so killing the process ends the sleep itself and
    // leaves no child behind.
    Installation installation("exec sleep 1000");
    auto &card
        = open<LocalMaintenanceCard>(LocalMaintenanceOptions { .executable = installation.executable() });
    card.statusButton()->click();
    // Checked without running the event loop in between: the click itself must disable both
    // buttons, or a second click could start another run.
    EXPECT_FALSE(card.statusButton()->isEnabled());
    EXPECT_FALSE(card.updateButton()->isEnabled());
    EXPECT_TRUE(card.progress()->isVisible());
    // The script must really be running before the clock moves, or the test would not show that a
    // live process is killed.
    ASSERT_TRUE(processUntil([&] { return installation.ran(); }));
    time_.advance(119s);
    // Gives a kill that comes too early 50 ms to show itself at 119 s; the next second reaches the
    // limit of 120.
    processUntil([] { return false; }, 50ms);
    EXPECT_TRUE(card.controller().busy());
    time_.advance(1s);
    ASSERT_TRUE(processUntil([&] { return !card.controller().busy(); }));
    EXPECT_EQ(card.messageLabel()->text(), failure);
    EXPECT_TRUE(card.statusButton()->isEnabled());
    EXPECT_FALSE(card.progress()->isVisible());
}

TEST_F(LocalMaintenanceCardTest, KeepsTheLastMessageAndReadsRightToLeftInArabic)
{
    // One answer serves both commands: the update check reads "state", and the status reads the
    // other two fields.
    Installation installation(R"(printf '{"state": "current", "sequence": 3, "update_configured": false}')");
    language_ = "ar";
    auto &card
        = open<LocalMaintenanceCard>(LocalMaintenanceOptions { .executable = installation.executable() });
    EXPECT_TRUE(laidOutRightToLeft(&card));
    card.updateButton()->click();
    ASSERT_TRUE(processUntil([&] { return !card.controller().busy(); }));
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("لديك الإصدار المعتمد الحالي."));
    card.statusButton()->click();
    // Read straight after the click, while the second run is still going.
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("لديك الإصدار المعتمد الحالي."))
        << "kept while busy";
    ASSERT_TRUE(processUntil([&] { return !card.controller().busy(); }));
    EXPECT_EQ(card.messageLabel()->text(),
        QStringLiteral("الإصدار: R4.3.21-review.21.20261208.3 — تسلسل الحزمة: 3 — التحديث: بانتظار تهيئة "
                       "خدمة الإصدارات"));
    // The status button comes first, so in Arabic it stands to the right of the update button.
    EXPECT_TRUE(firstColumnOnTheRight(card.statusButton(), card.updateButton()));
}

class LocalMaintenanceCardScreenshots : public ScreenshotTest { };

TEST_F(LocalMaintenanceCardScreenshots, TheCardWithAMessageInBothLanguages)
{
    Installation installation(R"(printf '{"sequence": 7, "update_configured": true}')");
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        auto &card
            = open<LocalMaintenanceCard>(LocalMaintenanceOptions { .executable = installation.executable() });
        // A fixed size keeps the picture independent of the size the window would choose for each
        // language's text.
        card.window()->resize(640, 260);
        card.statusButton()->click();
        ASSERT_TRUE(processUntil([&] { return !card.controller().busy(); }));
        save(*card.window(), QStringLiteral("local-maintenance-card-") + QLatin1String(language));
        // The page is closed so that the next language opens a new card and doesn't reuse this
        // one.
        closePage();
    }
}

} // namespace
} // namespace rarade::test
