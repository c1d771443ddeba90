// The development assistant's chat against the platform server: what each question sends, the
// conversation's limit, a failed answer given back to the input, the settings write and its
// password, and the key kept out of every log line.
#include "app/modules/owner_password.h"
#include "app/platform/platform_bars.h"
#include "app/platform/platform_chat_page.h"
#include "app/ui/forms/admin_form.h"
#include "app/ui/palette.h"
#include "tests/modules/act_form_driving.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/log_lines.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;
using test::userPrincipal;

constexpr char chatPath[] = "/api/v1/platform/control/ai/chat";
constexpr char settingsPath[] = "/api/v1/platform/control/ai/settings";
// Tests expect this back character by character. Drawn as rich text it would turn into a bold
// letter and an image.
constexpr char markup[] = "<b>x</b><img src=qrc:/assets/brand/zirore_vavoz_logo.png>";
// The same text is expected for each kind of failed answer, whether it is a refusal or a 200 with
// the wrong shape.
constexpr char errorText[] = "Could not get a response; check API key, model access and API credit";

// Builds an answer of the shape that counts: a text, and a usage object with both token numbers.
// The defaults give the usage label "1200 / 300 tokens".
Json answer(const std::string &text, int in = 1200, int out = 300)
{
    Json reply = Json::object();
    reply["text"] = text;
    // The nested braces hold pairs that each begin with a string, which the JSON library reads as
    // an object and not as an array of arrays.
    reply["usage"] = Json { { "input_tokens", in }, { "output_tokens", out } };
    return reply;
}

class PlatformChat : public test::PlatformTest {
protected:
    // These are the answers for the ordinary course. A test that needs another one sets the same
    // method and path again, and later requests get the new answer.
    void SetUp() override
    {
        PlatformTest::SetUp();
        server_->route("POST", chatPath, test::jsonReply(answer("Sure.")));
        server_->route("GET", settingsPath, test::jsonReply(R"({"model": "gpt-dev", "version": 9})"));
        server_->route("PUT", settingsPath, test::jsonReply(R"({"ok": true})"));
    }

    // Types the text and presses Send; waits until the question has its end.
    static void ask(PlatformChatPage &page, const QString &text)
    {
        page.input()->setPlainText(text);
        QTest::mouseClick(page.sendButton(), Qt::LeftButton);
        // A question that is refused before sending leaves nothing running, so the wait ends at
        // once. A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(processUntil([&] { return !page.controller().sending(); }));
        test::settleWidgets();
    }
    // Gives the parsed bodies sent to one path with one method, in the order of the recorded
    // requests. Read and write of the settings share a path, so the method is needed.
    std::vector<Json> sent(const char *path, const char *method) const
    {
        std::vector<Json> bodies;
        for (const test::FakeRequest &request : requestsTo(path, method)) {
            bodies.push_back(Json::parse(request.body.toStdString()));
        }
        return bodies;
    }
    static QString shownError(const QWidget &page)
    {
        // A label that is missing or hidden counts as no error, so a leftover text in a hidden
        // label does not fail a test.
        const QLabel *label = test::labelNamed(&page, "chat-error");
        return label && label->isVisibleTo(&page) ? label->text() : QString();
    }
    static QStringList cardTexts(const QWidget &page, const char *name)
    {
        QStringList texts;
        // Questions and replies are the same kind of box and differ by object name. Tests compare
        // the result with the order of asking, so it also checks the order of the cards.
        for (const TintedBox *box : page.findChildren<TintedBox *>(QLatin1String(name))) {
            texts << box->text();
        }
        return texts;
    }
    // The settings flow run to its end: the form filled and continued (or cancelled), and for a
    // session not the owner's the password dialog cancelled or given a password.
    void runSettings(PlatformChatPage &page, const QString &model, const QString &key, bool proceed = true,
        std::optional<bool> cancelPassword = std::nullopt)
    {
        QTest::mouseClick(page.settingsButton(), Qt::LeftButton);
        AdminFormDialog *form = test::shownWindow<AdminFormDialog>();
        ASSERT_NE(form, nullptr);
        // The fields are looked up by the names that the values also have in the request. Setting
        // the text replaces what the form was filled with.
        qobject_cast<QLineEdit *>(form->editor(u"model"_qs))->setText(model);
        qobject_cast<QLineEdit *>(form->editor(u"api_key"_qs))->setText(key);
        form->findChild<QPushButton *>(QLatin1String(proceed ? "continue" : "cancel"))->click();
        // The option has three states: left out means that no password dialog is expected, true
        // cancels the dialog, and false confirms it with a password.
        if (cancelPassword) {
            OwnerPasswordDialog *dialog = nullptr;
            ASSERT_TRUE(
                processUntil([&] { return (dialog = page.findChild<OwnerPasswordDialog *>()) != nullptr; }));
            if (*cancelPassword) {
                dialog->reject();
            } else {
                // The server's route decides whether a password is accepted, so the text typed
                // here is of no importance.
                dialog->field()->setText(QStringLiteral("wrong"));
                dialog->findChild<QPushButton *>(QStringLiteral("confirm"))->click();
            }
        }
        test::settleWidgets();
        ASSERT_TRUE(processUntil([] {
            // The flow counts as ended when neither kind of dialog is visible any more. Closed
            // dialogs may still exist for a while, which is why visibility is tested and not
            // existence.
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible()
                    && (qobject_cast<AdminFormDialog *>(widget)
                        || qobject_cast<OwnerPasswordDialog *>(widget))) {
                    return false;
                }
            }
            return true;
        }));
        test::settleWidgets();
    }
};

