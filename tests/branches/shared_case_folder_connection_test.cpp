// The shared-folder connection against the fake office server: what it reads into its model, what
// it sends, and what it refuses.
#include "app/branches/shared_case_folder_connection.h"
#include "app/branches/shared_case_folder_texts.h"
#include "app/net/api/api_failure.h"
#include "tests/support/page_test.h"

#include "tests/support/utf8_texts.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace rarade::test {
namespace {

// Runs a SharedCaseFolderConnection against the fake server of PageTest and checks both ends: the
// model it fills and the requests it sends. A test routes canned answers by method and path, runs
// a connection task with runToEnd, then reads the folders back or goes through the recorded
// requests. The Json builders below make minimal valid records, which tests then extend or damage.
// Routes and the request log last for a whole test, so a later route replaces an earlier one for
// the same path, and tests that repeat a call count requests before and after it.
const char *const list = "/api/v1/shared-case-folders";

Json office(const char *serial, const char *name)
{
    return Json { { "serial", serial }, { "name", name } };
}

// By default the folder goes out from 00002, the office folderList names as the reader's own, to
// 00003. Tests pass other serials to turn the direction round or to bring in an office not met
// before.
Json folderRecord(const char *id, const char *status, const char *from = "00002", const char *to = "00003")
{
    return Json { { "id", id }, { "from", office(from, "From office") }, { "to", office(to, "To office") },
        { "status", status } };
}

// Starts from the extra keys and adds the two required ones with emplace, which leaves an existing
// key alone. An extra that carried its own "office" or "items" would therefore win over the ones
// set here.
Json folderList(Json items, Json extra = Json::object())
{
    Json answer = extra;
    answer.emplace("office", office("00002", "Server Marsa"));
    answer.emplace("items", std::move(items));
    return answer;
}

// Holds no access, status, client or note, so a test that needs one of these adds it, and a test
// of the defaults leaves it out. The date has no time part, which matters to how it is read.
Json entryRecord(const char *entryId, const char *caseId, const char *serial = "00003")
{
    return Json { { "entry_id", entryId }, { "office", office(serial, "Bayan") }, { "id", caseId },
        { "title", "Lease" }, { "date", "2026-11-24" } };
}

QByteArray entriesPath(const char *folder)
{
    return QByteArray(list) + '/' + folder + "/cases";
}

// Keeps one connection for the whole test, so what one refresh leaves in the model is still there
// for the next. AvailableCasesTest builds on it as well.
class SharedFolderConnectionTest : public PageTest {
protected:
    SharedCaseFolderConnection &connection()
    {
        // Made on first use, from the api of the session PageTest holds. folder() reads
        // connection_ directly, so connection() has to have been called before it.
        if (!connection_) {
            connection_ = std::make_unique<SharedCaseFolderConnection>(session_->api());
        }
        return *connection_;
    }

    // Looks the folder up in the model as it stands now and returns the shared object itself, not
    // a copy. After another refresh the same id leads to a different object, so tests that write
    // repeatedly call this again. An id that is not there gives null.
    SharedFolder folder(const char *id) const
    {
        for (const SharedFolder &folder : connection_->model().folders()) {
            if (folder->id == QLatin1String(id)) {
                return folder;
            }
        }
        return nullptr;
    }

    // One accepted folder "f1" whose entries are these.
    SharedFolder refreshedWith(const Json &entries)
    {
        // Both routes must stand before the refresh, since one refresh reads the list and then the
        // entries of the accepted folder. A failure in either read comes out of runToEnd as an
        // exception and ends the test here.
        server_->route("GET", list, jsonReply(folderList(Json::array({ folderRecord("f1", "accepted") }))));
        server_->route("GET", entriesPath("f1"), jsonReply(entries));
        runToEnd(connection().refresh());
        return folder("f1");
    }

