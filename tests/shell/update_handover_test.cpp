/*
 * Checks the hand-over from a running release to its update: the ready file, the restart request,
 * the question to the user and the exit. The fixture lays out a throwaway install root and builds
 * a StartupReadyWatcher on hand-driven time, with the prompt and the exit replaced by recorders. A
 * test starts the watcher, drops a request file beside the ready file, moves time with tick() and
 * settles the prompt with answer(). The watcher and the editors share one barrier, which decides
 * whether an OK may lead to the exit. The last test opens the real message box instead.
 */
#include "app/offline/update_restart_barrier.h"
#include "app/shell/update_handover.h"
#include "tests/support/run_to_end.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

#include <deque>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using offline::UpdateRestartBarrier;

// Names both files in startup(), the ready file ending in .json and the request ending in
// .restart. A request must also carry the same text inside.
const QString token = u"0123456789abcdef0123456789abcdef"_qs;

// Takes its own copy of the completion. Copies share one state, so completing the entry in
// answers_ resumes this wait.
Task<bool> awaitAnswer(Completion<bool> answer)
{
    const bool result = co_await answer;
    co_return result;
}

// Leaves *answer empty until the question has ended, so a test can tell an open prompt from one
// answered with false. The pointer must outlive the task.
Task<> keepAnswer(Task<bool> question, std::optional<bool> *answer)
{
    const bool result = co_await std::move(question);
    *answer = result;
}

Task<> awaitClosed(Completion<> closed)
{
    co_await closed;
}

// Keeps an editor open in the barrier until closed completes. *ran is set inside the editor's
// body, so it stays false when the barrier refuses to open one.
Task<> holdEditor(UpdateRestartBarrier &barrier, Completion<> closed, bool *ran)
{
    const bool opened = co_await barrier.withEditor([closed, ran] {
        *ran = true;
        return awaitClosed(closed);
    });
    Q_UNUSED(opened);
}

class UpdateHandOver : public ::testing::Test {
protected:
    QString root() const { return dir_.path() + root_; }
    QString releaseFolder(const char *name = "12-0123456789abcdef") const
    {
        return root() + u"/releases/"_qs + QString::fromUtf8(name) + u'/';
    }
    QString startup() const { return root() + u"/private/startup"_qs; }
    // Leaves private/startup out: a successful start() creates it. With state false the root lacks
    // release-state.json.
    void layOut(bool state = true)
    {
        QDir().mkpath(releaseFolder());
        if (state) {
            write(root() + u"/release-state.json"_qs, "{}");
        }
    }
    // A failed ASSERT here returns from this helper only; the calling test runs on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file reads as empty, the same as a file with no bytes.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Call it after start(), since the folder it writes into does not exist before.
    void requestRestart(const QByteArray &bytes) { write(startup() + u'/' + token + u".restart"_qs, bytes); }

