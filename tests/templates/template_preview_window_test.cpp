/*
 * Checks the template preview window, the texts it builds from a record, and the way it is shown
 * as a page inside the running window. Most tests parse a small JSON record, build a window from
 * it through OpenWindow, and look widgets up by object name. A button press runs the callback
 * given to the window, and the recorded answers show which decision was handed on and how often.
 * The last test goes through showAdaptiveTemplatePreview instead, with a navigator that holds the
 * pushed page until it finishes or is taken back.
 */
#include <nlohmann/json.hpp>

#include "app/templates/template_preview.h"
#include "app/templates/template_preview_window.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"
#include "tests/templates/template_preview_test_support.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace rarade::test {
namespace {

using templates::TemplatePreviewWindow;
namespace text = templates::preview_text;

// The window as a user meets it, with the decisions it handed on.
struct OpenWindow {
    // The callback captures this, so an OpenWindow has to stay where it was built. The window is
    // shown and settled here because visibility checks and simulated mouse clicks need a laid-out
    // window.
    explicit OpenWindow(const char *record)
        : window(templates::TemplatePreviewContent::of(Json::parse(record)),
            [this](bool approve) { return take(approve); })
    {
        window.resize(900, 700);
        window.show();
        settleWidgets();
    }
    // Records the answer and finishes without waiting for anything, so a second entry in decisions
    // can only come from a second call by the window.
    Task<> take(bool approve)
    {
        decisions.push_back(approve);
        co_return;
    }
    // Gives null when the window has no such button, which is how the tests tell "not offered"
    // from "disabled".
    QPushButton *button(const char *key) const { return window.findChild<QPushButton *>(QLatin1String(key)); }
    QStringList labels() const
    {
        QStringList texts;
        for (const QLabel *label : window.findChildren<QLabel *>()) {
            texts << label->text();
        }
        return texts;
    }