TEST_F(PlatformChat, EachQuestionSendsTheWholeConversationTrimmedAndTheLastUsageShows)
{
    PlatformChatPage &page = open<PlatformChatPage>();
    // Spaces and a line break together still make an empty question once trimmed. It is dropped
    // silently, without an error text.
    ask(page, QStringLiteral("   \n  "));
    EXPECT_TRUE(requestsTo(chatPath).empty()) << "a question of spaces sends nothing";
    EXPECT_EQ(shownError(page), QString());

    // The first answer has other token numbers than the later ones, so the label at the end shows
    // whose usage it holds.
    server_->route("POST", chatPath, test::jsonReply(answer("First reply", 10, 2)));
    ask(page, QStringLiteral("  Add a report  "));
    EXPECT_EQ(page.input()->toPlainText(), QString()) << "the input empties once sent";
    // This answer stays in place for the third question too, so three questions need only two
    // routes.
    server_->route("POST", chatPath, test::jsonReply(answer("Second reply", 1200, 300)));
    ask(page, QStringLiteral("Second"));
    ask(page, QStringLiteral("Third"));
    const std::vector<Json> bodies = sent(chatPath, "POST");
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[0], Json::parse(R"({"messages": [{"role": "user", "content": "Add a report"}]})"));
    // The third request carries both earlier questions with their replies and then the new
    // question: 2 × 2 + 1 = 5 messages, with the roles taking turns.
    EXPECT_EQ(bodies[2]["messages"],
        Json::parse(
            R"([{"role": "user", "content": "Add a report"}, {"role": "assistant", "content": "First reply"},
          {"role": "user", "content": "Second"}, {"role": "assistant", "content": "Second reply"},
          {"role": "user", "content": "Third"}])"));
    EXPECT_FALSE(requestsTo(chatPath).front().header("Idempotency-Key").has_value());
    // The numbers are those of the last answer. A running total over the three answers would read
    // 2410 / 602.
    EXPECT_EQ(test::labelNamed(&page, "chat-usage")->text(), u"1200 / 300 tokens");
    EXPECT_EQ(
        cardTexts(page, "chat-question"), (QStringList { u"Add a report"_qs, u"Second"_qs, u"Third"_qs }));
    EXPECT_EQ(cardTexts(page, "chat-reply").size(), 3);
}

