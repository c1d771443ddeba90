/*
 * Drives the zakat calculator page as a user would, by answering drop-downs, typing and pressing
 * buttons, then checks the labels, links and report that come out. The fixture opens the page on
 * the money kind, and its helpers build widget names from the form's current kind, so a test has
 * to pick a kind before it answers that kind's questions. Answers go in first, then calculate()
 * brings up the result that shownText() reads, and zakatReport() is fed from the same form. The
 * last two tests leave the page aside and check how the two-line list delegate splits text and
 * where it paints it.
 */
#include "app/calculators/pages/zakat_calculator_page.h"
#include "app/ui/notices.h"

#include "inheritance_page_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

namespace rarade::test {
namespace {

// The expected texts are Arabic literals in UTF-8, which have to be decoded as such before they
// can equal a label's QString.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class ZakatPageTest : public PageTest {
protected:
    // The page gets the recorder's opener, so a pressed source button ends up in links_ and the
    // tests can also make it fail. page_ is a plain pointer to the page that open() returns by
    // reference.
    void SetUp() override
    {
        language_ = "ar";
        PageTest::SetUp();
        ZakatCalculatorOptions options;
        options.openLink = links_.opener();
        page_ = &open<ZakatCalculatorPage>(identity_, std::move(options));
    }

    // A null result is what the tests read as "not on screen", so EXPECT_FALSE(find(...)) checks
    // that something is absent.
    template<class T = QWidget> T *find(const QString &name) { return shown<T>(*page_, name); }

    // Read from the form at each call, so the names that choose() and type() build follow a
    // pickKind() made just before.
    QString kind() const { return page_->controller().form().kind(); }

    // Chooses an answer in the drop-down of a question, whatever its answer so far.
    void choose(const char *key, const char *value)
    {
        // A question's combo carries its answer at the end of its name: zakat-money-hawl- while
        // unanswered, zakat-money-hawl-yes after a yes. Matching on the part before the answer
        // finds it in either state, and the closing dash stops one key from matching a longer one.
        const QString prefix = QStringLiteral("zakat-") + kind() + QLatin1Char('-') + QString::fromLatin1(key)
            + QLatin1Char('-');
        settle();
        QComboBox *combo = nullptr;
        for (auto *candidate : page_->findChildren<QComboBox *>()) {
            // Combos of questions that are not on display can still be children of the page, so
            // the name alone does not settle the match.
            if (candidate->objectName().startsWith(prefix) && candidate->isVisibleTo(page_)) {
                combo = candidate;
            }
        }
        // A failed ASSERT in a helper returns from the helper alone; the calling test runs on.
        ASSERT_NE(combo, nullptr) << key;
        const int index = combo->findData(QString::fromLatin1(value));
        ASSERT_GE(index, 0) << value;
        // Setting the index from code would not emit activated(), which Qt keeps for a user's
        // choice, so the signal is sent by hand.
        Q_EMIT combo->activated(index);
        // The answer now has to be part of a shown widget's name, which proves that the form took
        // it and the page followed.
        EXPECT_TRUE(find(prefix + QString::fromLatin1(value))) << key;
    }

    void type(const char *key, const QString &text)
    {
        auto *field = find<QLineEdit>(
            QStringLiteral("zakat-") + kind() + QLatin1Char('-') + QString::fromLatin1(key));
        ASSERT_NE(field, nullptr) << key;
        // With the old text selected, the first key replaces it, so calling type() again on a
        // filled field does not append to it.
        field->selectAll();
        // Key events carry the text, so that Arabic-Indic digits are typed as they are.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            // sendEvent() delivers before it returns and takes no ownership, which is why the
            // event can live on the stack.
            QApplication::sendEvent(field, &press);
        }
    }

    void pickKind(const char *value)
    {
        auto *combo = find<QComboBox>(QStringLiteral("zakat-kind"));
        ASSERT_NE(combo, nullptr);
        Q_EMIT combo->activated(combo->findData(QString::fromLatin1(value)));
    }

    void calculate()
    {
        find<QPushButton>(QStringLiteral("zakat-calculate"))->click();
        ASSERT_TRUE(find(QStringLiteral("zakat-result")));
    }

