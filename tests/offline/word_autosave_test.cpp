/*
 * Drives the Word auto-save manager from opening a document to the upload of a changed copy, with
 * a fake office server, an in-memory vault and hand-moved clocks around it. The fixture's start()
 * signs a session in and returns its manager; a test then opens a record, overwrites the copy on
 * disk and runs passes with poll(), the poll timer or a foreground signal. Results are read from
 * the entry's state, the requests the server received and the vault row. Server, vault and folder
 * outlive a session, so tests that loop over cases reset the session and clear the followed
 * document before the next start().
 */
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/offline/sealed_box.h"
#include "app/offline/word_autosave.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"
#include "tests/support/started_client.h"
#include "tests/support/word_test_docx.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace rarade::offline {
namespace {

using native::DesktopOpenResult;
using test::FakeOfficeServer;
using test::FakeReply;
using test::jsonReply;
using test::runToEnd;
using namespace std::chrono_literals;

const QByteArray versionsPath = QByteArrayLiteral("/api/v1/documents/d1/versions");
const QByteArray documentPath = QByteArrayLiteral("/api/v1/documents/d1");

// Reports success for every path, so the list shows which copies were handed to the desktop, in
// what order, and that refused documents never got that far.
class RecordingOpener final : public native::DesktopOpener {
public:
    Task<DesktopOpenResult> open(QString path, QString) override
    {
        opened << path;
        co_return DesktopOpenResult::Opened;
    }
    QStringList opened;
};

// With mayWrite false the permission list is empty rather than absent, which is how start(false)
// produces a signed-in user whose open() is refused.
Json principalOf(int user, bool mayWrite = true)
{
    Json principal = Json::object();
    principal["user"] = Json { { "id", user }, { "role", "LAWYER" } };
    principal["permissions"] = mayWrite ? Json::array({ "documents.write" }) : Json::array();
    return principal;
}

// Version 3 is the base the tests count from: an upload sends it as expected_version, and the
// fixture's default reply raises it to 4.
Json record(const char *id, qint64 version = 3)
{
    return Json { { "id", id }, { "name", "Lease.docx" }, { "version", version } };
}

// The value of one multipart form field of a request body.
QByteArray formField(const QByteArray &body, const QByteArray &name)
{
    // Matches a part whose headers end right after its name. A file part has a filename behind the
    // name and is therefore not found this way.
    const QByteArray head = "name=\"" + name + "\"\r\n\r\n";
    const qsizetype at = body.indexOf(head);
    if (at < 0) {
        // A text that no expected value equals, so a missing field shows up as such in the failed
        // comparison instead of looking like an empty one.
        return "<missing>";
    }
    const qsizetype start = at + head.size();
    // Reads up to the next line break, so it suits single-line values: a part with
    // expected_version, a blank line and then 3 gives "3".
    return body.mid(start, body.indexOf("\r\n", start) - start);
}

class WordAutoSaveTest : public ::testing::Test {
protected:
    WordAutoSaveTest()
    {
        // Holds what a signed-in device has stored, so restore() can run without a login. The
        // vault is shared with the client and survives session_.reset(), which lets a second
        // start() read the row the first one left.
        vault_ = std::make_shared<MemoryVault>(std::map<QString, QString> {
            { QStringLiteral("host"), QString::fromLatin1(server_.baseUrl()) },
            { QStringLiteral("tenant"), QStringLiteral("12345") },
            { QStringLiteral("device"), test::deviceKeyValue },
            { QStringLiteral("installation_secret"), test::secretValue },
            { QStringLiteral("token"), QStringLiteral("tok-1") },
        });
        server_.route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
        // The reply differs from the opened record in both version and name, so a test can tell
        // that the entry took them from the server. Tests that need a refusal or a held reply
        // route the same path again.
        server_.route("POST", versionsPath,
            jsonReply(Json { { "id", "d1" }, { "version", 4 }, { "name", "Lease (2).docx" } }, 201));
    }