TEST_F(PlatformChat, AnEighthQuestionWaitsForANewConversationThatKeepsTheInput)
{
    PlatformChatPage &page = open<PlatformChatPage>();
    for (int i = 1; i <= 7; ++i) {
        ask(page, QStringLiteral("Question %1").arg(i));
    }
    // Each answered question adds two entries, itself and its reply, so seven of them make 14.
    ASSERT_EQ(page.controller().conversationSize(), 14u);
    ask(page, QStringLiteral("Question 8"));
    // The eighth question is stopped on the page: the count of requests stays at seven and the
    // text stays in the input.
    EXPECT_EQ(requestsTo(chatPath).size(), 7u);
    EXPECT_EQ(shownError(page), u"Start a new conversation to continue");
    EXPECT_EQ(page.input()->toPlainText(), u"Question 8");

    QTest::mouseClick(page.newButton(), Qt::LeftButton);
    test::settleWidgets();
    EXPECT_EQ(shownError(page), QString());
    EXPECT_FALSE(test::labelNamed(&page, "chat-usage")->isVisibleTo(&page));
    EXPECT_TRUE(cardTexts(page, "chat-question").isEmpty());
    EXPECT_EQ(page.input()->toPlainText(), u"Question 8") << "a new conversation keeps the input";
    // Send is pressed directly here, because ask() would first write the input anew and hide
    // whether the text had been kept.
    QTest::mouseClick(page.sendButton(), Qt::LeftButton);
    // The request is awaited before the end of sending. Right after the click nothing may be
    // running yet, and the second wait alone could then end too early.
    ASSERT_TRUE(processUntil([&] { return requestsTo(chatPath).size() == 8; }));
    ASSERT_TRUE(processUntil([&] { return !page.controller().sending(); }));
    // Only the new question is sent, so the seven earlier exchanges are really gone from the
    // conversation and not just from view.
    EXPECT_EQ(sent(chatPath, "POST").back()["messages"].size(), 1u);
}

TEST_F(PlatformChat, AnAnswerThatDoesNotCountGivesTheQuestionBackAndLeavesTheConversation)
{
    // Three of the answers come with status 200 but lack a usable text or usage; the last is a
    // plain refusal. All four must be treated alike.
    const struct {
        const char *what;
        Json reply;
        int status;
    } cases[] = {
        { "no usage", Json::parse(R"({"text": "Hi"})"), 200 },
        { "usage not an object", Json::parse(R"({"text": "Hi", "usage": 12})"), 200 },
        { "text not a text", Json::parse(R"({"text": 5, "usage": {"input_tokens": 1, "output_tokens": 1}})"),
            200 },
        { "a refusal", Json::parse(R"({"error": "no_credit"})"), 402 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        // Each case starts on a new page with one good exchange, so there is a conversation and a
        // usage that the failed answer could damage.
        server_->route("POST", chatPath, test::jsonReply(answer("Earlier", 5, 6)));
        PlatformChatPage &page = open<PlatformChatPage>();
        ask(page, QStringLiteral("Earlier question"));
        server_->route("POST", chatPath, test::jsonReply(c.reply, c.status));
        ask(page, QStringLiteral("  Next question "));
        // The failed question must leave no trace. Were it kept, the count would be 3 and the next
        // request would carry two questions in a row.
        EXPECT_EQ(page.controller().conversationSize(), 2u);
        EXPECT_EQ(cardTexts(page, "chat-question"), QStringList { u"Earlier question"_qs });
        // The question comes back as it was sent, without its outer spaces, so pressing Send again
        // would ask the same thing.
        EXPECT_EQ(page.input()->toPlainText(), u"Next question");
        EXPECT_EQ(shownError(page), QLatin1String(errorText));
        EXPECT_EQ(test::labelNamed(&page, "chat-usage")->text(), u"5 / 6 tokens")
            << "the last answer's usage";
    }
}

TEST_F(PlatformChat, WhileAQuestionIsOutTheControlsWaitAndTheInputHoldsItsLimit)
{
    test::FakeReply held = test::jsonReply(answer("Later"));
    // While the answer is held the page stays in its sending state, so the controls can be
    // examined without a race.
    held.holdUntilReleased = true;
    server_->route("POST", chatPath, held);
    PlatformChatPage &page = open<PlatformChatPage>();
    // Five characters more than the limit are set from code, not typed. The input must cut them
    // off and keep the first 12,000.
    page.input()->setPlainText(QString(12'005, QLatin1Char('a')));
    EXPECT_EQ(page.input()->toPlainText().size(), 12'000);
    QTest::mouseClick(page.sendButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return requestsTo(chatPath).size() == 1; }));
    for (QWidget *control : std::initializer_list<QWidget *> {
             page.sendButton(), page.input(), page.settingsButton(), page.newButton() }) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    // The sign that a question is out must be visible exactly while the controls are locked.
    EXPECT_TRUE(page.findChild<QWidget *>(u"chat-sending"_qs)->isVisibleTo(&page));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !page.controller().sending(); }));
    // The same four controls are checked again, so that none of them stays locked after the
    // answer.
    for (QWidget *control : std::initializer_list<QWidget *> {
             page.sendButton(), page.input(), page.settingsButton(), page.newButton() }) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
}