    // A missing label gives a marker text, so a comparison fails with a readable message instead
    // of following a null pointer.
    QString shownText(const char *name)
    {
        auto *label = find<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Needs the page to be on money, since the keys are looked up under the current kind. It can
    // be called again with another amount, because both helpers replace earlier answers.
    void fillMoney(const QString &amount)
    {
        choose("ownership", "yes");
        choose("hawl", "yes");
        type("amount", amount);
        type("gold_price", QStringLiteral("25"));
        choose("other_assets", "no");
    }

    ZakatCalculatorPage *page_ = nullptr;
    RecordingLinks links_;
    CalculatorOfficeIdentity identity_;
};

TEST_F(ZakatPageTest, ANewPageIsOnMoneyWithTodaysDate)
{
    EXPECT_EQ(find<QComboBox>(QStringLiteral("zakat-kind"))->currentText(), s("النقود والمدخرات"));
    auto *date = find<QLineEdit>(QStringLiteral("zakat-money-price_date"));
    ASSERT_NE(date, nullptr);
    // The expected date comes from the test's clock, turned from UTC to local time, so the check
    // does not hang on the real date. The field itself stays left to right inside a right-to-left
    // page.
    EXPECT_EQ(date->text(), time_.nowUtc().toLocalTime().date().toString(Qt::ISODate));
    EXPECT_EQ(date->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(find(QStringLiteral("zakat-money-hawl-")));
    EXPECT_TRUE(find(QStringLiteral("zakat-money-amount")));
    EXPECT_FALSE(find(QStringLiteral("zakat-result")));
    EXPECT_TRUE(laidOutRightToLeft(page_));
}

TEST_F(ZakatPageTest, SwitchingKindsRestoresAnswersAndClearsTheResult)
{
    fillMoney(QStringLiteral("10000"));
    calculate();
    pickKind("gold");
    EXPECT_FALSE(find(QStringLiteral("zakat-result")));
    EXPECT_TRUE(find(QStringLiteral("zakat-gold-metal_use-")));
    choose("ownership", "yes");
    // Ownership is the one answer given for gold here, and calculate() still expects a result to
    // be shown.
    calculate();
    pickKind("money");
    EXPECT_FALSE(find(QStringLiteral("zakat-result")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("zakat-money-amount"))->text(), QStringLiteral("10000"));
    EXPECT_TRUE(find(QStringLiteral("zakat-money-ownership-yes")));

    calculate();
    auto *field = find<QLineEdit>(QStringLiteral("zakat-money-amount"));
    // The click adds one digit to the restored text, 10000 to 100000, and that single edit must
    // take the old result away.
    QTest::keyClicks(field, QStringLiteral("0"));
    EXPECT_FALSE(find(QStringLiteral("zakat-result-card")));
    // Were the field rebuilt on each edit, the user would lose focus and cursor in the middle of a
    // number, so the pointer itself is compared.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("zakat-money-amount")), field); // still the field being typed in
    EXPECT_EQ(field->text(), QStringLiteral("100000"));
}

TEST_F(ZakatPageTest, LawfulJewelleryAsksOnlyItsOwnQuestions)
{
    pickKind("gold");
    choose("metal_use", "lawful_jewelry");
    settle();
    // Collects whatever gold widgets are visible, of any type, so a weight or purity field left on
    // the page would break the exact comparison below. The order of the names counts too.
    QStringList asked;
    for (auto *widget : page_->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name.startsWith(QLatin1String("zakat-gold-")) && widget->isVisibleTo(page_)) {
            asked << name;
        }
    }
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("zakat-gold-ownership-"),
            QStringLiteral("zakat-gold-metal_use-lawful_jewelry"),
            QStringLiteral("zakat-gold-jewelry_conditions-") }));
}

TEST_F(ZakatPageTest, MoneyResults)
{
    // A fortieth of 10000 is 250.000, and Arabic-Indic digits must give the same. For 10000.001
    // the fortieth is 250.000025, and the expected 250.001 shows that the remainder is rounded up
    // to the next thousandth, not to the nearest.
    const std::vector<std::pair<QString, const char *>> cases = {
        { QStringLiteral("10000"), "250.000 ر.ع." },
        { s("١٠٠٠٠"), "250.000 ر.ع." },
        { QStringLiteral("10000.001"), "250.001 ر.ع." },
    };
    for (const auto &[amount, due] : cases) {
        fillMoney(amount);
        calculate();
        EXPECT_EQ(shownText("zakat-result"), s("ربع العشر من الوعاء الزكوي المدخل.")) << amount.toStdString();
        EXPECT_EQ(shownText("zakat-amount"), s(due)) << amount.toStdString();
    }
    // The valuation date inside the Arabic note reads as written, left to right.
    const QString prefix = s("تاريخ التقييم اليدوي: ");
    QStringList dateNotes;
    // This search does not look at visibility, so finding exactly one note after three
    // calculations also shows that the earlier results left none behind.
    for (const QLabel *label : page_->findChildren<QLabel *>()) {
        if (label->text().startsWith(prefix)) {
            dateNotes.push_back(label->text());
        }
    }
    ASSERT_EQ(dateNotes.size(), 1);
    const QString date = dateNotes.front().mid(prefix.size());
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without the pair, the digits and
    // dashes of the date could be reordered by the Arabic around them.
    EXPECT_TRUE(date.startsWith(QChar(0x2066)) && date.endsWith(QChar(0x2069))) << date.toStdString();
}

