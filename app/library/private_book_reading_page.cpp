/*
 * Builds the reader for one private book: a bar with its title and PDF button, then a scrolling
 * column of book facts, folding sections, a text search and its result cards. The constructor lays
 * out once what comes from the book's record, while what varies with a search is written by
 * present() and rebuildItems(). Input goes to the controller, which answers through two signals:
 * changed leads to present(), and rowsChanged of its item list leads to rebuildItems(), which ends
 * in present() as well. Page number, total, busy flag and error live in the controller; the
 * widgets mirror them.
 */
#include "app/library/private_book_reading_page.h"

#include "app/library/card_refill.h"
#include "app/library/private_list.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The heading of a part that opens and closes, closed at first: its chevron turns as it does.
QPushButton *toggleHeading(const QString &title, const char *name, QWidget *parent)
{
    // The colour is read once and captured by value below, so a heading keeps the colour it was
    // made with through each change of its chevron.
    const QColor ink = Theme::of(parent).scheme.primary;
    auto *toggle = new QPushButton(glyphIcon(filledIcon("expand_more"), 20, ink), title, parent);
    toggle->setObjectName(QString::fromLatin1(name));
    toggle->setCheckable(true);
    setButtonVariant(toggle, "text");
    QObject::connect(toggle, &QPushButton::toggled, toggle, [toggle, ink](bool open) {
        toggle->setIcon(glyphIcon(filledIcon(open ? "expand_less" : "expand_more"), 20, ink));
    });
    return toggle;
}

// A section under such a heading.
QVBoxLayout *collapsedSection(const QString &title, const char *name, QWidget *parent, QVBoxLayout *into)
{
    QPushButton *toggle = toggleHeading(title, name, parent);
    auto *row = new QHBoxLayout;
    row->addWidget(toggle);
    row->addStretch();
    into->addLayout(row);
    auto *body = new QWidget(parent);
    body->setObjectName(QString::fromLatin1(name) + QStringLiteral("-body"));
    // The toggled signal fires on changes alone, so the closed state is set here by hand to agree
    // with the unchecked button.
    body->setVisible(false);
    // Qt reparents what callers add to this column to the body, even when it was created with
    // another parent, so hiding the body hides those rows too.
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 0);
    into->addWidget(body);
    QObject::connect(toggle, &QPushButton::toggled, body, &QWidget::setVisible);
    return column;
}