    // Can be called repeatedly in one test. The manager is reached through session_, so the
    // returned reference must not be used after session_ is reset or replaced.
    WordAutoSaveManager &start(bool mayWrite = true, bool direct = false)
    {
        server_.route("GET", "/api/v1/auth/me", jsonReply(principalOf(7, mayWrite)));
        AppSession::Options sessionOptions;
        // Answers with no inventory at once, so that restoring the session does not depend on one.
        sessionOptions.driveInventory = []() -> Task<std::optional<Json>> { co_return std::nullopt; };
        sessionOptions.timers = &timers_;
        ApiClient::Options clientOptions;
        clientOptions.directObjectStorage = direct;
        session_ = std::make_unique<AppSession>(
            std::make_unique<ApiClient>(vault_, std::move(clientOptions)), std::move(sessionOptions));
        // Has to finish before the manager is asked for: stored entries are keyed by server,
        // tenant and user, and the user id comes from the auth/me reply.
        runToEnd(session_->restore());
        WordDocuments::Options documentOptions;
        documentOptions.root = dir_.filePath(QStringLiteral("root"));
        documentOptions.opener = opener_;
        WordAutoSaveOptions options;
        options.documents = std::make_shared<WordDocuments>(std::move(documentOptions));
        options.clock = &clock_;
        options.timers = &timers_;
        options.barrier = &barrier_;
        options.applicationState = &applicationState_;
        // Stands in for the question whether a newer server version is our own upload. It says yes
        // for the one version in ownVersion_; the default of -1 matches no version used here.
        options.ownsPendingVersion = [this](ApiClient &, QString path, Json document) -> Task<bool> {
            ownsAsked_ << path;
            co_return json::integer(document, "version") == ownVersion_;
        };
        WordAutoSaveManager &manager = wordAutoSaveFor(*session_, std::move(options));
        // Waits until the stored entries have been read, so a test may look at entries() straight
        // after start().
        runToEnd(manager.restored());
        return manager;
    }

    QString identity() const
    {
        // Must equal the manager's own text byte for byte, with the user id as a string, because
        // both the vault key and the Idempotency-Key are hashes over it.
        return QStringLiteral("[\"%1\",\"12345\",\"7\"]").arg(QString::fromLatin1(server_.baseUrl()));
    }
    QString vaultKey() const { return QStringLiteral("word_autosave:") + sha256Hex(identity().toUtf8()); }
    // Keeps a row that does not exist (nullopt) apart from a row holding an empty list, which is
    // the text "[]" left after the last document is let go.
    std::optional<QString> vaultValue() const
    {
        const auto &entries = vault_->entries();
        const auto it = entries.find(vaultKey());
        return it == entries.end() ? std::nullopt : std::optional<QString>(it->second);
    }

    // Replaces the content of the copy in place, as a save in Word would. The document must
    // already be followed, since the entry is dereferenced directly. The file is closed when the
    // function returns, so the next pass reads all of the bytes.
    void edit(WordAutoSaveManager &manager, const QByteArray &bytes, const char *id = "d1")
    {
        QFile copy(manager.entry(QString::fromLatin1(id))->handle);
        // A fatal assertion leaves this helper but not the calling test, which goes on with the
        // copy unchanged.
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
        copy.write(bytes);
    }
    // Selects by path alone, so refused uploads count as well, and for d1 only. The server keeps
    // its requests for the whole test, across sessions.
    std::vector<test::FakeRequest> uploads() const
    {
        std::vector<test::FakeRequest> found;
        for (auto &request : server_.requests()) {
            if (request.path == versionsPath) {
                found.push_back(request);
            }
        }
        return found;
    }