TEST_F(ZakatPageTest, MetalAndHerdResults)
{
    pickKind("gold");
    choose("ownership", "yes");
    choose("metal_use", "saving");
    type("weight", QStringLiteral("100"));
    type("purity", QStringLiteral("21"));
    choose("other_assets", "no");
    choose("hawl", "yes");
    calculate();
    // 100 g of 21 out of 24 holds 87.5 g of pure gold, and a fortieth of that is 2.1875 g, shown
    // with six decimals.
    EXPECT_EQ(shownText("zakat-amount"), s("2.187500 غرام ذهب خالص"));

    pickKind("cattle");
    choose("ownership", "yes");
    choose("herd_purpose", "breeding");
    type("count", QStringLiteral("120"));
    // Only the first entry spells out std::pair; the element type is deduced from it and the bare
    // braces after it convert to that type.
    for (const auto &[key, value] : { std::pair { "grazing", "yes" }, { "working", "no" },
             { "mixed_herd", "no" }, { "special_herd", "no" }, { "hawl", "yes" } }) {
        choose(key, value);
    }
    calculate();
    // For this herd the amount label holds a sentence instead of a quantity: a ruling is needed,
    // and the cheaper choice is not made automatically.
    EXPECT_EQ(shownText("zakat-amount"), s("تعيين شرعي مطلوب؛ لا تختار الأقل سعراً آلياً."));
    EXPECT_TRUE(find(QStringLiteral("zakat-source-livestock")));
}

TEST_F(ZakatPageTest, SourcesOpenAndAFailureShowsTheMessageForFourSeconds)
{
    fillMoney(QStringLiteral("10000"));
    calculate();
    auto *money = find<QPushButton>(QStringLiteral("zakat-source-money"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text(), s("المصدر: دار الإفتاء الأردنية — النقود والديون، فتوى 4318"));
    money->click();
    ASSERT_EQ(links_.opened.size(), 1);
    EXPECT_TRUE(links_.opened.at(0).startsWith(QLatin1String("https://")));
    // The board is asked for with the test's clock, so the advance() calls below decide when its
    // message runs out.
    NoticeBoard *board = NoticeBoard::of(page_->window(), time_);
    EXPECT_EQ(board->current(), QString());

    links_.fail = true;
    find<QPushButton>(QStringLiteral("zakat-source-minhaj"))->click();
    EXPECT_EQ(board->current(), s("تعذر فتح المرجع."));
    EXPECT_EQ(shownText("zakat-amount"), s("250.000 ر.ع.")); // nothing else changes
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("zakat-money-amount"))->text(), QStringLiteral("10000"));
    // At 3999 ms the message still stands, and one more millisecond, 4000 in all, removes it. The
    // pair of steps pins the limit from both sides.
    time_.advance(std::chrono::milliseconds(3999));
    EXPECT_EQ(board->current(), s("تعذر فتح المرجع."));
    time_.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(board->current(), QString());
    EXPECT_TRUE(find(QStringLiteral("zakat-result")));
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ZakatPageTest, MoneyReport)
{
    fillMoney(QStringLiteral("10000"));
    calculate();
    EXPECT_TRUE(find(QStringLiteral("calculator-print")));
    ZakatForm &form = page_->controller().form();
    // The result is dereferenced, so this has to come after calculate(). The report is built from
    // the form's data and not from the labels on screen.
    const CalculatorReport report = zakatReport(form.kind(), form.answers(), *form.result());
    EXPECT_EQ(report.title, s("حاسبة الزكاة — النقود والمدخرات — مراجعة تجريبية"));
    EXPECT_EQ(report.rulesLabel, QStringLiteral("ZAKAT-TRIAL-1"));
    EXPECT_TRUE(report.review);
    EXPECT_EQ(report.summary, (QStringList { s("ربع العشر من الوعاء الزكوي المدخل."), s("250.000 ر.ع.") }));
    EXPECT_EQ(report.columns, (QStringList { s("البيان"), s("القيمة") }));
    const QString today = time_.nowUtc().toLocalTime().date().toString(Qt::ISODate);
    // The first three rows were not entered by fillMoney(): purity, crop unit and date already
    // have values, and the report lists them even for money. The other five stand in the order in
    // which fillMoney() gives its answers.
    const QList<QStringList> rows = { { s("نقاوة المعدن"), QStringLiteral("24") },
        { s("وحدة المحصول"), s("صاع شرعي") }, { s("تاريخ التقييم"), today },
        { s("الإسلام والملك التام"), s("نعم") }, { s("الحول الهجري"), s("نعم") },
        { s("الوعاء الزكوي بالريال العماني"), QStringLiteral("10000") },
        { s("سعر غرام الذهب الخالص بالريال"), QStringLiteral("25") },
        { s("أموال أو محاصيل أخرى مؤثرة في النصاب"), s("لا") } };
    EXPECT_EQ(report.rows, rows);
    ASSERT_GE(report.notes.size(), 4);
    // Counted from the end, so that the notes before the disclaimer and the three references can
    // vary in number.
    const QStringList last = report.notes.mid(report.notes.size() - 4);
    EXPECT_EQ(last.at(0), s("نسخة حسابية تجريبية غير معتمدة شرعياً؛ لا تثبت أهلية المستحق أو نية الإخراج."));
    EXPECT_EQ(last.mid(1),
        (QStringList { s("المرجع: ") + zakatSource(QStringLiteral("money")).link,
            s("المرجع: ") + zakatSource(QStringLiteral("minhaj")).link,
            s("المرجع: ") + zakatSource(QStringLiteral("land")).link }));

    // An answer whose question has gone still stands in the report.
    pickKind("gold");
    choose("metal_use", "lawful_jewelry");
    choose("jewelry_conditions", "yes");
    // Going from lawful jewellery to saving takes the conditions question off the page, after it
    // was answered. The order matters, because choose() can answer only a question that is on
    // display.
    choose("metal_use", "saving");
    calculate();
    const CalculatorReport gold = zakatReport(form.kind(), form.answers(), *form.result());
    EXPECT_TRUE(gold.rows.contains(QStringList { s("شروط الحلي المباح"), s("نعم") }));
    EXPECT_TRUE(gold.rows.contains(QStringList { s("غرض المعدن"), s("ادخار") }));
}