    std::unique_ptr<SharedCaseFolderConnection> connection_;
};

TEST_F(SharedFolderConnectionTest, TheOfficeIsReadByTheFirstRefreshAndTheFlagOnlyFromTrue)
{
    // The connection learns its own office from the list answer, so asking for it before the first
    // refresh is a StateError, not an empty office.
    EXPECT_THROW((void)connection().office(), StateError);
    const struct {
        const char *name;
        Json extra;
        bool available;
    } rows[] = {
        { "no flag", Json::object(), false },
        { "the text true", { { "documents_available", "true" } }, false },
        { "true", { { "documents_available", true } }, true },
    };
    // The same connection is refreshed three times. Only the JSON boolean true turns the flag on:
    // the text "true" counts the same as a missing key.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        server_->route("GET", list, jsonReply(folderList(Json::array(), row.extra)));
        runToEnd(connection().refresh());
        EXPECT_EQ(connection().documentsAvailable(), row.available);
    }
    EXPECT_EQ(connection().office(),
        (SharedFolderReviewOffice { QStringLiteral("00002"), QStringLiteral("Server Marsa") }));
    // The office at the top of the answer also goes into the model, although this list holds no
    // folder that mentions it.
    EXPECT_EQ(connection().model().office(QStringLiteral("00002")).name, QStringLiteral("Server Marsa"));
}

TEST_F(SharedFolderConnectionTest, AcceptedFoldersHaveTheirEntriesReadTogetherAndOthersNone)
{
    // Covers an accepted folder in either direction: f1 and f3 go out from office 00002, f2 comes
    // in to it. Which side invited makes no difference to whether the entries are read; only the
    // status does.
    server_->route("GET", list,
        jsonReply(folderList(Json::array({ folderRecord("f1", "accepted"), folderRecord("p", "pending"),
            folderRecord("f2", "accepted", "00001", "00002"), folderRecord("r", "rejected"),
            folderRecord("f3", "accepted", "00002", "00009") }))));
    for (const char *id : { "f1", "f2", "f3" }) {
        // The case id is set to the folder's own id, so entries stored under the wrong folder
        // would show in the checks below.
        FakeReply held = jsonReply(Json::array({ entryRecord("e", id) }));
        held.holdUntilReleased = true;
        server_->route("GET", entriesPath(id), held);
    }
    // Started but not yet run to its end: with the answers held it could not finish. Reads made
    // one after another would stop at the first held answer and never reach the three requests
    // awaited next.
    Task<> refresh = connection().refresh();
    // Every answer is held: all three reads were sent before any was answered.
    ASSERT_TRUE(processUntil([&] {
        return requestsTo(entriesPath("f1")).size() + requestsTo(entriesPath("f2")).size()
            + requestsTo(entriesPath("f3")).size()
            == 3;
    }));
    server_->releaseAll();
    runToEnd(std::move(refresh));
    // These two paths have no route. The check is on the request log, so it holds whatever the
    // server would have answered.
    EXPECT_TRUE(requestsTo(entriesPath("p")).empty());
    EXPECT_TRUE(requestsTo(entriesPath("r")).empty());
    QStringList ids;
    for (const SharedFolder &folder : connection().model().folders()) {
        ids << folder->id.value_or(QString());
    }
    // The model keeps the server's order, with accepted and other folders mixed, and not the order
    // in which the entry reads were started or finished.
    EXPECT_EQ(ids, utf8Texts({ "f1", "p", "f2", "r", "f3" }));
    for (const char *id : { "f1", "f2", "f3" }) {
        ASSERT_EQ(folder(id)->entries.size(), 1u);
        EXPECT_EQ(folder(id)->entries.front().sharedCase.id, QLatin1String(id));
    }
    EXPECT_TRUE(folder("p")->entries.empty());
    // An office first met in a folder record is remembered.
    EXPECT_EQ(connection().model().office(QStringLiteral("00009")).name, QStringLiteral("To office"));
}

// More accepted folders than the request gate queues: started all at once, the reads past its
// queue failed as "offline" and so did the refresh.
TEST_F(SharedFolderConnectionTest, FiftyAcceptedFoldersAllHaveTheirEntriesRead)
{
    Json folders = Json::array();
    for (int i = 0; i < 50; ++i) {
        // The string lives for one turn of the loop only. That is enough, as the Json records and
        // the path take their own copy of its characters.
        const std::string id = "f" + std::to_string(i);
        folders.push_back(folderRecord(id.c_str(), "accepted"));
        server_->route(
            "GET", entriesPath(id.c_str()), jsonReply(Json::array({ entryRecord("e", id.c_str()) })));
    }
    server_->route("GET", list, jsonReply(folderList(folders)));
    runToEnd(connection().refresh());
    ASSERT_EQ(connection().model().folders().size(), 50u);
    for (const SharedFolder &folder : connection().model().folders()) {
        ASSERT_EQ(folder->entries.size(), 1u);
        // Each folder was given an entry whose case id equals the folder id, so this catches a
        // missing read as well as answers swapped between folders.
        EXPECT_EQ(folder->entries.front().sharedCase.id, folder->id);
    }
}