TEST_F(PlatformChat, LeavingThePageMidQuestionOrMidFormEndsItsFlows)
{
    test::FakeReply held = test::jsonReply(answer("Late"));
    held.holdUntilReleased = true;
    server_->route("POST", chatPath, held);
    PlatformChatPage &asking = open<PlatformChatPage>();
    asking.input()->setPlainText(QStringLiteral("Question"));
    QTest::mouseClick(asking.sendButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return requestsTo(chatPath).size() == 1; }));
    // The page goes while its question is still unanswered. The references to it are not used
    // after this point.
    closePage();
    // The answer now arrives for a page that is gone. Nothing is compared here: the test passes
    // this step if the late answer is handled without a crash.
    server_->releaseAll();
    test::settleWidgets();

    // The second half leaves the page at another waiting point, with the settings form open
    // instead of a question out.
    PlatformChatPage &configuring = open<PlatformChatPage>();
    QTest::mouseClick(configuring.settingsButton(), Qt::LeftButton);
    ASSERT_NE(test::shownWindow<AdminFormDialog>(), nullptr);
    closePage();
    test::settleWidgets();
    // The form is a window of its own, so it has to be looked for among all top-level windows and
    // not inside the closed page.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(widget->isVisible() && qobject_cast<AdminFormDialog *>(widget))
            << "the form goes with its page";
    }
    EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty());
}

TEST_F(PlatformChat, TheSettingsSendTheReadVersionAndABlankKeyAsNull)
{
    PlatformChatPage &page = open<PlatformChatPage>();
    // One exchange is made first so that the end of the test can show that changing the settings
    // does not clear the conversation.
    ask(page, QStringLiteral("Keep me"));
    // The form is opened by hand and not through runSettings(), because its fields are examined
    // before anything is typed.
    QTest::mouseClick(page.settingsButton(), Qt::LeftButton);
    AdminFormDialog *form = test::shownWindow<AdminFormDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Development chat settings");
    auto *model = qobject_cast<QLineEdit *>(form->editor(u"model"_qs));
    auto *key = qobject_cast<QLineEdit *>(form->editor(u"api_key"_qs));
    ASSERT_TRUE(model && key);
    EXPECT_EQ(model->text(), u"gpt-dev");
    EXPECT_EQ(model->echoMode(), QLineEdit::Normal);
    // The server's answer holds only a model and a version, so the key field starts empty and
    // typed characters are masked.
    EXPECT_EQ(key->text(), QString());
    EXPECT_EQ(key->echoMode(), QLineEdit::Password);
    form->reject();
    ASSERT_TRUE(processUntil([&] { return !form->isVisible(); }));
    test::settleWidgets();
    EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty()) << "a cancelled form writes nothing";

    // The model is trimmed before it is sent. A key of nothing but spaces goes out as null and not
    // as an empty text.
    runSettings(page, QStringLiteral(" gpt-next "), QStringLiteral("   "));
    ASSERT_EQ(sent(settingsPath, "PUT").size(), 1u);
    // The version 9 comes from the read of the settings. The token limit of 1024 is sent as well,
    // although the test fills in only the model and the key.
    EXPECT_EQ(sent(settingsPath, "PUT").front(),
        Json::parse(
            R"({"expected_version": 9, "model": "gpt-next", "api_key": null, "max_output_tokens": 1024})"));
    EXPECT_FALSE(requestsTo(settingsPath, "PUT").front().header("Idempotency-Key").has_value());
    EXPECT_EQ(shownError(page), QString());

    // From here the write is refused, as if someone else had changed the settings since they were
    // read.
    server_->route("PUT", settingsPath, test::jsonReply(R"({"error": "version_conflict"})", 409));
    runSettings(page, QStringLiteral("gpt-next"), QStringLiteral("sk-new"));
    // The body is recorded although the server refused it, so this shows that a typed key is sent
    // as it stands.
    EXPECT_EQ(sent(settingsPath, "PUT").back()["api_key"], "sk-new");
    EXPECT_EQ(shownError(page), u"Could not save API settings; check password and connection");
    EXPECT_EQ(cardTexts(page, "chat-question"), QStringList { u"Keep me"_qs }) << "the conversation stays";
    EXPECT_EQ(page.controller().conversationSize(), 2u);
}