// Sixty words are far too wide for two lines of 200 pixels. The second line must fit with its
// ellipsis counted in, while a text that fits comes back as a single line with no empty second
// one.
TEST(TwoLineItemDelegate, LongItemsTakeTwoLinesAndAnEllipsis)
{
    const QFont font;
    const QFontMetrics metrics(font);
    const QString word = QStringLiteral("word ");
    const QString longText = word.repeated(60).trimmed();
    const QStringList lines = TwoLineItemDelegate::lines(longText, font, 200);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(1).endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(lines.at(1)), 200);
    EXPECT_EQ(TwoLineItemDelegate::lines(QStringLiteral("short"), font, 200),
        QStringList { QStringLiteral("short") });
}

TEST(TwoLineItemDelegate, AnItemsTextStartsOnItsListsSideWhateverTheApplicationsDirection)
{
    // The two mixed rows carry the weight: where list and application agree, a delegate that
    // looked at the wrong one would still pass.
    const struct {
        const char *name;
        Qt::LayoutDirection list;
        Qt::LayoutDirection application;
    } rows[] = {
        { "right to left in a right-to-left application", Qt::RightToLeft, Qt::RightToLeft },
        { "right to left in a left-to-right application", Qt::RightToLeft, Qt::LeftToRight },
        { "left to right in a right-to-left application", Qt::LeftToRight, Qt::RightToLeft },
        { "left to right in a left-to-right application", Qt::LeftToRight, Qt::LeftToRight },
    };
    // The application's direction is global state shared with other tests in the process, so it is
    // kept here and set again at the end.
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("short")));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::setLayoutDirection(row.application);
        QListView list;
        list.setLayoutDirection(row.list);
        list.setModel(&model);
        // setItemDelegate() does not take ownership; the list as parent is what deletes the
        // delegate.
        list.setItemDelegate(new TwoLineItemDelegate(&list));
        QPalette palette = list.palette();
        // Black on white makes the text measurable: a pixel with a grey value under 128 counts as
        // text in the scan below.
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        list.setPalette(palette);
        list.resize(400, 80);
        list.show();
        QCoreApplication::processEvents();
        const QImage image = list.viewport()->grab().toImage();
        const QRect item = list.visualRect(model.index(0, 0));
        // The bounds start outside the image on opposite sides, so the first dark pixel sets both.
        // If nothing was painted, right stays at -1 and the assertion after the scan fails.
        int left = image.width();
        int right = -1;
        for (int y = item.top(); y <= item.bottom(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, 0);
        if (row.list == Qt::RightToLeft) {
            // Text on the right must lie wholly in the right half, so its leftmost pixel is
            // tested; for a left-to-right list it is the rightmost one.
            EXPECT_GT(left, image.width() / 2);
        } else {
            EXPECT_LT(right, image.width() / 2);
        }
    }
    QGuiApplication::setLayoutDirection(before);
}

} // namespace
} // namespace rarade::test