    // Replaces the last watcher, so a reference from an earlier call is no longer good. Time and
    // barrier carry over to the new one.
    StartupReadyWatcher &watcher(const QString &folder)
    {
        StartupReadyWatcher::Options options;
        options.executableFolder = folder;
        options.clock = &time_;
        options.timers = &time_;
        options.barrier = &barrier_;
        // Asked anew at each use, so a test can change idle_ between ticks.
        options.idleTime = [this] { return idle_; };
        options.arabic = [] { return true; };
        options.confirm = [this](bool arabic) {
            prompts_.push_back(arabic);
            answers_.emplace_back();
            return awaitAnswer(answers_.back());
        };
        // Records the code instead of ending the process, so the test can look at what follows the
        // exit.
        options.exit = [this](int code) { exits_.push_back(code); };
        watcher_ = std::make_unique<StartupReadyWatcher>(token, options);
        return *watcher_;
    }
    // Advancing fires the timers that are due; the event pass then runs what they queued.
    void tick(Milliseconds by = StartupReadyWatcher::tickInterval)
    {
        time_.advance(by);
        QCoreApplication::processEvents();
    }
    // Settles the newest prompt, so at least one must have been asked.
    void answer(bool ok)
    {
        answers_.back().complete(ok);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir_;
    // Each row of a table lays out its own install root.
    QString root_;
    ManualTime time_;
    UpdateRestartBarrier barrier_;
    // Empty means that no idle time can be told. The default is above the hour a prompt needs, so
    // a test that leaves it alone gets its prompt.
    std::optional<Milliseconds> idle_ = 2h;
    // One entry for each prompt, holding the language flag it was asked with.
    std::vector<bool> prompts_;
    std::deque<Completion<bool>> answers_;
    std::vector<int> exits_;
    // Declared last and so destroyed first, while the clock and barrier it points to still exist.
    std::unique_ptr<StartupReadyWatcher> watcher_;
};

TEST_F(UpdateHandOver, AReleaseWritesItsReadyFileOnceAndPolls)
{
    layOut();
    ASSERT_TRUE(watcher(releaseFolder()).start());
    EXPECT_TRUE(watcher_->polling());
    const QString ready = startup() + u'/' + token + u".json"_qs;
    // Compared byte for byte, so key order, spacing and the version text all count.
    EXPECT_EQ(read(ready),
        "{\"token\":\"" + token.toLatin1()
            + "\",\"ready\":true,\"version\":\"R4.3.21-review.21.20261208.3\"}");

    // An earlier start's file stays as it was.
    write(ready, "{\"token\": \"kept\"}\n");
    ASSERT_TRUE(watcher(releaseFolder()).start());
    EXPECT_EQ(read(ready), "{\"token\": \"kept\"}\n");
}

TEST_F(UpdateHandOver, OutsideAnInstallLayoutNothingIsWrittenOrPolled)
{
    // Each row breaks one rule of the layout and keeps the others, so a failure points to that
    // rule.
    const struct {
        const char *name;
        const char *release;
        bool state;
        bool linkedStartup;
    } rows[] = {
        { "leading zero", "012-0123456789abcdef", true, false },
        { "upper-case hex", "12-0123456789ABCDEF", true, false },
        { "no release-state.json", "12-0123456789abcdef", false, false },
        { "linked hand-over folder", "12-0123456789abcdef", true, true },
    };
    for (const auto &row : rows) {
        root_ = u'/' + QString::fromUtf8(row.name).replace(u' ', u'-');
        QDir().mkpath(releaseFolder(row.release));
        if (row.state) {
            write(root() + u"/release-state.json"_qs, "{}");
        }
        QTemporaryDir elsewhere;
        if (row.linkedStartup) {
            QDir().mkpath(root() + u"/private"_qs);
            // The hand-over folder is a link to elsewhere, so anything written through it would
            // turn up there. That is why elsewhere must stay empty.
            ASSERT_TRUE(QFile::link(elsewhere.path(), startup()));
        }
        EXPECT_FALSE(watcher(releaseFolder(row.release)).start()) << row.name;
        EXPECT_FALSE(watcher_->polling()) << row.name;
        EXPECT_EQ(time_.pendingTimers(), 0) << row.name;
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty()) << row.name;
        // In the linked row the path exists because the test made it, so only the other rows can
        // show that start() created nothing.
        if (!row.linkedStartup) {
            EXPECT_FALSE(QFileInfo::exists(startup())) << row.name;
        }
    }
}

TEST_F(UpdateHandOver, OnlyAValidRestartRequestOfAnIdleUserPrompts)
{
    // 51 bytes long, with a key besides the token, which does not make the request invalid.
    const QByteArray valid = "{\"token\":\"" + token.toLatin1() + "\",\"at\":1}";
    // The hour is inclusive: 3,600,000 ms prompts and 3,599,999 does not. The size rows pad valid
    // with spaces before its closing brace, so it stays good JSON: 50 + 974 + 1 = 1,025 bytes is
    // refused, 50 + 973 + 1 = 1,024 is taken.
    const struct {
        const char *name;
        QByteArray request;
        std::optional<Milliseconds> idle;
        bool prompted;
    } rows[] = {
        { "valid, idle an hour", valid, 3'600'000ms, true },
        { "valid, idle just under an hour", valid, 3'599'999ms, false },
        { "valid, no idle source", valid, std::nullopt, false },
        { "another token", "{\"token\":\"ffffffffffffffffffffffffffffffff\"}", 2h, false },
        { "1,025 bytes", valid.left(valid.size() - 1) + QByteArray(1025 - valid.size(), ' ') + '}', 2h,
            false },
        { "1,024 bytes", valid.left(valid.size() - 1) + QByteArray(1024 - valid.size(), ' ') + '}', 2h,
            true },
        { "not JSON", "token", 2h, false },
        { "a list", "[\"" + token.toLatin1() + "\"]", 2h, false },
    };
    for (const auto &row : rows) {
        // A root of its own keeps a row from finding the ready file or the request of the row
        // before.
        root_ = u'/' + QString::fromUtf8(row.name).replace(u' ', u'-');
        prompts_.clear();
        layOut();
        ASSERT_TRUE(watcher(releaseFolder()).start());
        requestRestart(row.request);
        idle_ = row.idle;
        tick();
        // One tick is enough to prompt. The second finds that prompt still open and must not add
        // another.
        tick();
        EXPECT_EQ(prompts_.size(), row.prompted ? 1u : 0u) << row.name;
        if (!answers_.empty()) {
            answer(false);
        }
        EXPECT_TRUE(exits_.empty()) << row.name;
    }
}

