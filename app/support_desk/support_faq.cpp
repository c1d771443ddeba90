/*
 * Searches the built-in questions and shows the matches as expandable cards. The query and the
 * catalogue's text go through the same two steps, _normalize() and then _terms(), so both are
 * compared in one spelling; results() scores entries by the words they share with the query. The
 * page keeps the current query and topic, and a change of either runs refresh(), which replaces
 * results_ and rebuilds the cards. Results point into the catalogue instead of copying it, so the
 * catalogue has to outlive them.
 */
#include "app/support_desk/support_faq.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/expandable_card.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/palette.h"
#include "app/ui/typography.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

namespace office_faq {

namespace {

// Applied to lower-case text, which is why A to Z is absent. Arabic-Indic digits pass as they are,
// so ٣ in a query does not match a 3 in an entry.
bool kept(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || (c >= 0x0621 && c <= 0x063A)
        || (c >= 0x0641 && c <= 0x064A) || (c >= 0x0660 && c <= 0x0669) || c == u' ';
}

// These marks vanish without leaving a space. Were they treated like punctuation, a shadda or a
// tatweel inside a word would split it into two terms.
bool dropped(char16_t c)
{
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x0640;
}

// Runs before kept(): alef wasla (0x0671) lies outside the ranges there and would otherwise become
// a space. Folding lets a query typed with a bare alef find a title spelled with a hamza.
char16_t unified(char16_t c)
{
    switch (c) {
    case u'أ':
    case u'إ':
    case u'آ':
    case u'ٱ':
        return u'ا';
    case u'ى':
        return u'ي';
    case u'ة':
        return u'ه';
    default:
        return c;
    }
}

// The words stand here in the spelling _normalize() gives, since _terms() looks them up after it:
// كيفية is listed as كيفيه and إلى as الي. A word added in its ordinary spelling might not be
// found.
const QSet<QString> &stopWords()
{
    static const QSet<QString> words { QStringLiteral("كيف"), QStringLiteral("كيفيه"), QStringLiteral("اين"),
        QStringLiteral("وين"), QStringLiteral("فين"), QStringLiteral("هل"), QStringLiteral("يمكن"),
        QStringLiteral("استطيع"), QStringLiteral("اريد"), QStringLiteral("ابغي"), QStringLiteral("اجد"),
        QStringLiteral("القي"), QStringLiteral("عن"), QStringLiteral("او"), QStringLiteral("من"),
        QStringLiteral("في"), QStringLiteral("الي"), QStringLiteral("علي"), QStringLiteral("ما"),
        QStringLiteral("هناك"), QStringLiteral("لي"), QStringLiteral("ممكن"), QStringLiteral("please"),
        QStringLiteral("where"), QStringLiteral("how"), QStringLiteral("i"), QStringLiteral("can"),
        QStringLiteral("to"), QStringLiteral("the") };
    return words;
}

QSet<QString> termSet(const QString &text)
{
    const QStringList terms = _terms(_normalize(text));
    return QSet<QString>(terms.begin(), terms.end());
}

} // namespace

QString _normalize(const QString &text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar qc : lower) {
        const char16_t c = qc.unicode();
        if (dropped(c)) {
            continue;
        }
        // For example القضيّة؟ loses its shadda, ends in ه instead of ة, and has its question mark
        // made a space, which simplified() then trims: القضيه.
        const char16_t one = unified(c);
        out.append(kept(one) ? QChar(one) : QChar(u' '));
    }
    return out.simplified();
}

QStringList _terms(const QString &normalized)
{
    QStringList out;
    const QString article = QStringLiteral("ال");
    for (const QString &word : normalized.split(u' ', Qt::SkipEmptyParts)) {
        if (word.size() < 2 || stopWords().contains(word)) {
            continue;
        }
        // The length test leaves at least three letters: المستند (7) becomes مستند, while a
        // four-letter word such as الان stays whole.
        out << (word.size() > 4 && word.startsWith(article) ? word.mid(2) : word);
    }
    return out;
}

std::vector<FaqResult> results(
    const std::vector<FaqEntry> &catalog, const QString &query, const std::optional<QString> &topic)
{
    std::vector<FaqResult> base;
    for (const FaqEntry &entry : catalog) {
        if (!topic || entry.topic == *topic) {
            base.push_back({ &entry.question, 0 });
        }
    }
    if (query.trimmed().isEmpty()) {
        return base;
    }
    const QString q = _normalize(query);
    const QStringList wanted = _terms(q);
    std::vector<FaqResult> found;
    // A query of nothing but stop words, single letters or punctuation matches no entry, unlike a
    // blank one, which lists the whole topic.
    if (wanted.isEmpty()) {
        return found;
    }
    for (const FaqResult &candidate : base) {
        const FaqQuestion &question = *candidate.question;
        // Worked out afresh on every keystroke: 96 entries need no index.
        const QSet<QString> inTitleAndTerms = termSet(question.title + u' ' + question.terms);
        const QSet<QString> inBody = termSet(question.answer + u' ' + question.path);
        const QSet<QString> inTitle = termSet(question.title);
        int matched = 0, heading = 0, listed = 0;
        for (const QString &term : wanted) {
            const bool listedHere = inTitleAndTerms.contains(term);
            matched += listedHere || inBody.contains(term);
            heading += inTitle.contains(term);
            listed += listedHere;
        }
        // At least half the query's words must occur in the entry: one of two is enough (2 < 2 is
        // false), one of three is not (2 < 3).
        if (2 * matched < wanted.size()) {
            continue;
        }
        // The whole normalised query, stop words and articles included, earns 20 when it stands
        // inside the title. A word adds 10 when in the title (4 + 4 + 2), 6 when in the search
        // terms but not the title, and 4 when just in the answer or path.
        const int whole = _normalize(question.title).contains(q) ? 20 : 0;
        found.push_back({ &question, whole + 4 * matched + 4 * heading + 2 * listed });
    }
    std::stable_sort(
        found.begin(), found.end(), [](const FaqResult &a, const FaqResult &b) { return a.score > b.score; });
    return found;
}

} // namespace office_faq