    FakeOfficeServer server_;
    std::shared_ptr<MemoryVault> vault_;
    QTemporaryDir dir_;
    // Two separate clocks: retry times are measured on clock_, the poll timer runs on timers_.
    // Advancing clock_ therefore lets a retry fall due without starting a pass by itself.
    ManualTime clock_;
    ManualTime timers_;
    UpdateRestartBarrier barrier_;
    ApplicationStateSource applicationState_;
    std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
    QStringList ownsAsked_;
    qint64 ownVersion_ = -1;
    // Declared after the clocks, the barrier and the state source, whose addresses start() passes
    // on. Members are destroyed in reverse order, so the session goes first and those pointers
    // stay valid while it shuts down.
    std::unique_ptr<AppSession> session_;
    const QByteArray original_ = test::docxWithPages({ "original" });
    const QByteArray edited_ = test::docxWithPages({ "edited" });
};

// A change has to look the same on two passes before it is sent. Here the second pass sees "first
// save", the third sees other bytes and starts the wait again, and the fourth finds those bytes
// unchanged and uploads them.
TEST_F(WordAutoSaveTest, UploadsAChangeOnlyOnThePassAfterTheOneThatFirstSawIt)
{
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    const auto entry = manager.entry(QStringLiteral("d1"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->state, QStringLiteral("saved"));
    EXPECT_EQ(opener_->opened, QStringList { entry->handle });
    // Compared as text with the whole row, so an added, dropped or renamed key fails here. Entries
    // written by an earlier run must stay readable, which makes this layout a contract.
    const Json stored = Json::array(
        { Json { { "id", "d1" }, { "name", "Lease.docx" }, { "handle", json::toStd(entry->handle) },
            { "version", 3 }, { "saved_hash", json::toStd(wordBytesHash(original_)) } } });
    EXPECT_EQ(vaultValue(), QString::fromUtf8(json::compact(stored)));

    // A pass over an untouched copy, whose hash still equals the saved one, must leave nothing
    // pending.
    runToEnd(manager.poll());
    edit(manager, test::docxWithPages({ "first save" }));
    runToEnd(manager.poll());
    EXPECT_EQ(entry->state, QStringLiteral("local"));
    edit(manager, edited_); // Word saved again: the change must settle once more
    runToEnd(manager.poll());
    EXPECT_EQ(entry->state, QStringLiteral("local"));
    EXPECT_TRUE(uploads().empty());

    runToEnd(manager.poll());
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(formField(sent[0].body, "expected_version"), "3");
    EXPECT_EQ(formField(sent[0].body, "replace_previous"), "true");
    EXPECT_TRUE(sent[0].body.contains(edited_));
    const QString hash = wordBytesHash(edited_);
    // The key covers identity, document, base version and content. Repeating the same save gives
    // the same key, while new bytes or a new base version give another one.
    EXPECT_EQ(sent[0].header("Idempotency-Key"),
        sha256Hex((identity() + QStringLiteral("|d1|3|") + hash).toUtf8()).toUtf8());
    EXPECT_EQ(entry->state, QStringLiteral("saved"));
    EXPECT_EQ(entry->version, 4);
    EXPECT_EQ(entry->name, QStringLiteral("Lease (2).docx"));
    EXPECT_EQ(entry->savedDigest, hash);
    EXPECT_TRUE(vaultValue()->contains(QStringLiteral("\"version\":4")));
    EXPECT_TRUE(vaultValue()->contains(hash));

    // The saved digest now equals the file's hash, so a further pass finds nothing to send.
    runToEnd(manager.poll());
    EXPECT_EQ(uploads().size(), 1u);
}

// The copy on disk needs a plain ".docx" name; the server keeps the document's own.
TEST_F(WordAutoSaveTest, ADocumentNamedFreelyIsFollowedUnderAPlainCopyName)
{
    struct Case {
        const char *name;
        // The file name expected on disk: a fixed prefix, then the name with its slash replaced,
        // or "document" where the name is empty.
        const char *copy;
    };
    const std::vector<Case> cases {
        { "Lease", "document-Lease.docx" },
        { "Lease 2/3.docx", "document-Lease 2_3.docx" },
        { "", "document-document.docx" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &manager = start();
        Json named = record("d1");
        named["name"] = c.name;
        runToEnd(manager.open(named, original_));
        const auto entry = manager.entry(QStringLiteral("d1"));
        ASSERT_TRUE(entry);
        EXPECT_EQ(QFileInfo(entry->handle).fileName(), QString::fromUtf8(c.copy));
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name));

        // The requests of earlier cases are still recorded, so the count is taken relative to this
        // point.
        const size_t before = uploads().size();
        edit(manager, edited_);
        runToEnd(manager.poll());
        runToEnd(manager.poll());
        const auto sent = uploads();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_TRUE(sent.back().body.contains("filename=\"" + QByteArray(c.name) + "\""))
            << sent.back().body.left(300).toStdString();
        // The same vault serves the next case.
        EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"))), StopFollowingResult::Stopped);
        session_.reset();
    }
}

TEST_F(WordAutoSaveTest, PassesRunEveryTwoSecondsOrHalfASecondWithDirectStorage)
{
    for (const bool direct : { false, true }) {
        SCOPED_TRACE(direct);
        auto &manager = start(true, direct);
        runToEnd(manager.open(record("d1"), original_));
        edit(manager, edited_);
        const Milliseconds interval = direct ? 500ms : 2000ms;
        // One millisecond short of the interval must not start a pass; the next millisecond must.
        // That pins the interval exactly, at 500 ms or 2000 ms.
        timers_.advance(interval - 1ms);
        EXPECT_EQ(manager.entry(QStringLiteral("d1"))->state, QStringLiteral("saved"));
        timers_.advance(1ms);
        // The timer merely starts the pass, which continues on the event loop, so the state has to
        // be waited for.
        EXPECT_TRUE(
            test::processUntil([&] { return manager.entry(QStringLiteral("d1"))->state == u"local"; }));
        timers_.advance(interval);
        EXPECT_TRUE(
            test::processUntil([&] { return manager.entry(QStringLiteral("d1"))->state == u"saved"; }));
        // The server counts over both rounds: one upload after the first, two after the second.
        EXPECT_EQ(uploads().size(), direct ? 2u : 1u);
        session_.reset();
        // Without this the next start() would restore d1 at version 4 as a followed document, and
        // open() would reopen the old copy.
        runToEnd(vault_->delete_(vaultKey()));
    }
}

// With the poll timer standing still, coming back to the application is what runs each pass.
TEST_F(WordAutoSaveTest, ComingToTheForegroundRunsAPass)
{
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    edit(manager, edited_);
    // The first activation notices the change and the second uploads it. Waiting for "local" in
    // between keeps the two passes from running into each other.
    Q_EMIT applicationState_.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(test::processUntil([&] { return manager.entry(QStringLiteral("d1"))->state == u"local"; }));
    Q_EMIT applicationState_.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(test::processUntil([&] { return manager.entry(QStringLiteral("d1"))->state == u"saved"; }));
    EXPECT_EQ(uploads().size(), 1u);
}

// After a 409 the manager reads the document and compares. The same hash means the content has
// arrived, so the entry is saved at the server's version 9. Version 3 with other content is a
// rejection to retry. Version 5 is a conflict that blocks the entry, unless it is our own: then
// the entry moves to 5 and the edit stays local. The other statuses map straight to a state.
TEST_F(WordAutoSaveTest, ServerRefusalsSetTheEntrysState)
{
    struct Case {
        const char *what;
        int status;
        std::optional<Json> document; // the answer to the read after a 409
        qint64 ownVersion;
        const char *state;
        bool blocked;
        // Zero stands for no waiting time, which the entry expresses as the epoch rather than as
        // the current time.
        Milliseconds retry;
        qint64 version;
    };
    const QString hash = wordBytesHash(edited_);
    const std::vector<Case> cases {
        { "409, the server holds this content", 409,
            Json { { "version", 9 }, { "sha256", json::toStd(hash) }, { "name", "Lease.docx" } }, -1, "saved",
            false, 0ms, 9 },
        { "409, the server still holds our version", 409,
            Json { { "version", 3 }, { "sha256", std::string(64, 'a') } }, -1, "server_rejected", false, 30s,
            3 },
        { "409, a newer version of someone else", 409,
            Json { { "version", 5 }, { "sha256", std::string(64, 'b') } }, -1, "conflict", true, 15s, 3 },
        { "409, a newer version of our own", 409,
            Json { { "version", 5 }, { "sha256", std::string(64, 'c') } }, 5, "local", false, 0ms, 5 },
        { "403", 403, std::nullopt, -1, "blocked", true, 15s, 3 },
        { "404", 404, std::nullopt, -1, "blocked", true, 15s, 3 },
        { "413", 413, std::nullopt, -1, "too_large", false, 15s, 3 },
        { "415", 415, std::nullopt, -1, "invalid", false, 15s, 3 },
        { "422", 422, std::nullopt, -1, "invalid", false, 15s, 3 },
        { "500", 500, std::nullopt, -1, "offline", false, 15s, 3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server_.route("POST", versionsPath, jsonReply(Json { { "code", "refused" } }, c.status));
        if (c.document) {
            server_.route("GET", documentPath, jsonReply(*c.document));
        }
        ownVersion_ = c.ownVersion;
        auto &manager = start();
        runToEnd(manager.open(record("d1"), original_));
        const auto entry = manager.entry(QStringLiteral("d1"));
        edit(manager, edited_);
        runToEnd(manager.poll());
        // The second pass is the one that uploads and meets the refusal; the first has merely
        // recorded the digest.
        runToEnd(manager.poll());
        EXPECT_EQ(entry->state, QLatin1String(c.state));
        EXPECT_EQ(entry->blocked, c.blocked);
        EXPECT_EQ(entry->version, c.version);
        // The clock stands still throughout this test, so the current time is also the time of the
        // refusal, and the retry time can be compared exactly.
        EXPECT_EQ(entry->retryAt,
            c.retry == 0ms ? QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)
                           : clock_.nowUtc().addMSecs(c.retry.count()));
        session_.reset();
        runToEnd(vault_->delete_(vaultKey()));
    }
}

// A rejection pauses uploads for 30 seconds, then the same bytes are sent again. A 403 blocks the
// entry for good: neither an hour on the clock nor new edits lead to another request.
TEST_F(WordAutoSaveTest, RetriesARejectedSaveAfterThirtySecondsAndNeverReadsABlockedCopy)
{
    server_.route("POST", versionsPath, jsonReply(Json::object(), 409));
    server_.route(
        "GET", documentPath, jsonReply(Json { { "version", 3 }, { "sha256", std::string(64, 'a') } }));
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    edit(manager, edited_);
    runToEnd(manager.poll());
    runToEnd(manager.poll());
    ASSERT_EQ(manager.entry(QStringLiteral("d1"))->state, QStringLiteral("server_rejected"));
    // The retry is due at exactly 30 seconds: at 29 the pass skips the entry, and one second later
    // it sends the second upload.
    clock_.advance(29s);
    runToEnd(manager.poll());
    EXPECT_EQ(uploads().size(), 1u);
    clock_.advance(1s);
    runToEnd(manager.poll());
    EXPECT_EQ(uploads().size(), 2u);

    server_.route("POST", versionsPath, jsonReply(Json::object(), 403));
    // Lets the second rejection's pause run out, so this pass makes the third upload and receives
    // the 403.
    clock_.advance(30s);
    runToEnd(manager.poll());
    ASSERT_EQ(manager.entry(QStringLiteral("d1"))->state, QStringLiteral("blocked"));
    clock_.advance(std::chrono::hours(1));
    edit(manager, test::docxWithPages({ "more" }));
    runToEnd(manager.poll());
    runToEnd(manager.poll());
    EXPECT_EQ(uploads().size(), 3u);
    EXPECT_EQ(manager.entry(QStringLiteral("d1"))->state, QStringLiteral("blocked"));
}

TEST_F(WordAutoSaveTest, ACopyWordIsStillWritingIsNotUploaded)
{
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    const auto entry = manager.entry(QStringLiteral("d1"));
    // Three bytes are too few for the four-byte ZIP signature. The file counts as busy, and the
    // entry is left alone for five seconds.
    edit(manager, QByteArray("PK\x03", 3));
    runToEnd(manager.poll());
    EXPECT_EQ(entry->state, QStringLiteral("local"));
    EXPECT_EQ(entry->retryAt, clock_.nowUtc().addSecs(5));
    edit(manager, edited_);
    // One millisecond before the pause ends the copy is not read, although it is complete by now;
    // so there is no pending digest yet.
    clock_.advance(4999ms);
    runToEnd(manager.poll());
    EXPECT_FALSE(entry->pendingDigest.has_value());
    clock_.advance(1ms);
    // This pass records the digest for the first time, which is why nothing has been uploaded at
    // this point.
    runToEnd(manager.poll());
    EXPECT_EQ(entry->pendingDigest, wordBytesHash(edited_));

    // Without the ZIP signature the entry is left as it is and read again on the next pass.
    edit(manager, QByteArray("<w:document>not yet</w:document>"));
    runToEnd(manager.poll());
    runToEnd(manager.poll());
    EXPECT_EQ(entry->pendingDigest, wordBytesHash(edited_));
    EXPECT_TRUE(uploads().empty());
}

TEST_F(WordAutoSaveTest, WithDirectStorageOnlyACompleteZipIsUploaded)
{
    // Dropping the last byte cuts into the record that ends a ZIP archive, while the signature at
    // the start remains intact.
    const QByteArray cut = edited_.left(edited_.size() - 1);
    EXPECT_TRUE(completeWordZip(edited_));
    for (const QByteArray &incomplete : { cut, edited_ + "x", QByteArray("PK\x03\x04 no end record") }) {
        EXPECT_FALSE(completeWordZip(incomplete));
    }
    // The last two bytes of an archive without a comment hold the comment length, low byte first.
    // Setting the low byte to 3 and appending three bytes gives a complete archive again, whereas
    // the stray "x" above does not match its length of 0.
    QByteArray commented = edited_;
    commented[commented.size() - 2] = 3;
    EXPECT_TRUE(completeWordZip(commented + "abc"));

    auto &manager = start(true, true);
    runToEnd(manager.open(record("d1"), original_));
    edit(manager, cut);
    runToEnd(manager.poll());
    runToEnd(manager.poll());
    // An incomplete archive is not even noted as a change: the entry stays as it was after
    // opening.
    EXPECT_EQ(manager.entry(QStringLiteral("d1"))->state, QStringLiteral("saved"));
    EXPECT_TRUE(uploads().empty());
}

TEST_F(WordAutoSaveTest, SigningOutDuringAnUploadWritesNothingToTheVault)
{
    // The reply is kept back until releaseAll(), which leaves the upload in flight for as long as
    // the test needs.
    FakeReply held = jsonReply(Json { { "version", 4 } }, 201);
    held.holdUntilReleased = true;
    server_.route("POST", versionsPath, held);
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    edit(manager, edited_);
    runToEnd(manager.poll());
    // Taken after the pass that noticed the edit and before the upload, so a later difference
    // could come from the upload or the logout.
    const auto before = vaultValue();

    bool done = false;
    // The manager and the flag are parameters, not captures: captures live in the lambda object,
    // which is gone once the coroutine suspends, while parameters are kept in its frame.
    launch(
        session_.get(),
        [](WordAutoSaveManager &m, bool &flag) -> Task<> {
            co_await m.poll();
            flag = true;
        }(manager, done),
        [](const Error &) {});
    // Signing out before the server has the request would test something else, so wait for it to
    // arrive.
    ASSERT_TRUE(test::processUntil([&] { return server_.requestCount(versionsPath) == 1; }));
    runToEnd(session_->logout());
    EXPECT_TRUE(manager.entries().empty());
    // The 201 arrives after logout() has emptied the entries. The pass must still end, and must
    // not store version 4 for a user who is gone.
    server_.releaseAll();
    ASSERT_TRUE(test::processUntil([&] { return done; }));
    EXPECT_EQ(vaultValue(), before);
}

TEST_F(WordAutoSaveTest, FollowsAtMostTenDocumentsAcrossRestarts)
{
    Json stored = Json::array();
    // Two more than the limit of ten. Reading keeps the first ten in their stored order, so r11
    // and r12 are dropped.
    for (int i = 1; i <= 12; ++i) {
        stored.push_back(Json { { "id", "r" + std::to_string(i) }, { "name", "R.docx" },
            { "handle", json::toStd(dir_.filePath(QStringLiteral("root/word-r/document-R%1.docx").arg(i))) },
            { "version", i }, { "saved_hash", std::string(64, 'e') } });
    }
    // Has to be written before start(), which reads the row once while the manager restores.
    runToEnd(vault_->write(vaultKey(), QString::fromUtf8(json::compact(stored))));
    auto &manager = start();
    ASSERT_EQ(manager.entries().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(manager.entries()[i]->id, QStringLiteral("r%1").arg(i + 1));
        // Restored entries begin as "checking" instead of "saved", and they hold back an update
        // restart from the beginning.
        EXPECT_EQ(manager.entries()[i]->state, QStringLiteral("checking"));
    }
    EXPECT_FALSE(barrier_.canRestart());
    try {
        runToEnd(manager.open(record("d1"), original_));
        ADD_FAILURE() << "an eleventh document was followed";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("queueLimit"));
    }
    EXPECT_TRUE(opener_->opened.isEmpty());