TEST_F(UpdateHandOver, CancelWaitsAMinuteAndOkExitsWithSeventyFive)
{
    layOut();
    ASSERT_TRUE(watcher(releaseFolder()).start());
    requestRestart("{\"token\":\"" + token.toLatin1() + "\"}");
    // The request is there but the idle time is unknown. It is not dropped: the same file brings
    // the prompt once idle_ reaches an hour.
    idle_ = std::nullopt;
    tick();
    EXPECT_TRUE(prompts_.empty());
    // Idle once the hour has passed: asked on a later tick, in the system's language.
    idle_ = 1h;
    tick();
    ASSERT_EQ(prompts_, std::vector<bool> { true });
    // While the prompt is open, ticks do not ask again.
    tick();
    EXPECT_EQ(prompts_.size(), 1u);
    answer(false);
    // By the hand-driven clock 58 seconds after the Cancel are still too few; 58 + 2 = 60 bring
    // the question back.
    tick(58s);
    EXPECT_EQ(prompts_.size(), 1u);
    tick(2s);
    ASSERT_EQ(prompts_.size(), 2u);
    answer(true);
    EXPECT_EQ(exits_, std::vector<int> { 75 });
    EXPECT_FALSE(watcher_->polling());
    // The barrier stays handing over until the process ends: no editor opens.
    EXPECT_TRUE(barrier_.handingOver());
    bool ran = false;
    QObject owner;
    // launch runs the task up to its first wait before it returns, so a body that was let in would
    // already have set ran.
    launch(&owner, holdEditor(barrier_, Completion<>(), &ran), [](const Error &) {});
    EXPECT_FALSE(ran);
    EXPECT_EQ(barrier_.openEditors(), 0);
}

TEST_F(UpdateHandOver, AnEditorOpenedDuringThePromptRefusesTheHandOver)
{
    layOut();
    ASSERT_TRUE(watcher(releaseFolder()).start());
    requestRestart("{\"token\":\"" + token.toLatin1() + "\"}");
    tick();
    ASSERT_EQ(prompts_.size(), 1u);
    Completion<> closed;
    bool ran = false;
    QObject owner;
    launch(&owner, holdEditor(barrier_, closed, &ran), [](const Error &) {});
    ASSERT_TRUE(ran);
    // The user agrees while an editor is open. The barrier refuses, so nothing exits and the
    // watcher goes on polling for a later chance.
    answer(true);
    EXPECT_TRUE(exits_.empty());
    EXPECT_FALSE(barrier_.handingOver());
    EXPECT_TRUE(watcher_->polling());
    // No prompt while the editor is open; asked again once it closed.
    tick();
    EXPECT_EQ(prompts_.size(), 1u);
    // Completes the copy held by the editor's task too, which ends the editor and frees the
    // barrier.
    closed.complete();
    QCoreApplication::processEvents();
    tick();
    ASSERT_EQ(prompts_.size(), 2u);
    answer(true);
    EXPECT_EQ(exits_, std::vector<int> { 75 });
}

// Looks at visible boxes only, so an answered box that is hidden but not yet deleted is not taken
// for the next row's prompt.
QMessageBox *openPrompt()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST(UpdatePrompt, AsksInTheSystemsLanguageWithoutBlockingAndAnswersTrueOnlyForOk)
{
    const struct {
        bool arabic;
        QMessageBox::StandardButton press;
        const char *caption;
        const char *text;
        Qt::LayoutDirection direction;
        // Rows that leave this out expect the English label.
        const char *ok = "OK";
    } rows[] = {
        { true, QMessageBox::Ok, "تحديث مطلوب للمتابعة",
            "أصبح التحديث جاهزًا. اضغط موافق لتثبيته ومتابعة العمل.", Qt::RightToLeft, "موافق" },
        { false, QMessageBox::Ok, "Update required to continue",
            "The update is ready. Select OK to install it and continue.", Qt::LeftToRight },
        { false, QMessageBox::Cancel, "Update required to continue",
            "The update is ready. Select OK to install it and continue.", Qt::LeftToRight },
    };
    for (const auto &row : rows) {
        std::optional<bool> answer;
        QObject owner;
        launch(&owner, keepAnswer(confirmWindowsUpdate(row.arabic), &answer), [](const Error &) {});
        // The event thread runs on while the prompt is open.
        ASSERT_TRUE(test::processUntil([] { return openPrompt() != nullptr; }));
        QMessageBox *box = openPrompt();
        EXPECT_FALSE(answer);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(row.caption));
        EXPECT_EQ(box->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(box->layoutDirection(), row.direction);
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString::fromUtf8(row.ok));
        const QString folder = qEnvironmentVariable("RARADE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            // The condition is never true, so this just runs events for 300 ms to let the box be
            // painted before it is grabbed. Both English rows save to the same name, and the later
            // picture stays.
            test::processUntil([] { return false; }, std::chrono::milliseconds(300));
            box->screen()
                ->grabWindow(box->winId())
                .save(folder + (row.arabic ? u"/update-prompt-ar.png"_qs : u"/update-prompt-en.png"_qs));
        }
        box->button(row.press)->click();
        // Waits for an answer of either kind: Cancel has to give false, not leave the prompt's
        // task unfinished.
        ASSERT_TRUE(test::processUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, row.press == QMessageBox::Ok);
    }
}

} // namespace
} // namespace rarade