OfficeFaqPage::OfficeFaqPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("OfficeFaqPage"));
    const DesktopPalette palette = context.theme().paletteOrDefault();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(12);
    column->addWidget(plainLabel(inlineText(arabic_, u"الأسئلة الشائعة", u"Frequently asked questions"), this,
        { .name = "title", .role = TextRole::headlineSmall }));

    column->addWidget(
        plainLabel(inlineText(arabic_, u"اكتب سؤالك", u"Search questions"), this, "search-label"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(
        inlineText(arabic_, u"مثل كيف أضيف مستندًا إلى القضية؟", u"For example, upload document"));
    search_->setAccessibleName(inlineText(arabic_, u"اكتب سؤالك", u"Search questions"));
    search_->setClearButtonEnabled(true);
    search_->addAction(glyphIcon(filledIcon("search"), 20, palette.ink()), QLineEdit::LeadingPosition);
    column->addWidget(search_);

    auto *topicLine = new QHBoxLayout;
    const QString topicLabel = inlineText(arabic_, u"موضوع السؤال", u"Question topic");
    topicLine->addWidget(plainLabel(topicLabel, this, { .name = "topic-label", .wrap = false }));
    topic_ = new QComboBox(this);
    topic_->setObjectName(QStringLiteral("topic"));
    topic_->setAccessibleName(topicLabel);
    // This item carries no data, which the handler below reads as no topic; a topic's item carries
    // its own text for the comparison in results().
    topic_->addItem(inlineText(arabic_, u"كل اللوحات", u"All topics"));
    for (const QString &topic : office_faq::_topics()) {
        topic_->addItem(topic, topic);
    }
    topicLine->addWidget(topic_, 1);
    column->addLayout(topicLine);

    list_ = scrollArea(this);
    list_->setObjectName(QStringLiteral("results"));
    cards_ = new QWidget;
    // The entries are Arabic in both faces.
    cards_->setLayoutDirection(Qt::RightToLeft);
    cardsColumn_ = new QVBoxLayout(cards_);
    cardsColumn_->setContentsMargins(0, 0, 0, 16);
    cardsColumn_->setSpacing(8);
    // The stretch stays last in the column: it holds the cards at the top, and refresh() counts on
    // it when clearing and inserting.
    cardsColumn_->addStretch(1);
    list_->setWidget(cards_);
    list_->setWidgetResizable(true);
    list_->setLayoutDirection(Qt::RightToLeft);
    column->addWidget(list_, 1);

    noMatch_ = tintedLabel(
        inlineText(arabic_, u"لم نجد إجابة مطابقة. جرّب كلمات مثل «مستند» أو «جلسة».",
            u"No matching answer was found. Try words such as «مستند» (document) or «جلسة» (hearing)."),
        Tint::muted, this, { .name = "no-match" });
    noMatch_->setAlignment(Qt::AlignCenter);
    column->addWidget(noMatch_);
    column->addStretch(0);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
        query_ = text;
        refresh();
    });
    // Connected after the choices are filled, since adding the first one changes the current index
    // and would run refresh() before list_ and noMatch_ exist.
    connect(topic_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant topic = topic_->itemData(index);
        selectedTopic_ = topic.isValid() ? std::optional<QString>(topic.toString()) : std::nullopt;
        refresh();
    });
    refresh();
}

void OfficeFaqPage::refresh()
{
    results_ = office_faq::results(office_faq::_catalog(), query_, selectedTopic_);
    while (cardsColumn_->count() > 1) {
        QLayoutItem *item = cardsColumn_->takeAt(0);
        if (QWidget *piece = item->widget()) {
            // Deleting a layout item leaves its widget alive, so the card is taken away
            // separately.
            retire(piece);
        }
        delete item;
    }
    const bool opened = !query_.trimmed().isEmpty();
    const QString where = QStringLiteral("أين تجده في التطبيق");
    for (size_t i = 0; i < results_.size(); ++i) {
        const office_faq::FaqQuestion &question = *results_[i].question;
        auto *body = new QWidget;
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 4, 0, 4);
        lines->addWidget(plainLabel(question.answer, body, "answer"));
        lines->addWidget(plainLabel(where, body, { .name = "where", .role = TextRole::labelLarge }));
        QLabel *path = plainLabel(question.path, body, "path");
        path->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(path);
        QWidget *card = expandableCard(question.title, body, cards_, QStringLiteral("question"));
        cardsColumn_->insertWidget(cardsColumn_->count() - 1, card);
        // The best match opens by itself, but a blank query leaves the cards closed.
        if (i == 0 && opened) {
            expandToggle(card)->setChecked(true);
        }
    }
    list_->setVisible(!results_.empty());
    noMatch_->setVisible(results_.empty());
    list_->verticalScrollBar()->setValue(0);
}

} // namespace rarade

#include "moc_support_faq.cpp"