    // A followed document opens its own copy again, with the user's edits.
    QDir().mkpath(dir_.filePath(QStringLiteral("root/word-r")));
    QFile copy(manager.entries()[1]->handle);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(edited_);
    // Closing writes the buffered bytes out, so that open() finds the complete copy.
    copy.close();
    // The document is followed already, so the bytes passed in are not written anywhere. The
    // existing handle is opened, and word-r remains the single folder under the root.
    runToEnd(manager.open(record("r2"), original_));
    EXPECT_EQ(opener_->opened, QStringList { manager.entries()[1]->handle });
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("root"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("word-r") });

    // A malformed object ends the reading; the ones before it stay.
    session_.reset();
    // The third element lacks everything but its id. Reading stops there, so r1 and r2 stay while
    // the intact elements behind it are lost too.
    stored[2] = Json { { "id", "r3" } };
    runToEnd(vault_->write(vaultKey(), QString::fromUtf8(json::compact(stored))));
    EXPECT_EQ(start().entries().size(), 2u);
}

// Wraps a Completion as the task that handoff() expects from its action. The argument is taken by
// value, so the coroutine's frame holds it while it waits.
Task<bool> awaitAnswer(Completion<bool> answer)
{
    const bool result = co_await answer;
    co_return result;
}

// A hand-over that lasts until handedOver completes.
Task<> holdHandoff(UpdateRestartBarrier &barrier, Completion<bool> handedOver)
{
    // A named action: GCC 12 destroys a temporary argument of a co_await call twice.
    std::function<Task<bool>()> action = [handedOver] { return awaitAnswer(handedOver); };
    const bool granted = co_await barrier.handoff(std::move(action));
    Q_UNUSED(granted);
}