TEST_F(PlatformChat, AnotherRolesPasswordDecidesAndACancelledOneSaysNothing)
{
    // Both cases end without a write. They differ in what the user is told: nothing after
    // cancelling, an error after a refused password.
    const struct {
        const char *what;
        bool cancel;
        QString error;
    } cases[] = {
        { "cancelled", true, QString() },
        { "refused", false, u"Could not save API settings; check password and connection"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        // This role may open the page, but unlike the owner it has to confirm its password before
        // the settings are written.
        signIn(userPrincipal(7, "LAWYER", Json::array({ "platform.manage" })));
        // No recent password check is reported, so the dialog must appear.
        server_->route("GET", "/api/v1/auth/reauth-status", test::jsonReply(R"({"recent": false})"));
        server_->route("POST", "/api/v1/auth/reauth", test::jsonReply(R"({"error": "bad_password"})", 403));
        PlatformChatPage &page = open<PlatformChatPage>();
        runSettings(page, QStringLiteral("gpt-dev"), QStringLiteral("sk-typed"), true, c.cancel);
        // The password comes before the write, so neither case may reach the settings route with a
        // PUT.
        EXPECT_TRUE(requestsTo(settingsPath, "PUT").empty());
        EXPECT_EQ(shownError(page), c.error);
    }
}

TEST_F(PlatformChat, TheKeyReachesNoLogLineAndNoWidget)
{
    // A long and unusual value, so that finding it in a line or label cannot be a coincidence.
    const QString key = QStringLiteral("sk-live-0123456789abcdef");
    // The collector is created before the page so that it covers the whole flow, from opening to
    // the finished write.
    test::LogLines log;
    PlatformChatPage &page = open<PlatformChatPage>();
    runSettings(page, QStringLiteral("gpt-dev"), key);
    // The key must really have passed through the flow. If the form had sent nothing, its absence
    // from the log would mean nothing.
    ASSERT_EQ(sent(settingsPath, "PUT").size(), 1u);
    EXPECT_EQ(sent(settingsPath, "PUT").front()["api_key"], key.toStdString()) << "the key is sent";
    for (const QString &line : log.lines()) {
        EXPECT_FALSE(line.contains(key)) << line.toStdString();
    }
    // Each label on the page is searched, error and usage texts included, and the input is
    // searched separately below.
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        EXPECT_FALSE(label->text().contains(key));
    }
    EXPECT_FALSE(page.input()->toPlainText().contains(key));
}