TEST_F(SharedFolderConnectionTest, AnUnreadableFolderListKeepsThePreviousFolders)
{
    // Puts one readable folder into the model first; every bad answer below is measured against
    // it.
    refreshedWith(Json::array());
    const SharedFolder before = folder("f1");
    Json lostName = folderRecord("f2", "accepted");
    lostName["to"].erase("name");
    Json numericId = folderRecord("f2", "accepted");
    // A number is refused rather than turned into the text "2".
    numericId["id"] = 2;
    const struct {
        const char *name;
        Json bad;
    } rows[] = {
        { "an unknown status", folderRecord("f2", "archived") },
        { "an office without its name", lostName },
        { "a numeric id", numericId },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The first record's new office is remembered before the second one fails.
        server_->route("GET", list,
            jsonReply(folderList(Json::array({ folderRecord("f9", "pending", "00002", "00007"), row.bad }))));
        // One bad record refuses the whole answer, even though the f9 record before it is good.
        // Taking the list record by record would leave a model with f9 in it and f1 gone.
        EXPECT_THROW(runToEnd(connection().refresh()), FormatError);
        // Folders are shared pointers, so this compares identity: the very same f1 object has to
        // remain, not an equal one built anew.
        EXPECT_TRUE(connection().model().folders() == std::vector<SharedFolder> { before });
        EXPECT_EQ(connection().model().office(QStringLiteral("00007")).name, QStringLiteral("To office"));
    }
}

TEST_F(SharedFolderConnectionTest, OneFailingEntryReadFailsTheRefreshOnceAllHaveEnded)
{
    server_->route("GET", list,
        jsonReply(folderList(Json::array({ folderRecord("f1", "accepted"), folderRecord("f2", "accepted"),
            folderRecord("f3", "accepted") }))));
    // f1 and f3 are held so that the test decides when they end, while f2 is free to fail at once.
    // The refresh then has a failure to report while other reads are still under way.
    for (const char *id : { "f1", "f3" }) {
        FakeReply held = jsonReply(Json::array({ entryRecord("e", id) }));
        held.holdUntilReleased = true;
        server_->route("GET", entriesPath(id), held);
    }
    server_->route("GET", entriesPath("f2"), jsonReply(R"({"error":{"code":"boom"}})", 500));

    bool ended = false;
    std::exception_ptr failure;
    // Catches the failure inside the coroutine, so that ended is set on both outcomes and runToEnd
    // below does not throw. The pointers are parameters, which a coroutine copies into its own
    // frame; captures would live in the lambda object instead.
    auto run
        = [](SharedCaseFolderConnection *connection, bool *ended, std::exception_ptr *failure) -> Task<> {
        try {
            co_await connection->refresh();
        } catch (...) {
            *failure = std::current_exception();
        }
        *ended = true;
    };
    Task<> running = run(&connection(), &ended, &failure);
    ASSERT_TRUE(processUntil([&] { return requestsTo(entriesPath("f3")).size() == 1; }));
    server_->release(entriesPath("f3"));
    // f3's entries reach the model as soon as its answer is in, while f1 is still held. Entries
    // are stored folder by folder, not together at the end.
    ASSERT_TRUE(processUntil([&] { return folder("f3") && !folder("f3")->entries.empty(); }));
    // The refresh waits for every read before it reports, so with f1 still held it must be
    // running, whatever has become of f2. Ending early would leave a read at work behind the
    // caller's back.
    EXPECT_FALSE(ended);
    server_->release(entriesPath("f1"));
    runToEnd(std::move(running));
    ASSERT_TRUE(ended);
    ASSERT_TRUE(failure);
    try {
        // Rethrown to look at the type: it must be the ApiFailure of f2 with its status 500.
        // Another exception type passes the catch and fails the test.
        std::rethrow_exception(failure);
    } catch (const ApiFailure &error) {
        EXPECT_EQ(error.status(), 500);
    }
    // The failure does not undo what the other two reads brought. f1 and f3 keep their entries and
    // only f2 stays empty.
    EXPECT_EQ(folder("f1")->entries.size(), 1u);
    EXPECT_EQ(folder("f3")->entries.size(), 1u);
    EXPECT_TRUE(folder("f2")->entries.empty());
}