    // Declared before the window because members are destroyed in reverse order: the callback's
    // target still exists while the window goes down.
    std::vector<bool> decisions;
    TemplatePreviewWindow window;
};

TEST(TemplatePreviewWindowTest, TheRecordsLanguageChoosesTheTextsAndTheDirection)
{
    struct Case {
        const char *record;
        bool arabic;
        const char *back;
        const char *approve;
        const char *note;
    };
    // The second record has no "arabic" key and still expects Arabic, so a missing key means
    // Arabic and only an explicit false gives English. The third has a null note, which skips the
    // check of the note's text.
    for (const Case &row : {
             Case { R"({"arabic":false,"title":"Notice"})", false, "Back", "Approve",
                 "Review wording and data before legal use. Uncertain or conflicting fields remain blank; "
                 "field "
                 "sources are shown above." },
             Case { R"({"title":"إخطار"})", true, "تراجع", "موافق",
                 "راجع الصياغة والبيانات قبل الاستخدام القانوني. البيانات غير المؤكدة أو المتعارضة تبقى "
                 "فارغة، "
                 "وتظهر مصادر التعبئة أعلاه." },
             Case { R"({"arabic":true})", true, "تراجع", "موافق", nullptr },
         }) {
        SCOPED_TRACE(row.record);
        OpenWindow open(row.record);
        EXPECT_EQ(open.window.arabic(), row.arabic);
        EXPECT_EQ(open.window.layoutDirection(), row.arabic ? Qt::RightToLeft : Qt::LeftToRight);
        EXPECT_EQ(bool(laidOutRightToLeft(&open.window)), row.arabic);
        // ASSERT rather than EXPECT, since the lines below dereference both buttons.
        ASSERT_TRUE(open.button("template-preview-back"));
        ASSERT_TRUE(open.button("template-preview-approve"));
        EXPECT_EQ(open.button("template-preview-back")->text(), QString::fromUtf8(row.back));
        EXPECT_EQ(open.button("template-preview-approve")->text(), QString::fromUtf8(row.approve));
        if (row.note) {
            EXPECT_TRUE(open.labels().contains(QString::fromUtf8(row.note)));
        }
    }
}

TEST(TemplatePreviewWindowTest, ShowsTheFilledTextReadOnlyAndSelectableAtItsSize)
{
    OpenWindow open(R"({"arabic":false,"title":"Notice","text":"Line one\nLine two"})");
    auto *view = open.window.findChild<QTextEdit *>(QStringLiteral("template-preview-text"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->toPlainText(), u"Line one\nLine two"_qs);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(view->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(view->font().pixelSize(), 19);
    // The last block is the one checked, so the spacing must reach beyond the first line of the
    // text. A proportional height of 190 means 1.9 times the normal line height.
    const QTextBlockFormat format = view->document()->lastBlock().blockFormat();
    EXPECT_EQ(format.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(format.lineHeight(), 190);
    auto *title = open.window.findChild<QLabel *>(QStringLiteral("template-preview-title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->toolTip(), u"Notice"_qs);
}

TEST(TemplatePreviewWindowTest, AMegabyteOfTextIsShownWhole)
{
    const QString line = QStringLiteral("نص القالب بعد التعبئة ") + QString(40, u'x') + u'\n';
    // A line is 81 bytes in UTF-8: 18 Arabic letters of two bytes, 4 spaces, 40 x and the newline.
    // 1,048,576 / 81 rounds down to 12,945 lines, or 1,048,545 bytes, just under a full megabyte.
    const QString whole = line.repeated(1'048'576 / line.toUtf8().size());
    Json record = Json::object();
    record["text"] = json::toStd(whole);
    // No button is pressed in this test, so the window gets no callback.
    TemplatePreviewWindow window(templates::TemplatePreviewContent::of(record), nullptr);
    window.resize(900, 700);
    window.show();
    settleWidgets();
    auto *view = window.findChild<QTextEdit *>(QStringLiteral("template-preview-text"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->toPlainText().size(), whole.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both texts; the size check
    // above gives the short hint. The text ends in a newline, so a lost last empty line would be
    // noticed too.
    EXPECT_TRUE(view->toPlainText() == whole);
}

TEST(TemplatePreviewWindowTest, WithoutApprovalOnlyBackIsOfferedAndItAnswersFalse)
{
    OpenWindow open(R"({"allowApproval":false,"title":"T"})");
    EXPECT_FALSE(open.button("template-preview-approve"));
    ASSERT_TRUE(open.button("template-preview-back"));
    QTest::mouseClick(open.button("template-preview-back"), Qt::LeftButton);
    // The decision is awaited through the event loop instead of being expected right after the
    // click.
    ASSERT_TRUE(processUntil([&] { return !open.decisions.empty(); }));
    EXPECT_EQ(open.decisions, std::vector<bool> { false });
}

TEST(TemplatePreviewWindowTest, ADoubleClickDecidesOnceAndDisablesBothButtons)
{
    // The record has no "allowApproval" key, and both buttons are there: approval is offered
    // unless the record says false.
    for (const char *key : { "template-preview-approve", "template-preview-back" }) {
        SCOPED_TRACE(key);
        OpenWindow open(R"({"arabic":false})");
        QTest::mouseDClick(open.button(key), Qt::LeftButton);
        // One more click after the double click, so a button that was merely slow to disable would
        // add a second decision.
        QTest::mouseClick(open.button(key), Qt::LeftButton);
        settleWidgets();
        // The expected answer comes from the button's name: "template-preview-approve" gives true,
        // "template-preview-back" gives false. Comparing the whole vector also proves that there
        // is exactly one entry.
        EXPECT_EQ(open.decisions, std::vector<bool> { QByteArray(key).endsWith("approve") });
        EXPECT_TRUE(open.window.decided());
        EXPECT_FALSE(open.button("template-preview-approve")->isEnabled());
        EXPECT_FALSE(open.button("template-preview-back")->isEnabled());
    }
}

TEST(TemplatePreviewTexts, MissingFieldsAreNamedByLabelInArabicAndListedAsKeysInEnglish)
{
    struct Case {
        const char *keys;
        bool arabic;
        const char *line;
    };
    // English lists the raw keys in brackets. Arabic translates them and joins them with the
    // Arabic comma, and a key without a label, such as x_extra, stands as it is. An empty list and
    // a null both give an empty line.
    for (const Case &row : {
             Case {
                 R"(["client_name","court"])", false, "Missing fields are left blank: [client_name, court]" },
             Case { R"(["client_name","court"])", true, "حقول غير متوفرة تُترك فارغة: اسم الموكل، المحكمة" },
             Case {
                 R"(["hearing_date","x_extra"])", true, "حقول غير متوفرة تُترك فارغة: تاريخ الجلسة، x_extra" },
             Case { R"([])", true, "" },
             Case { R"(null)", false, "" },
         }) {
        SCOPED_TRACE(row.keys);
        EXPECT_EQ(text::missingFields(Json::parse(row.keys), row.arabic), QString::fromUtf8(row.line));
    }
    // The line stands in the window only when there is something to say.
    EXPECT_TRUE(
        OpenWindow(R"({"missing":["court"]})").window.findChild<QLabel *>(u"template-preview-missing"_qs));
    // The temporary OpenWindow lives until the end of the full statement, so the pointer found in
    // it may be tested here but not kept.
    EXPECT_FALSE(OpenWindow(R"({"missing":[]})").window.findChild<QLabel *>(u"template-preview-missing"_qs));
}

TEST(TemplatePreviewTexts, AnOptionNamesItsSourcePageAndQuote)
{
    struct Case {
        const char *option;
        bool arabic;
        const char *line;
    };
    // The line is the name, then " · " and the page if there is one, then a newline and the quote.
    // The newline stays even when nothing surrounds it, so an option with only a value gives "\n".
    // The page may be a number or text, and the value itself is not part of this line.
    for (const Case &row : {
             Case { R"({"value":"A","name":"Deed.pdf","page":3,"quote":"the court of X"})", false,
                 "Deed.pdf · Page 3\nthe court of X" },
             Case {
                 R"({"value":"A","name":"Deed.pdf","page":3,"quote":"q"})", true, "Deed.pdf · الصفحة 3\nq" },
             Case { R"({"value":"A","name":"Deed.pdf","quote":"q"})", false, "Deed.pdf\nq" },
             Case { R"({"value":"A","page":"2"})", false, " · Page 2\n" },
             Case { R"({"value":"A"})", true, "\n" },
         }) {
        SCOPED_TRACE(row.option);
        EXPECT_EQ(text::optionDetail(Json::parse(row.option), row.arabic), QString::fromUtf8(row.line));
    }
}

TEST(TemplatePreviewTexts, ASourceShowsItsOwnLabelTheTablesOrItsKeyWithItsConfidence)
{
    struct Case {
        const char *entry;
        bool arabic;
        const char *line;
    };
    // In Arabic the entry's own label wins over the table's label for the key, and a key unknown
    // to the table is shown as it is. An unknown confidence such as "x" becomes the text for a
    // stored record. English prints key and confidence unchanged and leaves out both label and
    // quote, as the last row shows.
    for (const Case &row : {
             Case { R"({"source":"client.name","label":"ملف خاص","confidence":"quoted"})", true,
                 "ملف خاص · اقتباس من مصدر — راجع السياق" },
             Case { R"({"source":"client.name","confidence":"missing"})", true,
                 "ملف الموكل — الاسم · غير متوفر" },
             Case { R"({"source":"case.court","confidence":"needs_review","quote":"محكمة مسقط"})", true,
                 "بيانات القضية — المحكمة · تحتاج مراجعة\nمحكمة مسقط" },
             Case { R"({"source":"other.key","confidence":"x"})", true, "other.key · سجل محفوظ" },
             Case { R"({"source":"other.key","confidence":"x"})", false, "other.key · x" },
             Case { R"({"source":"client.name","label":"L","confidence":"quoted","quote":"q"})", false,
                 "client.name · quoted" },
         }) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(text::sourceDetail(Json::parse(row.entry), row.arabic), QString::fromUtf8(row.line));
    }
}

TEST(TemplatePreviewWindowTest, ReviewAndSourceGroupsStartCollapsedInListOrder)
{
    // The one conflict becomes review group 0 and the one evidence candidate group 1, so the
    // numbering runs on across the two lists. The learning warning appears as a label and takes no
    // number.
    OpenWindow open(R"({"arabic":false,
        "learning_warnings":["Check the court name"],
        "conflicts":[{"field":"court","options":[{"value":"Muscat","name":"Deed.pdf","page":3,"quote":"q"}]}],
        "evidence_candidates":[{"field":"client_name","options":[{"value":"Ali"},{"value":"Aly"}]}],
        "sources":{"client_name":{"source":"client.name","confidence":"quoted"}}})");
    const QStringList labels = open.labels();
    EXPECT_TRUE(labels.contains(u"Check the court name"_qs));
    EXPECT_TRUE(labels.contains(u"Needs review: court"_qs));
    EXPECT_TRUE(labels.contains(u"Needs review: client_name"_qs));
    EXPECT_TRUE(labels.contains(u"Left blank in Word until sources are reviewed."_qs));
    EXPECT_TRUE(labels.contains(u"Field sources"_qs));
    for (const char *group :
        { "template-preview-review-0", "template-preview-review-1", "template-preview-sources" }) {
        SCOPED_TRACE(group);
        auto *rows = open.window.findChild<QWidget *>(QString::fromLatin1(group) + u"-rows"_qs);
        auto *toggle = open.window.findChild<QToolButton *>(QString::fromLatin1(group) + u"-toggle"_qs);
        // Both widgets must exist while the group is still collapsed: collapsing hides the rows,
        // it does not leave them out.
        ASSERT_TRUE(rows && toggle);
        EXPECT_FALSE(rows->isVisible());
        toggle->click();
        settleWidgets();
        EXPECT_TRUE(rows->isVisible());
    }
    auto *second = open.window.findChild<QWidget *>(u"template-preview-review-1-rows"_qs);
    QStringList values;
    for (const QLabel *label : second->findChildren<QLabel *>()) {
        values << label->text();
    }
    // Two labels per option, the value and then its detail. These options carry no name, page or
    // quote, so their detail is the bare newline. The list also fixes the order, since
    // findChildren returns the labels in child order.
    EXPECT_EQ(values, (QStringList { u"Ali"_qs, u"\n"_qs, u"Aly"_qs, u"\n"_qs }));
    auto *sources = open.window.findChild<QWidget *>(u"template-preview-sources-rows"_qs);
    values.clear();
    for (const QLabel *label : sources->findChildren<QLabel *>()) {
        values << label->text();
    }
    EXPECT_EQ(values, (QStringList { u"client_name"_qs, u"client.name · quoted"_qs }));
    // In Arabic the field is named by its label.
    OpenWindow arabic(R"({"conflicts":[{"field":"court","options":[]}],"sources":{}})");
    EXPECT_TRUE(arabic.labels().contains(u"قيمة تحتاج مراجعة: المحكمة"_qs));
    EXPECT_FALSE(arabic.window.findChild<QWidget *>(u"template-preview-sources"_qs)) << "no entry, no group";
}

// A navigator whose pushed page ends when it finishes, or when the test takes it back.
class FinishingNavigator final : public Navigator {
public:
    void choose(const QString &) override { }
    void open(const QString &, const PageArgs &) override { }
    void openRecord(const QString &, const QString &) override { }
    // Takes ownership of the page and then waits for its result. The finish handler holds its own
    // copy of the completion, which shares its state with done_, so either the page's answer or
    // takeBack() ends the wait. A page that is no PageResult can only be ended by takeBack().
    Task<Json> pushPage(QString, QWidget *page) override
    {
        page_.reset(page);
        Completion<Json> done = done_;
        if (auto *result = dynamic_cast<PageResult *>(page)) {
            result->watchFinish([done](const Json &answer) { done.complete(answer); });
        }
        co_return co_await done;
    }
    // Completes with a null JSON value, which is neither true nor false; the preview has to turn
    // it into a refusal.
    void takeBack() { done_.complete(Json()); }
    QWidget *page() const { return page_.get(); }

private:
    std::unique_ptr<QWidget> page_;
    Completion<Json> done_;
};

class InWindowPreviewTest : public PageTest { };

TEST_F(InWindowPreviewTest, TheDecisionClosesThePageWithItsAnswerWithoutAProcessOrAPort)
{
    struct Case {
        const char *press;
        bool answer;
    };
    // Taken before any preview opens, so ports that the fixture itself listens on are part of the
    // baseline and only a new one makes a difference.
    const QSet<quint16> listening = ownListeningPorts();
    for (const Case &row : { Case { "template-preview-approve", true },
             Case { "template-preview-back", false }, Case { nullptr, false } }) {
        SCOPED_TRACE(row.press ? row.press : "taken back");
        // Fresh for each row, because a completion that has been answered cannot stand for the
        // next page. It is declared before the context and the task, which use it, and so outlives
        // both.
        FinishingNavigator navigator;
        const PageContext context(*session_, Strings::forLanguage(false), navigator, { .timers = &time_ });
        // The place is given as page, which keeps the preview in this process. The task is held,
        // not awaited: it has already pushed its page when the call returns, and the checks below
        // run while it waits for the decision.
        auto showing = templates::showAdaptiveTemplatePreview(
            context, Json::parse(R"({"title":"T","arabic":false})"), templates::TemplatePreviewPlace::page);
        ASSERT_TRUE(qobject_cast<TemplatePreviewWindow *>(navigator.page()));
        EXPECT_EQ(ownListeningPorts(), listening);
        EXPECT_TRUE(childProcesses().isEmpty());
        if (row.press) {
            navigator.page()->findChild<QPushButton *>(QLatin1String(row.press))->click();
        } else {
            navigator.takeBack();
        }
        // The row without a button ends through takeBack() and must also give false: leaving the
        // page any other way never counts as approval.
        EXPECT_EQ(runToEnd(std::move(showing)), row.answer);
    }
}

} // namespace
} // namespace rarade::test
