// The directory route of one office number: what it reads and writes on the platform server, the
// number kept one path segment, the password that confirms a save for roles other than the
// platform owner's, and the page's two fixed failure texts.
#include "app/platform/office_directory_settings.h"
#include "tests/platform/platform_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// A number refused before sending, a reply of the wrong shape and a 404 all end in this one text,
// so the tests tell the cases apart by the requests that reached the server.
const QString loadFailure = QString::fromUtf8("تعذر تحميل إعداد المكتب.");
// A wrong password and a refused write share this text. Only the count of PUTs shows which of the
// two happened.
const QString saveFailure = QString::fromUtf8("تعذر الحفظ. تحقق من كلمة المرور والعنوان وأعد تحميل الإعداد.");
const QString saved = QString::fromUtf8("حُفظ العنوان. يلزم خادم HTTPS مستضاف واختبار الوصول من شبكة أخرى.");
// Typing "123" or " 123 " must lead to this same path, because the spaces around a number are
// dropped before the path is built.
constexpr char route123[] = "/api/v1/office-directory/routes/123";

// Opens the page against the fake server and finds its widgets by object name, so the names are a
// contract with the page. A test registers the server's answers first, then opens the page, loads
// a number, perhaps saves, and reads back both the widgets and the requests the server received.
class OfficeDirectorySettingsTest : public test::PlatformTest {
protected:
    OfficeDirectorySettings &show() { return open<OfficeDirectorySettings>(); }

    // Gives null when the page has no child of this type and name. The password tests rely on
    // that, since the field is absent for one role and present for another.
    template<class W> W *part(OfficeDirectorySettings &page, const char *name)
    {
        return page.findChild<W *>(QString::fromLatin1(name));
    }
    QLineEdit *number(OfficeDirectorySettings &page)
    {
        return part<QLineEdit>(page, "office-directory-number");
    }
    QLineEdit *server(OfficeDirectorySettings &page)
    {
        return part<QLineEdit>(page, "office-directory-server");
    }
    QLineEdit *password(OfficeDirectorySettings &page)
    {
        return part<QLineEdit>(page, "office-directory-password");
    }
    QPushButton *saveButton(OfficeDirectorySettings &page)
    {
        return part<QPushButton>(page, "office-directory-save");
    }
    // An empty result means that no message is shown, even if the hidden label still holds an old
    // text. isVisibleTo asks about the label relative to the page, so the answer does not depend
    // on the page's own window being visible.
    QString message(OfficeDirectorySettings &page)
    {
        QLabel *label = test::labelNamed(&page, "office-directory-message");
        return label->isVisibleTo(&page) ? label->text() : QString();
    }