TEST_F(WordAutoSaveTest, HoldsBackAnUpdateRestartWhileAnyDocumentIsFollowed)
{
    auto &manager = start();
    EXPECT_TRUE(barrier_.canRestart());
    runToEnd(manager.open(record("d1"), original_));
    runToEnd(manager.open(record("d2"), original_));
    EXPECT_FALSE(barrier_.canRestart());
    // The barrier counts followed documents: with d1 gone, d2 alone still holds the restart back.
    EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"))), StopFollowingResult::Stopped);
    EXPECT_FALSE(barrier_.canRestart());
    EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d2"))), StopFollowingResult::Stopped);
    EXPECT_TRUE(barrier_.canRestart());
    EXPECT_EQ(vaultValue(), QStringLiteral("[]"));

    // While an update hand-off runs, opening does nothing.
    Completion<bool> handedOver;
    QObject owner;
    launch(&owner, holdHandoff(barrier_, handedOver), [](const Error &) {});
    ASSERT_TRUE(barrier_.handingOver());
    // Ends without a failure, yet follows nothing; the opener still shows the two copies of d1 and
    // d2.
    runToEnd(manager.open(record("d3"), original_));
    EXPECT_TRUE(manager.entries().empty());
    EXPECT_EQ(opener_->opened.size(), 2);
    // False reports that the hand-over did not take place, after which the barrier must be free
    // again with no editor counted.
    handedOver.complete(false);
    EXPECT_FALSE(barrier_.handingOver());
    EXPECT_EQ(barrier_.openEditors(), 0);
}