TEST_F(SharedFolderConnectionTest, EntriesReadAccessDatesAndDefaults)
{
    // Rights are granted by exact text only. "read_documents" includes printing, "read_print" does
    // not include documents, and a missing, unknown or differently cased value grants neither.
    const struct {
        const char *name;
        Json record;
        bool print;
        bool documents;
    } rows[] = {
        { "read_print", { { "access", "read_print" } }, true, false },
        { "read_documents", { { "access", "read_documents" } }, true, true },
        { "read_only", { { "access", "read_only" } }, false, false },
        { "no access", Json::object(), false, false },
        { "another access", { { "access", "READ_PRINT" } }, false, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Json record = entryRecord("e1", "c1");
        // update adds the row's keys to the basic record and overwrites equal ones, so an empty
        // object leaves the record without "access".
        record.update(row.record);
        const SharedFolder f1 = refreshedWith(Json::array({ record }));
        ASSERT_EQ(f1->entries.size(), 1u);
        EXPECT_EQ(f1->entries.front().printAllowed, row.print);
        EXPECT_EQ(f1->entries.front().documentsAllowed, row.documents);
    }

    // Has no entry id, date, status, title or branch. The time falls back to "created_at", whose
    // offset is honoured: 01:00 on 5 March at +04:00 is 21:00 UTC on 4 March, so the day changes
    // too.
    Json sparse { { "office", office("00003", "Bayan") }, { "id", "c2" },
        { "created_at", "2026-03-05T01:00:00+04:00" }, { "client", { { "name", "Client Co" } } },
        { "financial_note", "  as sent " } };
    // The fuller counterpart: the client comes as plain text here and as an object with a name in
    // the sparse record. Both forms end up in clientName.
    Json plain = entryRecord("e3", "c3");
    plain["client"] = "Text client";
    plain["status"] = "on_hold";
    plain["branch"] = "Sohar";
    const SharedFolder f1 = refreshedWith(Json::array({ sparse, plain }));
    ASSERT_EQ(f1->entries.size(), 2u);
    const SharedFolderReviewEntry &first = f1->entries[0];
    EXPECT_FALSE(first.entryId);
    EXPECT_EQ(first.officeSerial, QStringLiteral("00003"));
    EXPECT_EQ(first.sharedCase.date, QDateTime(QDate(2026, 3, 4), QTime(21, 0), Qt::UTC));
    // A record without a status counts as open, while a given one such as "on_hold" below is taken
    // as sent.
    EXPECT_EQ(first.sharedCase.status, QStringLiteral("open"));
    EXPECT_EQ(first.sharedCase.number, QString());
    EXPECT_EQ(first.sharedCase.clientName, QStringLiteral("Client Co"));
    EXPECT_FALSE(first.sharedCase.branch);
    // The spaces stay. The connection passes the server's note on untouched, whereas add() of the
    // sample model trims the notes it takes.
    EXPECT_EQ(first.financialNote, QStringLiteral("  as sent "));
    const SharedFolderReviewCase &second = f1->entries[1].sharedCase;
    // A date without a time is midnight in local time, not in UTC. Read as UTC it could show as
    // the day before or after, depending on the time zone.
    EXPECT_EQ(second.date, QDateTime(QDate(2026, 11, 24), QTime(0, 0)));
    EXPECT_EQ(second.date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(second.clientName, QStringLiteral("Text client"));
    EXPECT_EQ(second.status, QStringLiteral("on_hold"));
    EXPECT_EQ(second.branch, QStringLiteral("Sohar"));

    // A record without a readable date refuses the whole list; the entries stay.
    Json undated = entryRecord("e4", "c4");
    undated.erase("date");
    Json garbled = entryRecord("e5", "c5");
    garbled["date"] = "29/11/2026";
    Json noOffice = entryRecord("e6", "c6");
    noOffice.erase("office");
    for (const Json &bad : { undated, garbled, noOffice }) {
        // The readable e7 stands before the bad record, so entries stored one at a time would show
        // up as a change in the two already held.
        server_->route("GET", entriesPath("f1"), jsonReply(Json::array({ entryRecord("e7", "c7"), bad })));
        EXPECT_THROW(runToEnd(connection().refreshCases(f1)), FormatError);
        EXPECT_EQ(f1->entries.size(), 2u);
    }
}

TEST_F(SharedFolderConnectionTest, EntriesForAFolderObjectAReplacedListHeldAreRefused)
{
    const SharedFolder old = refreshedWith(Json::array({ entryRecord("e1", "c1") }));
    // The second refresh brings the same folder id in a new object, which makes the first one
    // stale although its id is still valid on the server.
    const SharedFolder fresh
        = refreshedWith(Json::array({ entryRecord("e1", "c1"), entryRecord("e2", "c2") }));
    ASSERT_NE(old, fresh);
    try {
        // The route still answers with two entries, so what refuses this is the object's identity,
        // not a failed request. Matching by id would have filled a folder that the model no longer
        // holds.
        runToEnd(connection().refreshCases(old));
        ADD_FAILURE() << "entries of a replaced folder taken";
    } catch (const SharedFolderRefusal &refusal) {
        EXPECT_EQ(refusal.text(), QString::fromUtf8(shared_folder_text::folderUnavailable));
    }
    EXPECT_EQ(old->entries.size(), 1u);
    EXPECT_EQ(fresh->entries.size(), 2u);
}

TEST_F(SharedFolderConnectionTest, ALookupRemembersTheServersOffice)
{
    // The office comes back in the answer and is also remembered, so later lookups in the model
    // know its name without asking again.
    server_->route("POST", "/api/v1/shared-case-folders/lookup", jsonReply(office("00001", "Server Ufuq")));
    const SharedFolderReviewOffice found = runToEnd(connection().lookup(QStringLiteral("00001")));
    EXPECT_EQ(found.name, QStringLiteral("Server Ufuq"));
    EXPECT_EQ(connection().model().office(QStringLiteral("00001")).name, QStringLiteral("Server Ufuq"));
    const auto sent = requestsTo("/api/v1/shared-case-folders/lookup", "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent.front().body), (Json { { "serial", "00001" } }));

    // An answer without the name is a FormatError, just like an office without its name in a
    // folder record.
    server_->route("POST", "/api/v1/shared-case-folders/lookup", jsonReply(R"({"serial":"00001"})"));
    EXPECT_THROW(runToEnd(connection().lookup(QStringLiteral("00001"))), FormatError);
}

TEST_F(SharedFolderConnectionTest, WritesSendTheirBodiesAndRefreshWhatTheyChanged)
{
    // The refresh puts f1 in the model and leaves both GET routes in place, which the writes below
    // need for the reads that follow them.
    const SharedFolder f1 = refreshedWith(Json::array());
    using Act = std::function<Task<>(SharedCaseFolderConnection &, SharedFolder)>;
    // The served entry list is empty, so no entry has this id. The connection sends the id it is
    // given and does not look it up in the folder first.
    const QString e1 = QStringLiteral("e1");
    const struct {
        const char *name;
        Act act;
        const char *method;
        QByteArray path;
        Json body;
        bool refreshesList;
        bool refreshesEntries;
    } rows[] = {
        { "add without access or note",
            [](auto &c, SharedFolder f) {
                // With neither right the "access" key is left out altogether, while
                // changePrintAccess with neither right sends "read_only" outright: a change has to
                // say what it changes to. A missing note is left out as well.
                return c.add(f, QStringLiteral("c1"), false, false, std::nullopt);
            },
            "POST", "/f1/cases", { { "case_id", "c1" } }, false, true },
        { "add print with a note as it is",
            [](auto &c, SharedFolder f) {
                // The third argument asks for documents and the fourth for print, so false, true
                // becomes "read_print". The note keeps its outer spaces.
                return c.add(f, QStringLiteral("c1"), false, true, QStringLiteral(" note "));
            },
            "POST", "/f1/cases",
            { { "case_id", "c1" }, { "access", "read_print" }, { "financial_note", " note " } }, false,
            true },
        { "add documents whatever print is",
            [](auto &c, SharedFolder f) { return c.add(f, QStringLiteral("c1"), true, false, std::nullopt); },
            "POST", "/f1/cases", { { "case_id", "c1" }, { "access", "read_documents" } }, false, true },
        { "remove", [&](auto &c, SharedFolder f) { return c.remove(f, e1); }, "DELETE", "/f1/cases/e1",
            Json::object(), false, true },
        { "read only access",
            [&](auto &c, SharedFolder f) { return c.changePrintAccess(f, e1, false, false); }, "PATCH",
            "/f1/cases/e1/access", { { "access", "read_only" } }, false, true },
        { "documents access", [&](auto &c, SharedFolder f) { return c.changePrintAccess(f, e1, true, true); },
            "PATCH", "/f1/cases/e1/access", { { "access", "read_documents" } }, false, true },
        { "assign in the given order",
            [&](auto &c, SharedFolder f) {
                // The ids are neither sorted nor in adding order of size, so a sort on the way to
                // the server would show in the body. Daily bag writes change no folder and are
                // followed by no read.
                return c.assignToDailyBag(f, e1, utf8Texts({ "9", "3", "5" }));
            },
            "POST", "/f1/cases/e1/daily-bag/assign", { { "user_ids", { "9", "3", "5" } } }, false, false },
        { "today's bag", [&](auto &c, SharedFolder f) { return c.addToDailyBag(f, e1); }, "POST",
            "/f1/cases/e1/daily-bag", Json::object(), false, false },
        { "invite", [](auto &c, SharedFolder) { return c.invite(QStringLiteral("00001")); }, "POST",
            "/invite", { { "serial", "00001" } }, true, true },
        { "accept", [](auto &c, SharedFolder f) { return c.decide(f, true); }, "POST", "/f1/decision",
            { { "decision", "accept" } }, true, true },
        { "reject", [](auto &c, SharedFolder f) { return c.decide(f, false); }, "POST", "/f1/decision",
            { { "decision", "reject" } }, true, true },
        { "close", [](auto &c, SharedFolder f) { return c.close(f, QStringLiteral(" Pass 1 ")); }, "POST",
            "/f1/close", { { "password", " Pass 1 " } }, true, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Counted before the write, because the log also holds the requests of earlier rows. The
        // last two checks compare against these numbers.
        const std::size_t lists = requestsTo(list, "GET").size();
        const std::size_t entryReads = requestsTo(entriesPath("f1"), "GET").size();
        server_->route(row.method, QByteArray(list) + row.path, jsonReply("{}"));
        // Several rows share a path, such as the three adds and the two decisions, so the count
        // may already be above zero.
        const std::size_t writes = requestsTo(QByteArray(list) + row.path, row.method).size();
        // The folder is fetched anew for each row: a write that refreshes the list replaces the
        // folder objects, and the f1 from the start would then be stale.
        runToEnd(row.act(connection(), folder("f1")));
        const auto sent = requestsTo(QByteArray(list) + row.path, row.method);
        ASSERT_EQ(sent.size(), writes + 1);
        // The whole body is compared, so an extra key fails as much as a missing one. Where a row
        // expects an empty object, the request must carry {} and not an empty body, DELETE
        // included.
        EXPECT_EQ(json::parse(sent.back().body), row.body);
        EXPECT_EQ(requestsTo(list, "GET").size(), lists + (row.refreshesList ? 1 : 0));
        // A list refresh reads the entries of accepted folders too. The canned list shows f1 as
        // accepted even after reject or close, so each of those rows counts one list read and one
        // entry read.
        EXPECT_EQ(requestsTo(entriesPath("f1"), "GET").size(), entryReads + (row.refreshesEntries ? 1 : 0));
    }
    EXPECT_TRUE(f1);
}

TEST_F(SharedFolderConnectionTest, AWriteWhoseRefreshFailsFailsAndKeepsTheOldFolders)
{
    const SharedFolder f1 = refreshedWith(Json::array());
    server_->route("POST", "/api/v1/shared-case-folders/invite", jsonReply("{}"));
    server_->route("GET", list, jsonReply(R"({"error":{"code":"down"}})", 503));
    // The invite itself is answered well; only the list read after it fails. A caller therefore
    // can't take this ApiFailure to mean that nothing was written.
    EXPECT_THROW(runToEnd(connection().invite(QStringLiteral("00001"))), ApiFailure);
    EXPECT_TRUE(connection().model().folders() == std::vector<SharedFolder> { f1 });
}

TEST_F(SharedFolderConnectionTest, ReadsRefuseAnswersOfTheWrongShape)
{
    const SharedFolder f1 = refreshedWith(Json::array());
    // The summary must be an object. A list is refused as "invalid_response", even one that holds
    // an object.
    server_->route("POST", entriesPath("f1") + "/e1/print-summary", jsonReply("[{}]"));
    try {
        runToEnd(connection().printSummary(f1, QStringLiteral("e1")));
        ADD_FAILURE() << "a list taken as the summary";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
    }
    server_->route("POST", entriesPath("f1") + "/e1/print-summary", jsonReply(R"({"title":"T"})"));
    EXPECT_EQ(runToEnd(connection().printSummary(f1, QStringLiteral("e1"))), (Json { { "title", "T" } }));
    EXPECT_EQ(json::parse(requestsTo(entriesPath("f1") + "/e1/print-summary").back().body), Json::object());

    // Unlike folder and entry records, an item that is no object is skipped here: of the object
    // and the number 3, one document remains and nothing is thrown.
    server_->route("GET", entriesPath("f1") + "/e1/documents", jsonReply(R"({"items":[{"id":"d1"},3]})"));
    EXPECT_EQ(runToEnd(connection().sharedDocuments(f1, QStringLiteral("e1"))).size(), 1u);
    // This answer is a bare list, while the documents above come wrapped in "items".
    server_->route("GET", "/api/v1/shared-case-folders/daily-bag/lawyers", jsonReply(R"([{"id":"7"}])"));
    EXPECT_EQ(runToEnd(connection().dailyBagLawyers()).size(), 1u);
    EXPECT_TRUE(runToEnd(SharedCaseFolderConnection::dailyBag(session_->api())).empty());
}

// Rows of the own case list: page, total and which rows are shared read-only.
class AvailableCasesTest : public SharedFolderConnectionTest {
protected:
    // Rows get readable ids that tell the kinds apart: "c" for an own case and "s" for one shared
    // read-only.
    static Json row(int n, bool sharedReadOnly = false)
    {
        Json record { { "id", "c" + std::to_string(n) }, { "date", "2026-01-01" } };
        if (sharedReadOnly) {
            // Skipped before it is read: its missing date does no harm.
            record = Json { { "id", "s" + std::to_string(n) }, { "shared_read_only", true } };
        }
        return record;
    }

    static int pageOf(const FakeRequest &request)
    {
        // Reads the page number the connection asked for; pages count from 1.
        return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
    }
};

TEST_F(AvailableCasesTest, PagesOfFiftyUntilTheTotalCountingSkippedRows)
{
    server_->route("GET", "/api/v1/cases", [](const FakeRequest &request) {
        const int page = pageOf(request);
        Json rows = Json::array();
        // The pages hold 50, 50 and 20 rows, which is the total of 120. Every tenth row is shared
        // read-only: five on each full page and two on the last, 12 in all.
        for (int i = 0; i < (page < 3 ? 50 : 20); ++i) {
            rows.push_back(row(page * 100 + i, i % 10 == 0));
        }
        return jsonReply(Json { { "items", rows }, { "total", 120 } });
    });
    const auto cases = runToEnd(connection().availableCases());
    const auto sent = requestsTo("/api/v1/cases");
    ASSERT_EQ(sent.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Compares the query text as a whole, so the order of the parameters and the fixed page
        // size count too.
        EXPECT_EQ(sent[i].query, QByteArray("page=") + QByteArray::number(i + 1) + "&page_size=50");
    }
    // Only the 108 own cases are returned, though all 120 rows were served. The first row, s100,
    // is skipped, so the list begins with c101.
    EXPECT_EQ(cases.size(), 120u - 12u);
    EXPECT_EQ(cases.front().id, QStringLiteral("c101"));
}

TEST_F(AvailableCasesTest, StopsOnAShortOrEmptyPageWithoutTotalAndRefusesAnUndatedRow)
{
    // Each size list goes on with a full page after the one that should end the reading. A
    // connection that read on would get rows and show it by one request too many.
    const struct {
        const char *name;
        std::vector<int> pageSizes;
        std::size_t requests;
    } rows[] = {
        { "a short page", { 50, 49, 50 }, 2 },
        { "an empty page", { 50, 50, 0, 50 }, 3 },
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const std::size_t before = requestsTo("/api/v1/cases").size();
        // A copy the handler can capture by value, so it does not depend on the table row while
        // requests are being answered.
        const std::vector<int> sizes = r.pageSizes;
        server_->route("GET", "/api/v1/cases", [sizes](const FakeRequest &request) {
            Json items = Json::array();
            // Page 1 reads index 0, and so on.
            for (int i = 0; i < sizes[std::size_t(pageOf(request) - 1)]; ++i) {
                items.push_back(row(i));
            }
            return jsonReply(Json { { "items", items } });
        });
        runToEnd(connection().availableCases());
        EXPECT_EQ(requestsTo("/api/v1/cases").size() - before, r.requests);
    }
    server_->route(
        "GET", "/api/v1/cases", jsonReply(R"({"items":[{"id":"c1","date":"2026-01-01"},{"id":"c2"}]})"));
    // An own case without a date refuses the whole list, although the row before it is good. Only
    // rows marked as shared read-only are passed over unread.
    EXPECT_THROW(runToEnd(connection().availableCases()), FormatError);
}

TEST_F(AvailableCasesTest, FullPagesWithoutTotalStopAtTheCapWithAFailure)
{
    // Without a total and with every page full, nothing in the answers says where the list ends;
    // the page limit alone stops the reading.
    server_->route("GET", "/api/v1/cases", [](const FakeRequest &) {
        Json items = Json::array();
        for (int i = 0; i < 50; ++i) {
            items.push_back(row(i));
        }
        return jsonReply(Json { { "items", items } });
    });
    try {
        // The wait is set to two minutes to leave room for 200 requests made page after page.
        runToEnd(connection().availableCases(), std::chrono::seconds(120));
        ADD_FAILURE() << "an endless list taken";
    } catch (const ApiFailure &failure) {
        EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
    }
    // Reaching the limit is a failure, not a cut-off list of 200 times 50 rows: the caller learns
    // that the list is incomplete. The next check pins the number itself.
    EXPECT_EQ(requestsTo("/api/v1/cases").size(), std::size_t(SharedCaseFolderConnection::pageLimit));
    EXPECT_EQ(SharedCaseFolderConnection::pageLimit, 200);
}

TEST_F(SharedFolderConnectionTest, IdsGoAsOneSegmentAndNothingCarriesAKey)
{
    // Ids that are awkward in a path are still taken into the model. They are refused only when a
    // request is to be built from them; the last two are pending, so the refresh reads no entries
    // for them.
    server_->route("GET", list,
        jsonReply(folderList(Json::array({ folderRecord("a/b", "accepted"), folderRecord("", "pending"),
            folderRecord("..", "pending") }))));
    // The slash inside the id must arrive as %2F. Sent as it is, it would split the id into two
    // segments and name another resource.
    server_->route("GET", "/api/v1/shared-case-folders/a%2Fb/cases", jsonReply(Json::array()));
    server_->route("*", "/api/v1/shared-case-folders/a%2Fb/cases/x%2Fy", jsonReply("{}"));
    runToEnd(connection().refresh());
    const SharedFolder slashed = connection().model().folders()[0];
    // The path comes without the /api/v1 prefix that the requests show.
    EXPECT_EQ(SharedCaseFolderConnection::documentsPath(*slashed, QStringLiteral("x/y")),
        QStringLiteral("/shared-case-folders/a%2Fb/cases/x%2Fy/documents"));
    runToEnd(connection().remove(slashed, QStringLiteral("x/y")));
    EXPECT_EQ(requestsTo("/api/v1/shared-case-folders/a%2Fb/cases/x%2Fy", "DELETE").size(), 1u);

    const std::size_t sentBefore = server_->requests().size();
    // Encoding can't help with "..": dots are left as they are in a URL, and such a segment may be
    // resolved to the parent path. So these ids are refused with an ApiFailure before a request is
    // made.
    for (const SharedFolder &bad : { connection().model().folders()[1], connection().model().folders()[2] }) {
        EXPECT_THROW(runToEnd(connection().decide(bad, true)), ApiFailure);
        EXPECT_THROW((void)SharedCaseFolderConnection::documentsPath(*bad, QStringLiteral("e1")), ApiFailure);
    }
    for (const QString &entry : { QString(), QStringLiteral("."), QStringLiteral("..") }) {
        try {
            runToEnd(connection().printSummary(slashed, entry));
            ADD_FAILURE() << "sent with entry " << entry.toStdString();
        } catch (const ApiFailure &failure) {
            EXPECT_EQ(failure.code(), QStringLiteral("invalid_response"));
        }
    }
    // Proves that the refusals above came from the connection itself and not from an answer of the
    // server.
    EXPECT_EQ(server_->requests().size(), sentBefore);

    server_->route("POST", "/api/v1/shared-case-folders/invite", jsonReply("{}"));
    server_->route("POST", "/api/v1/shared-case-folders/a%2Fb/cases", jsonReply("{}"));
    runToEnd(connection().invite(QStringLiteral("00001")));
    // The invite has just refreshed the list, so the folder is taken from the model again; slashed
    // is an object of the replaced list by now.
    runToEnd(
        connection().add(connection().model().folders()[0], QStringLiteral("c1"), true, true, std::nullopt));
    // Goes through everything sent in this test, so reads, the DELETE, the invite and the add are
    // covered together. Requests outside the shared folders are passed over.
    for (const FakeRequest &request : server_->requests()) {
        if (request.path.startsWith(list)) {
            EXPECT_FALSE(request.header("Idempotency-Key"))
                << request.method.constData() << ' ' << request.path.constData();
        }
    }
}

} // namespace
} // namespace rarade::test
