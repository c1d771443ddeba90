// The page that reads one legal unit: what it asks the server, what it draws of the answer, the
// reader it opens, and the account it belongs to.
#include "app/library/oracle_pdf_viewer.h"
#include "app/library/zeziv_unit_page.h"
#include "app/ui/kit/office_icons.h"
#include "tests/library/library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <functional>

namespace rarade::library {
namespace {

using test::jsonReply;
using test::processUntil;

// The id is added to this prefix as it stands, so callers give unitPath() the encoded form,
// "src%201.p8", while the controller's currentId() gives back the plain "src 1.p8".
constexpr char unitPrefix[] = "/api/v1/zeziv/collected-library/";
// Parentheses are needed here: they make 64 times the letter a, where braces would make a string
// of two characters. Length and lower case both matter, as the table of the PDF test shows.
const std::string digest(64, 'a');

QByteArray unitPath(const char *id)
{
    return QByteArray(unitPrefix) + id + "/unit";
}

// A unit answer of the source "src 1" shown page by page at page 5.
Json pageAnswer()
{
    Json item = Json::object();
    // The space in the id and in source_entry_id makes the tests notice a path built without
    // encoding.
    item["id"] = "src 1.p5";
    item["title"] = "الوسيط في شرح قانون العمل";
    item["reference_title"] = "الوسيط في شرح قانون العمل العُماني";
    item["publishing_authority"] = "مراجع قانونية";
    item["start_page"] = 5;
    item["source_entry_id"] = "src 1";
    item["file_sha256"] = digest;
    Json answer = Json::object();
    answer["item"] = std::move(item);
    answer["page_number"] = 5;
    answer["text"] = "المادة الأولى: يعمل بأحكام هذا القانون.";
    answer["display"] = "source_text_pages";
    answer["previous_page"] = 4;
    // The next page is 8 and not 6, so a step that counted on from page 5 instead of reading the
    // answer would ask a path the tests do not expect.
    answer["next_page"] = 8;
    return answer;
}

// The server, session, navigator and language come from the base class. The helpers here work on
// page_, so a page must have been opened before one of them is called.
class ZezivUnitPageTest : public test::PageTest {
protected:
    // Opens the page over the entry and waits until its first load has ended, well or badly. A
    // test whose answer is held back must open the page itself, since this wait would not end in
    // time.
    ZezivUnitPage &show(Json entry)
    {
        page_ = &open<ZezivUnitPage>(std::move(entry));
        settle();
        return *page_;
    }
    // Waits for the status to leave loading. After a click it waits for the new answer only
    // because the click has already set the status to loading. A timeout is recorded as a failure
    // and the test goes on.
    void settle()
    {
        EXPECT_TRUE(processUntil(
            [this] { return page_->controller().state().status != PageController::Status::loading; }));
    }
    // Takes the encoded id. Serving the same id again replaces the earlier answer, which the retry
    // test relies on to turn a 503 into a 200.
    void serve(const char *id, const Json &answer, int status = 200)
    {
        server_->route("GET", unitPath(id), jsonReply(answer, status));
    }
    // The page of entry "u1" over pageAnswer() as changed.
    ZezivUnitPage &showChanged(
        const std::function<void(Json &)> &change, Json entry = Json { { "id", "u1" } })
    {
        // The change works on the whole answer, not on its item. A test about the item reaches in
        // through answer["item"].
        Json answer = pageAnswer();
        change(answer);
        serve("u1", answer);
        return show(std::move(entry));
    }
    void signOut()
    {
        // Just ApiFailure is swallowed. Another exception still ends the test as a failure.
        try {
            test::runToEnd(session_->logout());
        } catch (const ApiFailure &) {
            // Refused by the server or not, the session is signed out here.
        }
    }
    // Finds a widget by its object name at any depth of the page. The result is null when no
    // widget has that name or the one that has it is of another type.
    template<class Widget = QWidget> Widget *child(const char *name) const
    {
        return page_->findChild<Widget *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    // Reads through the pointer unchecked, so the name must belong to a QLabel of the open page.
    // The text of a hidden label can be read too.
    QString labelText(const char *name) const { return child<QLabel>(name)->text(); }
    // Shown on the page as it stands, whatever the window.
    bool visible(const char *name) const
    {
        // A name that no widget carries counts as not visible, the same as a widget that is there
        // but hidden.
        QWidget *widget = child(name);
        return widget && widget->isVisibleTo(page_);
    }
    // Tells whether the named widget lies within the current page of the stack. The stack shows
    // one page at a time, so text, failure and progress exclude each other when they sit in
    // different pages.
    bool showing(const char *body) const
    {
        auto *stack = page_->findChild<QStackedWidget *>();
        return stack->currentWidget()->isAncestorOf(child(body));
    }
    QTextEdit *text() const { return child<QTextEdit>("zeziv-unit-text"); }
    // The reader the PDF button pushed last.
    OraclePdfViewer *reader() const
    {
        // Null when nothing was pushed, and also when the last pushed page is not a PDF reader.
        // The pointer is borrowed from the navigator and ends with its entry in pushedPages.
        if (navigator_.pushedPages.empty()) {
            return nullptr;
        }
        return qobject_cast<OraclePdfViewer *>(navigator_.pushedPages.back().get());
    }

    // Set anew for each page opened. After closePage() it must not be used until the next page is
    // open.
    ZezivUnitPage *page_ = nullptr;
};

TEST_F(ZezivUnitPageTest, TheFirstRequestCarriesTheAnchorPageOnlyFromPageTwo)
{
    // Each case pairs the plain id of the entry with the encoded path expected on the wire. Page 1
    // sends no query, 37 sends page=37, and a slash inside an id becomes %2F so that the id stays
    // one segment of the path.
    const struct {
        const char *what;
        Json entry;
        const char *path;
        std::vector<std::pair<QString, QString>> query;
    } cases[] = {
        { "no page at all", Json { { "id", "k1" } }, "k1", {} },
        { "an anchor of page 1", Json { { "id", "k1" }, { "page_number", 1 } }, "k1", {} },
        { "an anchor of page 37", Json { { "id", "k1" }, { "page_number", 37 } }, "k1",
            { { u"page"_qs, u"37"_qs } } },
        // The entry's own id is asked, its page suffix and all.
        { "a page suffix of 37", Json { { "id", "k12~p37" } }, "k12~p37", { { u"page"_qs, u"37"_qs } } },
        { "an id that is one encoded segment", Json { { "id", "a/b c" } }, "a%2Fb%20c", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server_->route("GET", unitPath(c.path), jsonReply(pageAnswer()));
        // Several cases ask the same path k1, so the requests of earlier cases are counted first
        // and exactly one more is expected.
        const size_t before = requestsTo(unitPath(c.path), "GET").size();
        show(c.entry);
        const auto sent = requestsTo(unitPath(c.path), "GET");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(test::queryItems(sent.back()), c.query);
        // A request alone would not show that the answer was accepted, so the unit it gave must be
        // there as well.
        EXPECT_TRUE(page_->controller().unit().has_value());
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, AnIdTheRoadRefusesFailsBeforeAnythingIsSent)
{
    // Counts requests to every path, because an id of ".." could be resolved as a step up the path
    // and reach an address other than the unit's. Signing in may already have sent some, hence the
    // count before.
    const size_t before = server_->requests().size();
    show(Json { { "id", ".." }, { "title", "مرجع" } });
    EXPECT_EQ(page_->controller().state().status, PageController::Status::failed);
    EXPECT_EQ(server_->requests().size(), before);
    EXPECT_TRUE(showing("zeziv-unit-failure"));
}

TEST_F(ZezivUnitPageTest, ThePageStepsAskTheNeighboursOfTheSourceWithoutAQuery)
{
    // The entry is asked as k12~p37, but its answer names "src 1" as the source. The steps must
    // build their ids from that source, so the next page 8 becomes "src 1.p8" and not an id of
    // k12.
    serve("k12~p37", pageAnswer());
    Json next = pageAnswer();
    next["page_number"] = 8;
    next["previous_page"] = 5;
    serve("src%201.p8", next);
    Json previous = pageAnswer();
    previous["page_number"] = 4;
    serve("src%201.p4", previous);
    show(Json { { "id", "k12~p37" } });
    button("zeziv-next-page")->click();
    settle();
    const auto afterNext = requestsTo(unitPath("src%201.p8"), "GET");
    ASSERT_EQ(afterNext.size(), 1u);
    // The anchor's page=37 belongs to the unit first opened. Sent along here, it would contradict
    // the page already named in the id.
    EXPECT_TRUE(afterNext.front().query.isEmpty());
    EXPECT_EQ(page_->controller().currentId(), u"src 1.p8"_qs);
    EXPECT_EQ(labelText("zeziv-page-line"), u"نص الصفحة 8 من المرجع · لا يُعد وحده حكماً كاملاً."_qs);
    // The previous page of page 8 is 5, the unit first shown.
    button("zeziv-previous-page")->click();
    settle();
    // The way back is asked as page 5 of the source, although the same unit was first reached as
    // k12~p37. What counts is the request, so no answer is set up here for that path.
    const auto back = requestsTo(unitPath("src%201.p5"), "GET");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back.front().query.isEmpty());
}

TEST_F(ZezivUnitPageTest, RetryAfterAFailureAsksTheCurrentUnitAgainWithTheAnchorsQuery)
{
    serve("k12~p37", pageAnswer());
    // The first unit loads and its neighbour fails, so that the failing unit differs from the
    // entry's own and the test can tell which of the two a retry asks.
    serve("src%201.p8", Json { { "detail", "busy" } }, 503);
    show(Json { { "id", "k12~p37" }, { "title", "نتيجة البحث" } });
    button("zeziv-next-page")->click();
    settle();
    ASSERT_EQ(page_->controller().state().status, PageController::Status::failed);
    EXPECT_TRUE(showing("zeziv-unit-failure"));
    EXPECT_EQ(labelText("zeziv-unit-failure"), u"تعذر تحميل النص. تبقى نتيجة البحث محفوظة للرجوع إليها."_qs);
    // Loading and failed, the header names the search result.
    EXPECT_EQ(labelText("zeziv-unit-title"), u"نتيجة البحث"_qs);
    QPushButton *retry = button("zeziv-unit-retry");
    EXPECT_EQ(retry->text(), u"إعادة المحاولة"_qs);
    // The route is changed before the click, so the retry is the first request to meet the good
    // answer.
    serve("src%201.p8", pageAnswer());
    retry->click();
    settle();
    const auto sent = requestsTo(unitPath("src%201.p8"), "GET");
    // One request from the step that failed and one from the retry, in the order they were sent.
    // The step went without a query, while the retry carries page=37 from the entry's suffix.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent.front().query.isEmpty());
    EXPECT_EQ(test::queryItems(sent.back()),
        (std::vector<std::pair<QString, QString>> { { u"page"_qs, u"37"_qs } }));
    // The answer served calls itself page 5, yet the current id stays at page 8: it follows what
    // was asked, not what the answer says.
    EXPECT_EQ(page_->controller().currentId(), u"src 1.p8"_qs);
    EXPECT_TRUE(showing("zeziv-unit-text"));
}

TEST_F(ZezivUnitPageTest, ThePageLineAndItsStepsFollowTheAnswer)
{
    // The line and both steps appear only when display is "source_text_pages". A neighbour must be
    // a JSON number: the text "4" is not converted, and null or a missing key counts as no
    // neighbour.
    const struct {
        const char *what;
        std::function<void(Json &)> change;
        bool pageWise;
        bool previous;
        bool next;
    } cases[] = {
        { "a page of a source shown page-wise", [](Json &) {}, true, true, true },
        { "another display", [](Json &a) { a["display"] = "complete_judgment"; }, false, true, true },
        { "no display", [](Json &a) { a.erase("display"); }, false, true, true },
        { "a previous page written as text", [](Json &a) { a["previous_page"] = "4"; }, true, false, true },
        { "no next page", [](Json &a) { a["next_page"] = nullptr; }, true, true, false },
        { "neither neighbour", [](Json &a) { a.erase("previous_page"), a.erase("next_page"); }, true, false,
            false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showChanged(c.change);
        EXPECT_EQ(visible("zeziv-page-line"), c.pageWise);
        EXPECT_EQ(visible("zeziv-previous-page"), c.pageWise);
        EXPECT_EQ(visible("zeziv-next-page"), c.pageWise);
        // Without the page line the steps are hidden, so the previous and next values of those
        // rows are not checked. Page-wise, a missing neighbour disables its button but leaves it
        // in view.
        if (c.pageWise) {
            EXPECT_EQ(labelText("zeziv-page-line"), u"نص الصفحة 5 من المرجع · لا يُعد وحده حكماً كاملاً."_qs);
            EXPECT_EQ(button("zeziv-previous-page")->isEnabled(), c.previous);
            EXPECT_EQ(button("zeziv-next-page")->isEnabled(), c.next);
        }
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, TheTextIsReadRightToLeftAtTheReadingSizeOrSaysItIsMissing)
{
    // The same Arabic text is tried under both interface languages, since the direction of the
    // text must not follow the language of the window. An empty text and a missing one give the
    // same notice.
    const struct {
        const char *what;
        const char *language;
        std::function<void(Json &)> change;
        QString shown;
    } cases[] = {
        { "a text in English", "en", [](Json &) {}, u"المادة الأولى: يعمل بأحكام هذا القانون."_qs },
        { "a text in Arabic", "ar", [](Json &) {}, u"المادة الأولى: يعمل بأحكام هذا القانون."_qs },
        { "an empty text", "en", [](Json &a) { a["text"] = ""; },
            u"النص المقروء لهذا المصدر غير متاح حالياً. يمكنك عرض الأصل عند الحاجة."_qs },
        { "no text", "ar", [](Json &a) { a.erase("text"); },
            u"النص المقروء لهذا المصدر غير متاح حالياً. يمكنك عرض الأصل عند الحاجة."_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the page is opened, so that the page is built in this language.
        language_ = c.language;
        showChanged(c.change);
        QTextEdit *view = text();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->toPlainText(), c.shown);
        EXPECT_TRUE(view->isReadOnly());
        // Read-only must still allow selecting with the mouse, so that a passage can be copied.
        EXPECT_TRUE(view->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
        const QTextBlock first = view->document()->firstBlock();
        EXPECT_EQ(first.textDirection(), Qt::RightToLeft);
        // 190 % of the 19 pixels the text is read at.
        EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        // 19 × 1.9 = 36.1, a fixed height in pixels. The comparison allows for rounding, because
        // 36.1 has no exact binary form.
        EXPECT_DOUBLE_EQ(first.blockFormat().lineHeight(), 36.1);
        EXPECT_EQ(view->document()->defaultFont().pixelSize(), 19);
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, AMillionCharactersShowWholeToTheirLastLine)
{
    QString whole;
    whole.reserve(1'000'000);
    int line = 0;
    // Each line is under 100 characters, so stopping within 200 of the million cannot overshoot
    // it, and more than enough room is left for the closing line and its padding.
    while (whole.size() < 1'000'000 - 200) {
        whole += QStringLiteral("السطر ") + QString::number(++line)
            + QStringLiteral(": يعمل بأحكام هذا القانون من تاريخ نشره في الجريدة الرسمية.\n");
    }
    const QString last = QStringLiteral("آخر سطر من الحكم");
    // Fills the gap to exactly 1,000,000 with a joining stroke, placed ahead of the closing words
    // so that the text still ends with them. The count is in UTF-16 units, which equal characters
    // for these letters.
    whole += QString(1'000'000 - whole.size() - last.size(), u'ـ');
    whole += last;
    ASSERT_EQ(whole.size(), 1'000'000);
    Json answer = pageAnswer();
    answer["text"] = json::toStd(whole);
    serve("u1", answer);
    show(Json { { "id", "u1" } });
    QTextEdit *view = text();
    // A QTextDocument counts one closing paragraph mark beyond its text, hence the minus one. Each
    // line break counts as one character, as it does in the string.
    ASSERT_EQ(view->document()->characterCount() - 1, 1'000'000);
    EXPECT_EQ(view->toPlainText().right(last.size()), last);
    // Scrolled to the end, the last line is in the view.
    view->moveCursor(QTextCursor::End);
    view->ensureCursorVisible();
    // The layout of so long a text may still be growing, and the end of the scroll bar with it.
    // The bar is therefore moved to its current maximum on each pass until the cursor's rectangle
    // lies inside the view.
    ASSERT_TRUE(processUntil([&] {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        return view->viewport()->rect().contains(view->cursorRect());
    }));
    // A range above zero shows that the text is taller than the view, so finding the last line in
    // it was the result of scrolling.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
}

TEST_F(ZezivUnitPageTest, TheHeaderNamesTheSourceAndItsPages)
{
    // The header has up to three lines: title, authority, pages. A missing part leaves no blank
    // line behind. The reference title goes before the plain title, and an empty one counts as
    // missing. An end page equal to the start gives the form for a single page.
    const struct {
        const char *what;
        std::function<void(Json &)> change;
        QString lines;
    } cases[] = {
        { "one page", [](Json &) {}, u"الوسيط في شرح قانون العمل العُماني\nمراجع قانونية\nالصفحة 5"_qs },
        { "the end page equal to the start", [](Json &i) { i["end_page"] = 5; },
            u"الوسيط في شرح قانون العمل العُماني\nمراجع قانونية\nالصفحة 5"_qs },
        { "pages 12 to 14",
            [](Json &i) {
                i["start_page"] = 12;
                i["end_page"] = 14;
            },
            u"الوسيط في شرح قانون العمل العُماني\nمراجع قانونية\nالصفحات 12–14"_qs },
        { "no reference title",
            [](Json &i) {
                i.erase("reference_title");
                i.erase("publishing_authority");
            },
            u"الوسيط في شرح قانون العمل\nالصفحة 5"_qs },
        { "an empty reference title and no pages",
            [](Json &i) {
                i["reference_title"] = "";
                i.erase("start_page");
            },
            u"الوسيط في شرح قانون العمل\nمراجع قانونية"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The changes of this table take the item alone, so it is picked out of the answer here.
        // The entry has a title of its own, which lets the check below tell the item's title from
        // the search result's.
        showChanged([&](Json &answer) { c.change(answer["item"]); },
            Json { { "id", "u1" }, { "title", "نتيجة البحث" } });
        EXPECT_EQ(labelText("zeziv-source-lines"), c.lines);
        EXPECT_TRUE(child("zeziv-source-header")->isAncestorOf(child("zeziv-source-lines")));
        // Loaded, the page's header names the item.
        EXPECT_EQ(labelText("zeziv-unit-title"), u"الوسيط في شرح قانون العمل"_qs);
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, TheSourcePdfIsOfferedOnlyForAStoredDigest)
{
    // The digest must be 64 characters long and in lower case. The unit's digest stands in only
    // when the item has none: an item that says "pending" hides the PDF even if the unit's digest
    // is well formed.
    const struct {
        const char *what;
        std::function<void(Json &)> change;
        bool offered;
    } cases[] = {
        { "the item's digest", [](Json &) {}, true },
        { "capitals", [](Json &a) { a["item"]["file_sha256"] = std::string(64, 'A'); }, false },
        { "63 characters", [](Json &a) { a["item"]["file_sha256"] = std::string(63, 'a'); }, false },
        { "65 characters", [](Json &a) { a["item"]["file_sha256"] = std::string(65, 'a'); }, false },
        { "the unit's digest when the item has none",
            [](Json &a) {
                a["item"].erase("file_sha256");
                a["file_sha256"] = std::string(64, 'b');
            },
            true },
        { "the item's wrong digest over the unit's",
            [](Json &a) {
                a["item"]["file_sha256"] = "pending";
                a["file_sha256"] = std::string(64, 'b');
            },
            false },
        { "no digest at all", [](Json &a) { a["item"].erase("file_sha256"); }, false },
    };
    // The button carries the PDF glyph of the icon font.
    const char32_t pdf = iconCodepoint(u"picture_as_pdf"_qs);
    EXPECT_NE(pdf, 0u);
    // The lookup by name can succeed without the font being loaded, so the font itself is asked
    // for the glyph, by its full code point.
    EXPECT_TRUE(QFontMetrics(iconFont(IconStyle::filled, 18)).inFontUcs4(pdf));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        showChanged(c.change);
        EXPECT_EQ(visible("zeziv-open-original"), c.offered);
        // The notice and the button take turns: exactly one of them is visible in each case. The
        // notice keeps its text while hidden, so it can be read in either case.
        EXPECT_EQ(visible("zeziv-source-missing"), !c.offered);
        EXPECT_EQ(labelText("zeziv-source-missing"),
            u"ملف الأصل غير متوفر محلياً بعد. سيُتاح عرضه بعد اكتمال إضافته إلى المكتبة."_qs);
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, TheReaderOpensAtTheUnitsPages)
{
    // The path comes from the item's source, or from the anchor's k12 when the item names none.
    // The entry's own unit opens at its anchor page, such as 37, and otherwise at the item's page.
    // An end is passed only when complete is the JSON value true and end_page is a number.
    const struct {
        const char *what;
        Json entry;
        std::function<void(Json &)> change;
        bool next;
        QString path;
        qint64 start;
        std::optional<qint64> end;
    } cases[] = {
        { "a unit not complete", Json { { "id", "u1" } }, [](Json &a) { a["item"]["end_page"] = 16; }, false,
            u"/zeziv/collected-library/src%201/file"_qs, 5, std::nullopt },
        { "complete written as text", Json { { "id", "u1" } },
            [](Json &a) {
                a["complete"] = "true";
                // The end page is a proper number here, so it can only be the text "true" that
                // keeps the end out.
                a["item"]["end_page"] = 16;
            },
            false, u"/zeziv/collected-library/src%201/file"_qs, 5, std::nullopt },
        { "complete with end page 16", Json { { "id", "u1" } },
            [](Json &a) {
                a["complete"] = true;
                a["item"]["end_page"] = 16;
            },
            false, u"/zeziv/collected-library/src%201/file"_qs, 5, 16 },
        { "complete with an end page as text", Json { { "id", "u1" } },
            [](Json &a) {
                a["complete"] = true;
                a["item"]["end_page"] = "16";
            },
            false, u"/zeziv/collected-library/src%201/file"_qs, 5, std::nullopt },
        { "the entry's own unit at anchor 37", Json { { "id", "k12~p37" } }, [](Json &) {}, false,
            u"/zeziv/collected-library/src%201/file"_qs, 37, std::nullopt },
        { "no source in the item: the anchor's", Json { { "id", "k12~p37" } },
            [](Json &a) { a["item"].erase("source_entry_id"); }, false,
            u"/zeziv/collected-library/k12/file"_qs, 37, std::nullopt },
        // Away from the entry's own unit the item's anchor holds, with the unit's page in it.
        { "after next", Json { { "id", "k12~p37" } },
            [](Json &a) {
                a["item"]["id"] = "src 1";
                // The item's start_page is still 5, so a reader that opens at 9 must have taken
                // the page from page_number.
                a["page_number"] = 9;
            },
            true, u"/zeziv/collected-library/src%201/file"_qs, 9, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Json answer = pageAnswer();
        c.change(answer);
        // The ids in this table need no encoding, so the entry's id can serve as the path. The
        // temporary bytes live until the call returns.
        serve(json::textOr(c.entry, "id").toUtf8().constData(), answer);
        // The next step leads to page 8 of the source and gets the same changed answer. Cases that
        // do not step leave this route unasked.
        serve("src%201.p8", answer);
        show(c.entry);
        if (c.next) {
            button("zeziv-next-page")->click();
            settle();
        }
        // The reader does not have to be pushed within the click itself, so the count is taken
        // first and the test waits for it to grow by one.
        const size_t pushed = navigator_.pushedPages.size();
        button("zeziv-open-original")->click();
        ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == pushed + 1; }));
        OraclePdfViewer *opened = reader();
        ASSERT_TRUE(opened);
        EXPECT_EQ(navigator_.requests.back().target, u"الوسيط في شرح قانون العمل"_qs);
        const OraclePdfViewerArgs &args = opened->controller().args();
        EXPECT_EQ(args.path, c.path);
        EXPECT_EQ(args.title, u"الوسيط في شرح قانون العمل"_qs);
        // The reader is given the very lines the page shows in its header, so the two cannot name
        // the source differently.
        EXPECT_EQ(args.details, labelText("zeziv-source-lines"));
        EXPECT_EQ(args.startPage, c.start);
        EXPECT_EQ(args.endPage, c.end);
        // Every press is a reader of its own.
        button("zeziv-open-original")->click();
        ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == pushed + 2; }));
        EXPECT_NE(reader(), opened);
        // Drops both readers of this case. The pointer taken above must not be used after this.
        navigator_.pushedPages.clear();
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, AnAnswerForAnotherAccountChangesNothing)
{
    // Each change makes the account differ from the one that asked in one respect: signed in or
    // not, office, token or user. The status 503 shows that a failure is held back just as a good
    // answer is.
    const struct {
        const char *what;
        std::function<void()> change;
        int status;
    } cases[] = {
        { "sign-out", [this] { signOut(); }, 200 },
        { "sign-out before a failure", [this] { signOut(); }, 503 },
        { "another office",
            [this] {
                ApiClient &api = session_->api();
                // Server and device key are handed back as they were, so that the office is the
                // one value that changes.
                api.setInProcessAddress(api.server(), u"54321"_qs, api.deviceKey());
            },
            200 },
        { "another token", [this] { session_->api().setToken(u"tok-other"_qs); }, 200 },
        { "another user",
            [this] {
                server_->route("GET", "/api/v1/auth/me", jsonReply(test::userPrincipal(8, "LAWYER")));
                test::runToEnd(session_->restore());
                // A failed ASSERT leaves only this lambda, and the loop would go on with the case.
                // It is recorded as a failure all the same.
                ASSERT_EQ(session_->userId(), u"8"_qs);
            },
            200 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has signed out or changed the account, so each one starts from a fresh
        // sign-in.
        signIn(officeUser());
        test::FakeReply held = jsonReply(pageAnswer(), c.status);
        // Holding the answer makes sure that the account changes after the request has gone out
        // and before anything comes back.
        held.holdUntilReleased = true;
        server_->route("GET", unitPath("u1"), held);
        const size_t asked = requestsTo(unitPath("u1"), "GET").size();
        // Opened directly and not through show(), which would wait for the load to end while the
        // answer is held.
        page_ = &open<ZezivUnitPage>(Json { { "id", "u1" }, { "title", "نتيجة البحث" } });
        // The request must have reached the server before the account changes, or it might go out
        // under the new account and test nothing.
        ASSERT_TRUE(processUntil([&] { return requestsTo(unitPath("u1"), "GET").size() == asked + 1; }));
        c.change();
        // The controller knows at once that its account is gone, before any answer arrives.
        EXPECT_FALSE(page_->controller().valid());
        server_->releaseAll();
        // The answer (or the road's refusal of it) has come back and gone nowhere.
        ASSERT_TRUE(processUntil([&] { return !page_->controller().awaiting(); }));
        // The status stays at loading on purpose, which is why the wait above looks at awaiting()
        // and not at the status. The failure with 503 must not show the failure view either.
        EXPECT_EQ(page_->controller().state().status, PageController::Status::loading);
        EXPECT_FALSE(page_->controller().unit().has_value());
        EXPECT_TRUE(showing("zeziv-unit-progress"));
        EXPECT_EQ(labelText("zeziv-unit-title"), u"نتيجة البحث"_qs);
        closePage();
    }
}

TEST_F(ZezivUnitPageTest, OnlyTheLatestLoadIsShownAndAClosedPageTakesNoAnswer)
{
    serve("u1", pageAnswer());
    show(Json { { "id", "u1" } });
    test::FakeReply held = jsonReply(pageAnswer());
    held.holdUntilReleased = true;
    server_->route("GET", unitPath("src%201.p8"), held);
    Json later = pageAnswer();
    // Only the page number changes, so next_page is still 8. The next button on page 9 therefore
    // asks for page 8 again, which the second half of the test uses.
    later["page_number"] = 9;
    serve("src%201.p9", later);
    button("zeziv-next-page")->click();
    ASSERT_TRUE(processUntil([&] { return requestsTo(unitPath("src%201.p8"), "GET").size() == 1; }));
    // Called on the controller because the buttons offer just the neighbours of the page shown,
    // and page 9 is not one of them. The request for page 8 is still open at this point.
    page_->controller().load(u"src 1.p9"_qs);
    settle();
    ASSERT_EQ(labelText("zeziv-page-line"), u"نص الصفحة 9 من المرجع · لا يُعد وحده حكماً كاملاً."_qs);
    // The older answer arrives after the newer one is already on show. Waiting on awaiting() makes
    // sure it has been dealt with before the checks that page 9 still stands.
    server_->release(unitPath("src%201.p8"));
    ASSERT_TRUE(processUntil([&] { return !page_->controller().awaiting(); }));
    EXPECT_EQ(page_->controller().currentId(), u"src 1.p9"_qs);
    ASSERT_TRUE(page_->controller().unit());
    EXPECT_EQ(page_->controller().unit()->pageLine, u"نص الصفحة 9 من المرجع · لا يُعد وحده حكماً كاملاً."_qs);
    EXPECT_EQ(labelText("zeziv-page-line"), page_->controller().unit()->pageLine);

    // The page goes while its answer is held: its request is closed, and nothing is left to change.
    button("zeziv-next-page")->click();
    ASSERT_TRUE(processUntil([&] { return requestsTo(unitPath("src%201.p8"), "GET").size() == 2; }));
    // The connection is noted while the request is open, so that the server can be asked about it
    // once the page is gone.
    const int connection = requestsTo(unitPath("src%201.p8"), "GET").back().connection;
    closePage();
    EXPECT_TRUE(processUntil([&] { return server_->connectionClosed(connection); }));
    // Lets the held answer go after the page has closed, so that it has no page left to reach.
    server_->releaseAll();
}

TEST_F(ZezivUnitPageTest, InArabicThePageLaysOutRightToLeft)
{
    language_ = "ar";
    serve("u1", pageAnswer());
    show(Json { { "id", "u1" } });
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    // The previous step comes first in reading order, so in Arabic it must stand to the right of
    // the next one.
    EXPECT_TRUE(test::firstColumnOnTheRight(button("zeziv-previous-page"), button("zeziv-next-page")));
}

} // namespace
} // namespace rarade::library