QLabel *selectable(const QString &text, QWidget *parent, const char *name)
{
    QLabel *label = plainLabel(text, parent, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

// The order matters: the controller comes first because the facts are read from it, then the
// widgets, then the connections, and the first search last. present() uses the widget members
// without checking them for null, so it may run only once they exist.
PrivateBookReadingPage::PrivateBookReadingPage(const PageContext &context, Json book, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("private-book-reader"));
    setLayoutDirection(context.direction());
    const bool arabic = context.isArabic();
    const Theme &theme = Theme::of(this);
    // The book is moved away here, so what follows takes its data from the facts. That reference
    // points into the controller, which this page owns as its child.
    controller_ = new PrivateBookReadingController(context, std::move(book), this);
    const PrivateBookFacts &facts = controller_->facts();
    const QString &title = facts.title;
    setWindowTitle(title);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(24, 12, 24, 0);
    bar->addWidget(plainLabel(title, this,
                       PlainLabelOptions { .name = "private-book-title", .role = TextRole::titleLarge }),
        1);
    auto *pdf
        = new QPushButton(glyphIcon(filledIcon("description"), 24, theme.scheme.primary), QString(), this);
    pdf->setObjectName(QStringLiteral("private-book-pdf"));
    setButtonVariant(pdf, "text");
    pdf->setToolTip(context.text("عرض أصل PDF", "View original PDF"));
    pdf->setAccessibleName(pdf->toolTip());
    bar->addWidget(pdf);
    outer->addLayout(bar);

    // The scrolling part begins below the bar, so the title and the PDF button stay in view
    // however long the results are.
    const ScrollingPart part = scrollingPart(this, ScrollingOptions { .sideways = false });
    scroll_ = part.scroll;
    outer->addWidget(scroll_, 1);
    QWidget *content = part.content;
    QVBoxLayout *column = part.column;

    QLabel *heading
        = plainLabel(context.text("مرجع كتابي خاص — يتطلب المراجعة العلمية والقانونية",
                         "Private secondary book reference — scholarly and legal review required"),
            content, "private-book-heading");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    column->addWidget(plainLabel(context.text("المؤلف", "Author") + QStringLiteral(": ") + facts.author
            + QStringLiteral(" • ") + context.text("الصفحات النصية", "Text pages") + QStringLiteral(": ")
            + QString::number(facts.textPages) + QStringLiteral(" / ") + QString::number(facts.pages),
        content, "private-book-facts"));
    if (!facts.indexed) {
        auto *warning = new PlainCard(content);
        warning->setObjectName(QStringLiteral("private-book-ocr"));
        auto *inside = new QVBoxLayout(warning);
        inside->setContentsMargins(16, 12, 16, 12);
        QLabel *line = plainLabel(
            context.text(
                "بعض الصفحات أو الكتاب كله صور بلا نص قابل للاستخراج؛ تحتاج OCR. لم يُفهرس محتواها كنص، ويمكن "
                "مراجعة الأصل المحفوظ.",
                "Some or all pages are scanned images and require OCR. Their content has not been indexed "
                "as text; review the retained original."),
            warning, "private-book-ocr-text");
        tint(line, theme.actions.ignored);
        inside->addWidget(line);
        column->addWidget(warning);
    }
    column->addWidget(plainLabel(
        context.text("مؤشرات الموضوع: ", "Topic indicators: ") + facts.keywords.join(QStringLiteral("، ")),
        content, PlainLabelOptions { .name = "private-book-keywords" }));
    // An empty list gets no heading at all, so there is no section that opens onto nothing. The
    // chapter headings below follow the same rule.
    if (!facts.excerpts.empty()) {
        QVBoxLayout *rows = collapsedSection(
            context.text("مقتطفات تعريفية آلية من الكتاب", "Automatically extracted introductory passages"),
            "private-book-excerpts", content, column);
        for (const PrivateBookPageLine &excerpt : facts.excerpts) {
            rows->addWidget(plainLabel(context.text("صفحة PDF", "PDF page") + u' ' + excerpt.page, content,
                PlainLabelOptions { .name = "private-book-excerpt-page", .role = TextRole::labelLarge }));
            rows->addWidget(selectable(excerpt.text, content, "private-book-excerpt"));
        }
    }
    if (!facts.headings.empty()) {
        QVBoxLayout *rows = collapsedSection(
            context.text("عناوين الأبواب والفصول المستخرجة", "Extracted chapter and section headings"),
            "private-book-headings", content, column);
        for (const PrivateBookPageLine &entry : facts.headings) {
            auto *row = new QHBoxLayout;
            row->addWidget(plainLabel(entry.text, content, "private-book-heading-title"), 1);
            row->addWidget(plainLabel(entry.page, content,
                PlainLabelOptions { .name = "private-book-heading-page", .wrap = false }));
            rows->addLayout(row);
        }
    }

    auto *searchRow = new QHBoxLayout;
    field_ = new QLineEdit(content);
    field_->setObjectName(QStringLiteral("private-book-search"));
    field_->setPlaceholderText(
        context.text("ابحث في نص الكتاب واضغط Enter", "Search the book text and press Enter"));
    field_->setAccessibleName(field_->placeholderText());
    alignAtReadingStart(field_);
    searchRow->addWidget(field_, 1);
    searchButton_
        = new QPushButton(glyphIcon(filledIcon("search"), 18, theme.scheme.primary), QString(), content);
    searchButton_->setObjectName(QStringLiteral("private-book-search-button"));
    searchButton_->setAccessibleName(context.text("بحث", "Search"));
    searchRow->addWidget(searchButton_);
    column->addLayout(searchRow);
    progress_ = busyBar(content, BusyBarOptions { .name = "private-book-progress", .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(content, PlainLabelOptions { .name = "private-book-error" });
    column->addWidget(error_);
    none_ = tintedLabel(context.text("لا توجد صفحات نصية مطابقة", "No matching text pages"), Tint::muted,
        content, PlainLabelOptions { .name = "private-book-none" });
    column->addWidget(none_);
    // This layout holds the place between the search row and the pager. rebuildItems() fills it
    // later, so the cards appear here and not at the end of the column.
    itemsHolder_ = new QVBoxLayout;
    itemsHolder_->setSpacing(10);
    column->addLayout(itemsHolder_);

    auto *pager = new QHBoxLayout;
    previous_ = new QPushButton(content);
    previous_->setObjectName(QStringLiteral("private-book-previous"));
    // Back points against the reading direction, so the chevrons swap for Arabic: previous shows
    // the right one there and next the left one.
    previous_->setIcon(
        glyphIcon(filledIcon(arabic ? "chevron_right" : "chevron_left"), 20, theme.scheme.primary));
    previous_->setAccessibleName(context.text("السابق", "Previous"));
    pages_ = new QLabel(content);
    pages_->setObjectName(QStringLiteral("private-book-pages"));
    // Fixed left to right, so that "2 / 5" keeps the current page first inside a right-to-left
    // layout.
    pages_->setLayoutDirection(Qt::LeftToRight);
    next_ = new QPushButton(content);
    next_->setObjectName(QStringLiteral("private-book-next"));
    next_->setIcon(
        glyphIcon(filledIcon(arabic ? "chevron_left" : "chevron_right"), 20, theme.scheme.primary));
    next_->setAccessibleName(context.text("التالي", "Next"));
    pager->addStretch();
    pager->addWidget(previous_);
    pager->addWidget(pages_);
    pager->addWidget(next_);
    pager->addStretch();
    column->addLayout(pager);
    column->addWidget(tintedLabel(
        context.text(
            "أرقام الإحالة هي ترتيب صفحات ملف PDF، وقد تختلف عن أرقام الصفحات المطبوعة داخل الكتاب. الفهرسة "
            "ليست "
            "تحققًا من حداثة القانون أو سريانه.",
            "Citations use physical PDF page order, which can differ from printed page numbers. Indexing "
            "does not establish whether cited law is current or in force."),
        Tint::muted, content, PlainLabelOptions { .name = "private-book-citations" }));
    column->addStretch();

    connect(pdf, &QPushButton::clicked, controller_, &PrivateBookReadingController::original);
    // Typing stores the text without searching; a search starts from Enter or the button.
    connect(
        field_, &QLineEdit::textChanged, this, [this](const QString &text) { controller_->setQuery(text); });
    connect(field_, &QLineEdit::returnPressed, controller_, &PrivateBookReadingController::search);
    connect(searchButton_, &QPushButton::clicked, controller_, &PrivateBookReadingController::search);
    connect(previous_, &QPushButton::clicked, controller_, &PrivateBookReadingController::previous);
    connect(next_, &QPushButton::clicked, controller_, &PrivateBookReadingController::next);
    connect(controller_, &PageController::changed, this, &PrivateBookReadingPage::present);
    connect(
        &controller_->items(), &RecordListModel::rowsChanged, this, &PrivateBookReadingPage::rebuildItems);
    // Fills the widgets before any signal has arrived. By the controller's initial values that
    // means busy on page 1 with a total of 0, so the progress bar shows and both pager buttons are
    // off.
    present();
    // Started after the connections are made, so that no signal of this first search is missed.
    // Nothing has been typed for it yet.
    controller_->search();
}

PrivateBookReadingPage::~PrivateBookReadingPage() = default;

// Copies the controller's state to the widgets and keeps none of its own, so repeated calls do no
// harm.
void PrivateBookReadingPage::present()
{
    const PrivateBookReadingController &state = *controller_;
    searchButton_->setEnabled(!state.busy());
    progress_->setVisible(state.busy());
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
    // The line for an empty result waits until the search is over; otherwise a running search
    // would claim that nothing matches.
    none_->setVisible(!state.busy() && state.items().rowCount() == 0);
    // Both buttons are off while busy. With 25 matches at ten a page, page 2 can go on because 20
    // is less than 25, while page 3 cannot because 30 is past the total.
    previous_->setEnabled(state.canGoBack());
    next_->setEnabled(state.canGoOn());
    // Those 25 matches make (25 + 9) / 10 = 3 pages, so the last one reads "3 / 3". No matches
    // still count as one page, giving "1 / 1".
    pages_->setText(
        QString::number(state.page()) + QStringLiteral(" / ") + QString::number(state.pageCount()));
}

void PrivateBookReadingPage::rebuildItems()
{
    // A result page holds ten: the column never outlives the cards it fills.
    refillCards(scroll_, itemsHolder_, itemsBox_, "private-book-items", controller_->items().rowCount(),
        [this](int row, QWidget *parent) { return itemCard(row, parent); });
    // The row count decides whether the line for no matches shows, so the widgets are refreshed
    // after the cards.
    present();
}

// A card carries the page's text in two labels, a clipped one for the closed state and a
// selectable one for the open state, with one visible at a time. Page and text are read once, so a
// card does not follow later changes of the list.
QWidget *PrivateBookReadingPage::itemCard(int row, QWidget *parent)
{
    const RecordListModel &items = controller_->items();
    const bool arabic = controller_->context().isArabic();
    const QString text = items.value(row, "text").toString();
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("private-book-item-") + QString::number(row));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 10, 16, 10);
    QPushButton *toggle = toggleHeading(controller_->facts().title + QStringLiteral(" — ")
            + inlineText(arabic, "صفحة PDF", "PDF page") + u' ' + items.value(row, "page").toString(),
        "private-book-item-title", card);
    auto *heading = new QHBoxLayout;
    heading->addWidget(toggle);
    heading->addStretch();
    column->addLayout(heading);
    QLabel *cut = plainLabel(
        text.isEmpty() ? inlineText(arabic, "لا يوجد نص قابل للاستخراج", "No extractable text") : text, card,
        "private-book-item-text");
    // Three lines until the card opens.
    cut->setMaximumHeight(cut->fontMetrics().lineSpacing() * 3 + 2);
    column->addWidget(cut);
    QLabel *whole = selectable(text, card, "private-book-item-whole");
    whole->setVisible(false);
    column->addWidget(whole);
    // For a page without text the placeholder stays in both states: open and empty gives cut
    // visible and whole hidden, so opening the card does not leave it blank. The flag is captured
    // by value because the text itself is a local of this method.
    connect(toggle, &QPushButton::toggled, card, [cut, whole, empty = text.isEmpty()](bool open) {
        cut->setVisible(!open || empty);
        whole->setVisible(open && !empty);
    });
    return card;
}

} // namespace rarade

#include "moc_private_book_reading_page.cpp"