TEST_F(WordAutoSaveTest, StopFollowingWorksInEveryStateAndReportsUnsavedChangesFirst)
{
    server_.route("POST", versionsPath, jsonReply(Json::object(), 403));
    struct Case {
        const char *what;
        int passes; // after an edit
        const char *state;
    };
    const std::vector<Case> cases {
        { "edits seen once", 1, "local" },
        { "blocked by a refusal", 2, "blocked" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &manager = start();
        runToEnd(manager.open(record("d1"), original_));
        edit(manager, edited_);
        // One pass merely notices the edit; the second uploads it and runs into the 403.
        for (int i = 0; i < c.passes; ++i) {
            runToEnd(manager.poll());
        }
        ASSERT_EQ(manager.entry(QStringLiteral("d1"))->state, QLatin1String(c.state));
        const QString handle = manager.entry(QStringLiteral("d1"))->handle;

        // Without the second argument unsaved edits are reported and the entry stays followed.
        // Passing true gives the edits up and lets go.
        EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"))), StopFollowingResult::UnsavedChanges);
        EXPECT_TRUE(manager.entry(QStringLiteral("d1")));
        EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"), true)), StopFollowingResult::Stopped);
        EXPECT_FALSE(manager.entry(QStringLiteral("d1")));
        EXPECT_EQ(vaultValue(), QStringLiteral("[]"));
        EXPECT_TRUE(barrier_.canRestart());
        // Letting go removes the entry and its stored row but leaves the file, so the user's edits
        // are still on disk.
        EXPECT_TRUE(QFile::exists(handle));
        EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"))), StopFollowingResult::NotFollowed);
        session_.reset();
    }

    // A blocked copy whose edits the user reverted is let go at once.
    auto &manager = start();
    runToEnd(manager.open(record("d1"), original_));
    edit(manager, edited_);
    runToEnd(manager.poll());
    runToEnd(manager.poll());
    // The copy matches the saved hash again, so there is nothing to lose. The answer must come
    // from the file as it is now, not from the entry's blocked state.
    edit(manager, original_);
    EXPECT_EQ(runToEnd(manager.stopFollowing(QStringLiteral("d1"))), StopFollowingResult::Stopped);
}

TEST_F(WordAutoSaveTest, OpeningNeedsTheWritePermissionAndAnEditableDocument)
{
    struct Case {
        const char *what;
        bool mayWrite;
        Json record;
    };
    // Read-only shares and attachments are refused even to a user who has the write permission.
    Json readOnly = record("d1");
    readOnly["shared_read_only"] = true;
    Json attachment = record("d1");
    attachment["source"] = "attachment";
    const std::vector<Case> cases {
        { "no permission", false, record("d1") },
        { "shared read-only", true, readOnly },
        { "an attachment", true, attachment },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &manager = start(c.mayWrite);
        try {
            runToEnd(manager.open(c.record, original_));
            ADD_FAILURE() << "opened";
        } catch (const ApiFailure &failure) {
            // The refusal has the code and status of a server's 403, and it comes before an entry
            // is made or a copy is opened.
            EXPECT_EQ(failure.code(), QStringLiteral("forbidden"));
            EXPECT_EQ(failure.status(), 403);
        }
        EXPECT_TRUE(manager.entries().empty());
        session_.reset();
    }
    EXPECT_TRUE(opener_->opened.isEmpty());
}

} // namespace
} // namespace rarade::offline

namespace rarade::offline {
namespace {

// The session's other Word copies (a template's, a view's) open through the manager's documents,
// so that they reach the same desktop opener and live under the same root.
TEST_F(WordAutoSaveTest, OtherCopiesOpenThroughTheManagersDocuments)
{
    auto &manager = start();
    // A second call without options returns the manager already made for this session, and with it
    // the same documents object.
    EXPECT_EQ(&wordAutoSaveFor(*session_).documents(), &manager.documents());
    runToEnd(manager.documents().openWordDocument(original_, QStringLiteral("Notice.docx")));
    ASSERT_EQ(opener_->opened.size(), 1);
    EXPECT_TRUE(opener_->opened.front().endsWith(QStringLiteral("/document-Notice.docx")));
    EXPECT_TRUE(manager.entries().empty()) << "an untracked copy is not followed";
}

} // namespace
} // namespace rarade::offline