TEST_F(PlatformChat, RepliesShowTheirCharactersInTheirOwnDirectionAndQuestionsStandAtTheEnd)
{
    language_ = "ar";
    // The reply mixes HTML tags with Markdown stars. Both must appear as typed, with neither of
    // them formatted.
    server_->route("POST", chatPath, test::jsonReply(answer(std::string(markup) + " works in **bold**")));
    PlatformChatPage &page = open<PlatformChatPage>();
    // The window is made wider than the 850 pixels allowed for a reply, so the width check below
    // can catch a card that fills the whole row.
    page.window()->resize(1200, 800);
    ask(page, QStringLiteral("أضف تقريرًا"));
    const TintedBox *reply = page.findChild<TintedBox *>(u"chat-reply"_qs);
    const TintedBox *question = page.findChild<TintedBox *>(u"chat-question"_qs);
    ASSERT_TRUE(reply && question);
    const QLabel *text = reply->findChild<QLabel *>();
    EXPECT_EQ(text->text(), QString::fromUtf8(markup) + u" works in **bold**"_qs);
    // The label returns the same string in each format, so only this check shows that the tags are
    // not drawn as rich text.
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(text->openExternalLinks());
    // The direction follows the text of each card and not the language of the page: the English
    // reply and the Arabic question differ on the same Arabic page.
    EXPECT_EQ(text->layoutDirection(), Qt::LeftToRight) << "an English reply reads left to right";
    EXPECT_EQ(question->findChild<QLabel *>()->layoutDirection(), Qt::RightToLeft);
    EXPECT_LE(reply->width(), 850);
    EXPECT_EQ(question->tint(), withAlpha(Theme::of(&page).platform.red, 24)) << "a light rose";
    EXPECT_NE(question->tint(), reply->tint());
    // Right to left: the reply starts at the right, the question stands at the left.
    const QPoint replyAt = reply->mapTo(&page, QPoint(0, 0));
    const QPoint questionAt = question->mapTo(&page, QPoint(0, 0));
    // Right edges are compared first and left edges next. Both are needed, since a reply that was
    // merely wider could pass one of them while standing on the wrong side.
    EXPECT_GT(replyAt.x() + reply->width(), questionAt.x() + question->width());
    EXPECT_LT(questionAt.x(), replyAt.x());
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(page.sendButton()->text(), u"إرسال");
    EXPECT_EQ(page.input()->placeholderText(), u"اكتب طلب التطوير هنا");
}

class PlatformChatScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the lines
        // below would go on working with a fixture that was not set up.
        if (IsSkipped()) {
            return;
        }
        signIn(userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        // The reply has several lines, a path, a list and Markdown signs, so the picture shows how
        // a typical technical answer looks as plain text.
        server_->route("POST", chatPath,
            test::jsonReply(
                answer("Add a `monthly_report` endpoint under /reports and a page that lists it.\n"
                       "1. Route\n2. Model\n3. **Tests**")));
        server_->route("GET", settingsPath, test::jsonReply(R"({"model": "gpt-dev", "version": 9})"));
    }
};

TEST_F(PlatformChatScreenshots, ConversationAndSettings)
{
    // Each language gets a page of its own, since the language is set before the page opens. The
    // previous page is closed at the end of each round.
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        PlatformChatPage &page = open<PlatformChatPage>();
        page.window()->resize(1280, 800);
        // The question is Arabic in both rounds, so the English picture also shows a card that
        // reads against the direction of its page.
        page.input()->setPlainText(QStringLiteral("أضف تقريرًا شهريًا للمكاتب"));
        QTest::mouseClick(page.sendButton(), Qt::LeftButton);
        // A question and its reply make 2. A failed answer would leave the conversation empty, so
        // this wait also guards against a picture of an error.
        ASSERT_TRUE(processUntil([&] { return page.controller().conversationSize() == 2; }));
        // This text is not sent. It is there so that the picture shows the input with something in
        // it.
        page.input()->setPlainText(QStringLiteral("And the tests?"));
        save(*page.window(), QStringLiteral("platform-chat-%1").arg(QLatin1String(language)));
        QTest::mouseClick(page.settingsButton(), Qt::LeftButton);
        AdminFormDialog *form = test::shownWindow<AdminFormDialog>();
        ASSERT_NE(form, nullptr);
        save(*form, QStringLiteral("platform-chat-settings-%1").arg(QLatin1String(language)));
        // The form is closed before its page, so no settings flow is left open when the next round
        // begins.
        form->reject();
        closePage();
    }
}

} // namespace
} // namespace rarade