    // Types the number and loads it, until the load has ended.
    void load(OfficeDirectorySettings &page, const QString &typed)
    {
        number(page)->setText(typed);
        part<QPushButton>(page, "office-directory-load")->click();
        // A number refused without a request must leave the controller idle as well, or this wait
        // would fail. A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    }
    // The wait covers the whole chain of a save: the password check where there is one, the PUT,
    // and the reload after it. Callers count the requests of all these steps directly afterwards.
    void save(OfficeDirectorySettings &page)
    {
        saveButton(page)->click();
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    }

    // The route of 123 at version 3, and at 4 once a PUT has reached it.
    void serveRoute()
    {
        // The handler holds its own copy of the shared pointer. Members of this class are
        // destroyed before the inherited server, so a handler that reached for the member itself
        // could run after the flag was gone.
        server_->route("GET", route123, [written = written_](const test::FakeRequest &) {
            // The flag is read once for each reply, so the address and the version always belong
            // to the same state even if a PUT arrives in between.
            const bool now = *written;
            return jsonReply(
                Json { { "server", now ? "https://new.example.om" : "https://office.example.om" },
                    { "enabled", true }, { "version", now ? 4 : 3 } });
        });
        // Accepts any body without comparing expected_version. The tests check the body that was
        // sent instead.
        server_->route("PUT", route123, [written = written_](const test::FakeRequest &) {
            *written = true;
            return jsonReply(R"({"ok": true})");
        });
    }
    // Set on the server's thread once the route was written.
    std::shared_ptr<std::atomic<bool>> written_ = std::make_shared<std::atomic<bool>>(false);
};

// The typed number is trimmed and then percent-encoded as a single path segment. "a/b" becomes
// a%2Fb, so its slash cannot open a further segment, and the inner space of "7 8" is kept as %20.
// A lone "." or ".." has a special meaning in a URL path and percent-encoding leaves dots alone,
// so these are refused, as is a number that is empty once trimmed.
TEST_F(OfficeDirectorySettingsTest, TheNumberIsReadAsOneSegment)
{
    struct Case {
        const char *typed;
        const char *path; // null: nothing may be sent
    };
    // " . " and "  " show that the refusal looks at the trimmed text: they become "." and the
    // empty string.
    const Case cases[] = {
        { " 123 ", route123 },
        { "a/b", "/api/v1/office-directory/routes/a%2Fb" },
        { "7 8", "/api/v1/office-directory/routes/7%208" },
        { "..", nullptr },
        { " . ", nullptr },
        { "  ", nullptr },
    };
    const Json route { { "server", "https://office.example.om" }, { "enabled", false }, { "version", 3 } };
    server_->route("GET", route123, jsonReply(route));
    server_->route("GET", "/api/v1/office-directory/routes/a%2Fb", jsonReply(route));
    server_->route("GET", "/api/v1/office-directory/routes/7%208", jsonReply(route));
    for (const Case &c : cases) {
        // Counted before the page opens, because the server keeps the requests of earlier rounds.
        // The comparisons below therefore also show that opening the page sends nothing by itself.
        const size_t before = server_->requests().size();
        OfficeDirectorySettings &page = show();
        load(page, QString::fromUtf8(c.typed));
        const auto requests = server_->requests();
        if (!c.path) {
            EXPECT_EQ(requests.size(), before) << c.typed;
            EXPECT_EQ(message(page), loadFailure) << c.typed;
            EXPECT_FALSE(saveButton(page)->isEnabled()) << c.typed;
            continue;
        }
        ASSERT_EQ(requests.size(), before + 1) << c.typed;
        EXPECT_EQ(requests.back().method, "GET");
        EXPECT_EQ(requests.back().path, QByteArray(c.path)) << c.typed;
        // Trimming affects only the path. The box keeps exactly what was typed, so " 123 " still
        // has its spaces after the load.
        EXPECT_EQ(number(page)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(server(page)->text(), u"https://office.example.om"_qs);
        EXPECT_FALSE(part<QCheckBox>(page, "office-directory-enabled")->isChecked());
        EXPECT_TRUE(saveButton(page)->isEnabled()) << c.typed;
        EXPECT_EQ(message(page), QString());
    }
}

// A route is taken whole or not at all. It needs a text server, a boolean enabled and a
// whole-number version, and a value of a neighbouring type, such as "3" or 3.5 for the version, is
// not converted.
TEST_F(OfficeDirectorySettingsTest, ARouteOfAnotherShapeFailsTheLoad)
{
    const char *answers[] = {
        R"({"server": "https://a.om", "enabled": true})",
        R"({"server": "https://a.om", "enabled": true, "version": "3"})",
        R"({"server": "https://a.om", "enabled": true, "version": 3.5})",
        R"({"server": null, "enabled": true, "version": 3})",
        R"({"server": "https://a.om", "enabled": "true", "version": 3})",
        R"([])",
    };
    for (const char *answer : answers) {
        // Each round replaces the answer registered for the same method and path, so the page
        // opened next meets only the current one.
        server_->route("GET", route123, jsonReply(answer));
        OfficeDirectorySettings &page = show();
        load(page, u"123"_qs);
        EXPECT_EQ(message(page), loadFailure) << answer;
        EXPECT_FALSE(saveButton(page)->isEnabled()) << answer;
        // Four of the six answers carry a usable address, and the box must stay empty for them
        // too. Filling it before the whole route had been checked would break this.
        EXPECT_EQ(server(page)->text(), QString()) << answer;
    }
    server_->route("GET", route123, jsonReply(R"({"error": "not_found"})", 404));
    OfficeDirectorySettings &page = show();
    load(page, u"123"_qs);
    EXPECT_EQ(message(page), loadFailure);
}

// Save belongs to the number that was loaded, and an edit ends that until the next load. Going
// from 123 to 1234 and back gives the same text, yet Save stays disabled, so comparing the text
// with the loaded number would not be enough.
TEST_F(OfficeDirectorySettingsTest, EditingTheNumberDisablesSaveEvenWhenChangedBack)
{
    serveRoute();
    OfficeDirectorySettings &page = show();
    load(page, u"123"_qs);
    ASSERT_TRUE(saveButton(page)->isEnabled());
    // Real key presses are used here because QLineEdit emits textEdited for them and not for
    // setText, while textChanged comes with both.
    QTest::keyClick(number(page), Qt::Key_4);
    EXPECT_FALSE(saveButton(page)->isEnabled());
    QTest::keyClick(number(page), Qt::Key_Backspace);
    EXPECT_EQ(number(page)->text(), u"123"_qs);
    EXPECT_FALSE(saveButton(page)->isEnabled());
    // click() does nothing on a disabled button. Letting the widgets settle gives a stray PUT the
    // chance to show up before the count.
    saveButton(page)->click();
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(route123, "PUT").empty());
}

// With the fixture's own sign-in the page has no password field and the save goes straight to the
// PUT. The steps are load, change, PUT and reload, and the message about the save must survive
// that reload.
TEST_F(OfficeDirectorySettingsTest, TheOwnerSavesWithoutAPasswordAndReadsTheSavedText)
{
    serveRoute();
    OfficeDirectorySettings &page = show();
    EXPECT_FALSE(password(page));
    load(page, u" 123 "_qs);
    // The spaces around the address are dropped in the body sent, as the expected JSON shows.
    server(page)->setText(u"  https://new.example.om  "_qs);
    // The served route has enabled set to true, so one click makes it false.
    part<QCheckBox>(page, "office-directory-enabled")->click();
    save(page);
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());
    const auto puts = requestsTo(route123, "PUT");
    ASSERT_EQ(puts.size(), 1u);
    // Both sides are parsed, so the order of keys and the spacing do not matter. The
    // expected_version of 3 is the version the load returned, which lets the server notice a route
    // that changed in the meantime.
    EXPECT_EQ(Json::parse(puts[0].body),
        Json::parse(R"({"server": "https://new.example.om", "enabled": false, "expected_version": 3})"));
    EXPECT_FALSE(puts[0].header("Idempotency-Key"));
    // The reload after the write read the new route and cleared the message, which then told the save.
    EXPECT_EQ(requestsTo(route123, "GET").size(), 2u);
    // The 4 comes from the second GET, since the PUT's reply carries no version. Without the
    // reload the page would still hold 3 and send that with its next save.
    EXPECT_EQ(page.controller().version(), 4);
    EXPECT_EQ(message(page), saved);
    EXPECT_TRUE(saveButton(page)->isEnabled());
}

// This user has platform.manage but another role, so the password goes to the server first and the
// PUT follows only if it is accepted. The cases stop the chain at different points: at the check
// with 401, at the write with 409, or not at all.
TEST_F(OfficeDirectorySettingsTest, AnotherRoleConfirmsTheSaveWithItsPassword)
{
    struct Case {
        const char *name;
        int reauthStatus;
        int putStatus;
        // True when a PUT must reach the server, whether or not it is accepted. The refused write
        // therefore has true here, although nothing was saved.
        bool written;
        const QString *message;
    };
    // In the "wrong password" case the PUT would answer 200, but it must never be sent, so that
    // status plays no part.
    const Case cases[] = {
        { "right password", 200, 200, true, &saved },
        { "wrong password", 401, 200, false, &saveFailure },
        { "refused write", 200, 409, true, &saveFailure },
    };
    for (const Case &c : cases) {
        signIn(test::PlatformTest::officeUser(Json::array({ "platform.manage" }), "OFFICE_OWNER"));
        // The GET keeps answering the first address even after a successful PUT. The box turning
        // from moved.example.om back to office.example.om is thus the sign that a reload took
        // place.
        server_->route("GET", route123,
            jsonReply(R"({"server": "https://office.example.om", "enabled": true, "version": 3})"));
        server_->route("POST", "/api/v1/auth/reauth",
            jsonReply(c.reauthStatus == 200 ? R"({"ok": true})" : R"({"error": "invalid_password"})",
                c.reauthStatus));
        server_->route("PUT", route123,
            jsonReply(
                c.putStatus == 200 ? R"({"ok": true})" : R"({"error": "version_conflict"})", c.putStatus));
        // The server's list of requests grows over the three cases, so each case compares with its
        // own starting counts.
        const size_t putsBefore = requestsTo(route123, "PUT").size();
        const size_t checksBefore = requestsTo("/api/v1/auth/reauth").size();
        OfficeDirectorySettings &page = show();
        ASSERT_TRUE(password(page)) << c.name;
        EXPECT_EQ(password(page)->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(password(page)->inputMethodHints() & Qt::ImhNoPredictiveText);
        load(page, u"123"_qs);
        server(page)->setText(u"https://moved.example.om"_qs);
        // The password is sent with its spaces, unlike the number and the address, because a space
        // can be part of it.
        password(page)->setText(u" secret "_qs);
        save(page);
        const auto checks = requestsTo("/api/v1/auth/reauth");
        ASSERT_EQ(checks.size(), checksBefore + 1) << c.name;
        EXPECT_EQ(Json::parse(checks.back().body), Json::parse(R"({"password": " secret "})")) << c.name;
        EXPECT_FALSE(checks.back().header("Idempotency-Key")) << c.name;
        EXPECT_EQ(requestsTo(route123, "PUT").size(), putsBefore + (c.written ? 1 : 0)) << c.name;
        // The field is emptied after a failure as well as after a success, so the password does
        // not stay on the page and a second try needs it typed again.
        EXPECT_EQ(password(page)->text(), QString()) << c.name;
        EXPECT_EQ(message(page), *c.message) << c.name;
        // A save reloads the route; after a failure what the owner typed stays on the page.
        EXPECT_EQ(server(page)->text(),
            c.message == &saved ? u"https://office.example.om"_qs : u"https://moved.example.om"_qs)
            << c.name;
        EXPECT_FALSE(page.controller().busy());
    }
}

// The page keeps its Arabic title, its button texts and its right-to-left layout when the language
// is English. The number and address boxes run left to right inside it, since their content is
// read that way.
TEST_F(OfficeDirectorySettingsTest, ThePageReadsRightToLeftInBothFaces)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        OfficeDirectorySettings &page = show();
        EXPECT_EQ(page.windowTitle(), QString::fromUtf8("اتصال المكاتب من أي شبكة"));
        EXPECT_TRUE(test::laidOutRightToLeft(&page)) << language;
        EXPECT_EQ(number(page)->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(server(page)->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(part<QPushButton>(page, "office-directory-load")->text(),
            QString::fromUtf8("تحميل إعداد المكتب"));
        EXPECT_EQ(saveButton(page)->text(), QString::fromUtf8("حفظ"));
        EXPECT_FALSE(saveButton(page)->isEnabled());
        // Nothing is read until a number is loaded.
        test::settleWidgets();
        // Only the directory's own paths are ruled out, so other requests of the session would not
        // fail this.
        for (const auto &request : server_->requests()) {
            EXPECT_FALSE(request.path.startsWith("/api/v1/office-directory/")) << request.path.constData();
        }
    }
}

// The reply arrives when the page that asked for it is already closed. It must be dropped without
// touching the page or starting another read.
TEST_F(OfficeDirectorySettingsTest, ALoadThatEndsAfterThePageWentChangesNothing)
{
    test::FakeReply held = jsonReply(R"({"server": "https://a.om", "enabled": true, "version": 3})");
    held.holdUntilReleased = true;
    server_->route("GET", route123, std::move(held));
    OfficeDirectorySettings &page = show();
    // load() cannot be used here: it waits for the load to end, and the held reply would keep it
    // waiting.
    number(page)->setText(u"123"_qs);
    part<QPushButton>(page, "office-directory-load")->click();
    // The request has to be at the server before the page closes. Closing earlier could end the
    // load before it was sent, and the late reply would not be tested.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(route123, "GET").empty(); }));
    closePage();
    server_->release(route123);
    test::settleWidgets();
    EXPECT_EQ(requestsTo(route123, "GET").size(), 1u);
}

} // namespace
} // namespace rarade
