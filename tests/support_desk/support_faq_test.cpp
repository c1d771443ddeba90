/*
 * Checks the question catalogue, the text folding and scoring that search it, and the page that
 * shows the results. The catalogue tests pin counts, topics and text bounds. The search tests send
 * a query through normalising, splitting and scoring, then compare the found entries by their
 * place in the catalogue. The page tests type into the real search field, choose topics and read
 * the drawn cards back by object name. Counts such as 96 entries recur in several tests, so a new
 * entry means changing them together.
 */
#include "app/support_desk/support_faq.h"
#include "tests/support/page_test.h"
#include "tests/support/utf8_texts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <numeric>

namespace rarade {
namespace {

using office_faq::_catalog;
using office_faq::_normalize;
using office_faq::_terms;
using office_faq::_topics;
using office_faq::FaqEntry;
using office_faq::results;
using test::utf8Texts;

// Normalises before splitting, so the expected words in the tests stand in their folded form:
// "الإجازة" is listed as "اجازه".
QStringList termsOf(const QString &text)
{
    return _terms(_normalize(text));
}

// The catalogue position (from 1) of each result.
std::vector<int> positions(
    const std::vector<office_faq::FaqResult> &found, const std::vector<FaqEntry> &catalog)
{
    std::vector<int> out;
    for (const auto &result : found) {
        for (size_t i = 0; i < catalog.size(); ++i) {
            // Entries are matched by address, not by text, so two entries with equal titles stay
            // distinct. The catalogue passed here must be the very vector that was searched; a
            // copy would give an empty list.
            if (&catalog[i].question == result.question) {
                out.push_back(int(i) + 1);
            }
        }
    }
    return out;
}

TEST(OfficeFaqCatalogTest, HoldsNinetySixEntriesUnderSeventeenTopicsInCodeUnitOrder)
{
    ASSERT_EQ(_catalog().size(), 96u);
    // The counts add up to 96, so together with the size check above no entry can sit under a
    // topic outside this list.
    const std::pair<const char *, int> expected[] { { "إجراء مطلوب", 4 }, { "إدارة المكتب", 7 },
        { "الأجهزة والمستخدمون", 7 }, { "الإعدادات والدعم", 8 }, { "التنفيذ والأرشيف", 2 }, { "الجلسات", 7 },
        { "الرئيسية", 4 }, { "القضايا", 15 }, { "القضايا المشتركة", 6 }, { "القوالب", 2 },
        { "المالية والأتعاب", 1 }, { "المستندات", 12 }, { "المكتبة والحاسبات", 4 }, { "المهام", 5 },
        { "الموكلون", 4 }, { "حقيبة اليوم", 2 }, { "شؤون الموظفين", 6 } };
    // An assertion rather than an expectation, because the loop below indexes the topics by the
    // length of the expected table.
    ASSERT_EQ(_topics().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const QString &topic = _topics()[i];
        EXPECT_EQ(topic, QString::fromUtf8(expected[i].first));
        const auto count = std::count_if(_catalog().begin(), _catalog().end(),
            [&](const FaqEntry &entry) { return entry.topic == topic; });
        EXPECT_EQ(count, expected[i].second) << expected[i].first;
    }
}

TEST(OfficeFaqCatalogTest, TheFirstTwentySixTakeTheirTopicsFromTheirPaths)
{
    const char *const topics[] = { "المستندات", "المستندات", "المستندات", "المستندات", "القضايا", "المستندات",
        "القضايا", "القضايا", "القضايا", "القضايا", "الجلسات", "الجلسات", "القضايا", "إجراء مطلوب", "المهام",
        "المهام", "الموكلون", "القضايا المشتركة", "القضايا المشتركة", "الأجهزة والمستخدمون", "إدارة المكتب",
        "إدارة المكتب", "المكتبة والحاسبات", "شؤون الموظفين", "الإعدادات والدعم", "الإعدادات والدعم" };
    for (size_t i = 0; i < std::size(topics); ++i) {
        const FaqEntry &entry = _catalog()[i];
        // The topic worked out from the path and the topic stored in the entry are checked apart,
        // so a change to either one alone shows up.
        EXPECT_EQ(office_faq::_originalTopic(entry.question), QString::fromUtf8(topics[i]))
            << "entry " << i + 1;
        EXPECT_EQ(entry.topic, QString::fromUtf8(topics[i])) << "entry " << i + 1;
    }
    // The rule itself, on paths of its own.
    const struct {
        // A path that names a document goes to the documents topic though it starts at the home
        // page; one naming both hearings and tasks goes to tasks; a settings path takes the longer
        // topic name; a path with no known section keeps its first step.
        const char *path;
        const char *topic;
    } rules[] = {
        { "الرئيسية ← تسمية المستند", "المستندات" },
        { "الجلسات أو المهام", "المهام" },
        { "الإعدادات ← اللغة", "الإعدادات والدعم" },
        { "مكان آخر ← زر", "مكان آخر" },
    };
    for (const auto &rule : rules) {
        EXPECT_EQ(office_faq::_originalTopic({ .path = QString::fromUtf8(rule.path) }),
            QString::fromUtf8(rule.topic))
            << rule.path;
    }
}

TEST(OfficeFaqCatalogTest, EveryEntryHasAnAnswerPathAndTermsWithinBounds)
{
    // A mark counts only before white space or the end of the text, so the point in "3.5" does not
    // add a sentence.
    const QRegularExpression sentenceEnd(QStringLiteral("[.؟!](\\s|$)"));
    for (size_t i = 0; i < _catalog().size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto &question = _catalog()[i].question;
        EXPECT_FALSE(question.title.isEmpty());
        EXPECT_FALSE(question.answer.isEmpty());
        // The size is in UTF-16 code units, not bytes; an Arabic letter counts as one here.
        EXPECT_LT(question.answer.size(), 200);
        const auto sentences = question.answer.count(sentenceEnd);
        EXPECT_GE(sentences, 1);
        EXPECT_LE(sentences, 3);
        // The separator includes its spaces, so "أ ← ب" has two steps while an arrow without
        // spaces would not split.
        const auto steps = question.path.split(QStringLiteral(" ← ")).size();
        EXPECT_GE(steps, 2);
        EXPECT_LE(steps, 7);
        const auto words = question.terms.split(u' ', Qt::SkipEmptyParts).size();
        EXPECT_GE(words, 3);
        EXPECT_LE(words, 13);
    }
}

TEST(OfficeFaqSearchTest, NormalisingAndSplittingGiveTheSearchTerms)
{
    // The cases cover one rule each: letter variants fold together, question words and single
    // letters drop out, vowel marks and the stretching stroke vanish, punctuation and dashes split
    // words, and Arabic digits survive. A repeated word stays twice in the list.
    const struct {
        const char *text;
        QStringList terms;
    } cases[] = {
        { "الإجازة", utf8Texts({ "اجازه" }) },
        { "الاجازه", utf8Texts({ "اجازه" }) },
        { "كيف أضيف مستند", utf8Texts({ "اضيف", "مستند" }) },
        { "مُسْتَنَـد؟! Upload—File", utf8Texts({ "مستند", "upload", "file" }) },
        { "إلى على ى", {} },
        { "How to", {} },
        { "i a ب", {} },
        // A four-letter word keeps its article, a five-letter one loses it.
        { "الحق الحكم", utf8Texts({ "الحق", "حكم" }) },
        { "مستند مستند ٣٤", utf8Texts({ "مستند", "مستند", "٣٤" }) },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(termsOf(QString::fromUtf8(c.text)), c.terms) << c.text;
    }
    // Outer spaces go, the four alef forms become a bare alef, the tab becomes a space and Latin
    // letters turn lower case.
    EXPECT_EQ(_normalize(QStringLiteral("  أإآٱ ى ة\tTEXT  ")), QStringLiteral("اااا ي ه text"));
}

TEST(OfficeFaqSearchTest, TheCataloguesResultsFollowTheScore)
{
    const auto &catalog = _catalog();
    const auto found = results(catalog, QStringLiteral("كيف أضيف مستند"), std::nullopt);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(positions(found, catalog).front(), 1);
    // The exact score is pinned, so a change to the weights or to the first entry's wording has to
    // be made here too.
    EXPECT_EQ(found.front().score, 34);

    // Text made up only of dropped words finds nothing, with or without a topic. That differs from
    // a blank query, which below returns the whole catalogue in order.
    for (const char *words : { "كيف", "how to", "   كيف   " }) {
        EXPECT_TRUE(results(catalog, QString::fromUtf8(words), std::nullopt).empty()) << words;
        for (const QString &topic : _topics()) {
            EXPECT_TRUE(results(catalog, QString::fromUtf8(words), topic).empty()) << words;
        }
    }
    std::vector<int> all(96);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(positions(results(catalog, QStringLiteral("  "), std::nullopt), catalog), all);
    // The topic applies before the search.
    EXPECT_TRUE(results(catalog, QStringLiteral("اجازه"), QStringLiteral("القوالب")).empty());
    // The same word does match under this topic, which shows that the empty result above comes
    // from the topic and not from the word.
    EXPECT_FALSE(results(catalog, QStringLiteral("اجازه"), QStringLiteral("شؤون الموظفين")).empty());
}

TEST(OfficeFaqSearchTest, HalfTheTermsKeepAnEntryAndEqualScoresKeepCatalogueOrder)
{
    // The last entry holds its searched word only in the answer, so finding it by "ايجار" shows
    // that answers are searched as well as titles.
    const std::vector<FaqEntry> catalog {
        { { .title = QStringLiteral("عقد") }, QStringLiteral("أ") },
        { { .title = QStringLiteral("بيع") }, QStringLiteral("أ") },
        { { .title = QStringLiteral("عقد بيع") }, QStringLiteral("ب") },
        { { .title = QStringLiteral("سطر"), .answer = QStringLiteral("ايجار") }, QStringLiteral("ب") },
    };
    const struct {
        const char *query;
        std::optional<QString> topic;
        std::vector<int> positions;
    } cases[] = {
        // Two terms: one found is enough; the entry with both comes first, then ties in order.
        { "عقد ايجار", std::nullopt, { 1, 3, 4 } },
        { "بيع عقد", std::nullopt, { 3, 1, 2 } },
        // Three terms: one of them is not enough.
        { "عقد بيع ايجار", std::nullopt, { 3 } },
        { "عقد", QStringLiteral("ب"), { 3 } },
        { "سطر", QStringLiteral("أ"), {} },
    };
    // For the three-word query, entries 1, 2 and 4 each hold one word of three, under half, and
    // drop out; entry 3 holds two of three and stays.
    for (const auto &c : cases) {
        EXPECT_EQ(positions(results(catalog, QString::fromUtf8(c.query), c.topic), catalog), c.positions)
            << c.query;
    }
}

class OfficeFaqPageTest : public test::PageTest {
protected:
    // The result cards as drawn, and whether each is open.
    std::vector<std::pair<QString, bool>> cards(OfficeFaqPage &page) const
    {
        std::vector<std::pair<QString, bool>> out;
        // The search goes through all nested widgets and takes hidden ones too, so the size of the
        // result is the number of cards built.
        for (QWidget *card : page.list()->widget()->findChildren<QWidget *>(QStringLiteral("question"))) {
            QToolButton *toggle = card->findChild<QToolButton *>(QStringLiteral("expand"));
            out.emplace_back(toggle->text(), toggle->isChecked());
        }
        return out;
    }
};

TEST_F(OfficeFaqPageTest, EveryKeystrokeAndTopicStartsTheListAfresh)
{
    OfficeFaqPage &page = open<OfficeFaqPage>();
    auto shown = cards(page);
    ASSERT_EQ(shown.size(), 96u);
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](const auto &card) { return card.second; }));
    EXPECT_EQ(shown.front().first, _catalog().front().question.title);

    // Typed as an input method would: QTest types only Latin keys.
    page.searchField()->insert(QStringLiteral("كيف أضيف مستند"));
    // With text in the field the first result opens by itself, whereas the unsearched list above
    // has all its cards closed.
    shown = cards(page);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::make_pair(_catalog().front().question.title, true));
    // Opening another card and typing again: only the first is open, at the top of the list.
    page.list()
        ->widget()
        ->findChildren<QWidget *>(QStringLiteral("question"))[1]
        ->findChild<QToolButton *>(QStringLiteral("expand"))
        ->setChecked(true);
    // Scrolled to the end first, so that the value 0 after the next key shows a real return to the
    // top.
    page.list()->verticalScrollBar()->setValue(page.list()->verticalScrollBar()->maximum());
    QTest::keyClick(page.searchField(), Qt::Key_Backspace);
    shown = cards(page);
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const auto &card) { return card.second; }), 1);
    EXPECT_TRUE(shown.front().second);
    EXPECT_EQ(page.list()->verticalScrollBar()->value(), 0);
    auto *noMatch = page.findChild<QLabel *>(QStringLiteral("no-match"));
    EXPECT_TRUE(noMatch->isHidden());

    // A topic without a match shows the no-match line in place of the list.
    page.topicChoice()->setCurrentIndex(page.topicChoice()->findData(QStringLiteral("القوالب")));
    EXPECT_TRUE(page.list()->isHidden());
    EXPECT_FALSE(noMatch->isHidden());
    // The backspace took the last letter off the typed word, so the whole word found here belongs
    // to the line's own text, not to an echo of the query.
    EXPECT_TRUE(noMatch->text().contains(QStringLiteral("مستند")));
    EXPECT_TRUE(noMatch->text().contains(QStringLiteral("جلسة")));
    // Clearing the text keeps the topic, which leaves the two entries the catalogue has under it.
    page.searchField()->clear();
    EXPECT_EQ(cards(page).size(), 2u);
    page.topicChoice()->setCurrentIndex(0);
    EXPECT_EQ(cards(page).size(), 96u);
}

TEST_F(OfficeFaqPageTest, TheListReadsRightToLeftInBothFaces)
{
    for (const char *language : { "en", "ar" }) {
        SCOPED_TRACE(language);
        language_ = language;
        OfficeFaqPage &page = open<OfficeFaqPage>();
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("title"))->text(),
            QString::fromUtf8(*language == 'a' ? "الأسئلة الشائعة" : "Frequently asked questions"));
        EXPECT_EQ(page.topicChoice()->itemText(0),
            QString::fromUtf8(*language == 'a' ? "كل اللوحات" : "All topics"));
        // The list is right to left even in the English interface; the page around it is only
        // checked for that in Arabic.
        EXPECT_TRUE(test::laidOutRightToLeft(page.list()));
        if (*language == 'a') {
            EXPECT_TRUE(test::laidOutRightToLeft(&page));
        }
        closePage();
    }
}

} // namespace
} // namespace rarade
