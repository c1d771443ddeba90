/*
 * Builds a legal library page that shows either a catalogue supplied by the caller or a built-in
 * index with search, filters, browse sections, result cards and a pager. showWebLibrary() picks
 * between them, and fallBack() replaces the catalogue with the index. In the index, user choices
 * go to the controller, whose changed signal runs refresh(), and that redraws the widgets from the
 * controller's state. Typing takes a shorter path and redraws the section under the filters only
 * when its kind changes. The index's widgets exist only once indexPage() has run, so index_ is the
 * sign that they may be touched.
 */
#include "app/library/collected_library_page.h"

#include "app/library/library_anchor.h"
#include "app/library/library_book_grid.h"
#include "app/library/library_reference_grid.h"
#include "app/library/library_sync_status.h"
#include "app/library/publisher_posters.h"
#include "app/library/zeziv_jurisdiction_notice.h"
#include "app/net/api/api_client.h"
#include "app/net/demo/developer_sandbox_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <span>

namespace rarade::library {

namespace {

// Upper limit for the latest additions list in browseSections(); the hero draws its own cards from
// the same list and stops at three.
constexpr int recentShown = 6;

// One filter chip. The value goes to the controller as the filter and also becomes the chip's key
// and object name; an empty value stands for no filter.
struct Choice {
    const char *value, *english, *arabic;
};

// Chips appear in the order of this table, with the no-filter entry first.
constexpr Choice countries[] = {
    { "", "All countries", "جميع الدول" },
    { "OM", "Oman", "سلطنة عُمان" },
    { "EG", "Egypt — comparative references", "مصر — مراجع مقارنة" },
};

// The value "book" is also compared in refreshResults() to choose the book grid, so the two have
// to change together.
constexpr Choice kinds[] = {
    { "", "All", "الكل" },
    { "law", "Laws", "القوانين" },
    { "royal_decree", "Royal decrees", "المراسيم السلطانية" },
    { "ministerial_decision", "Ministerial decisions", "القرارات الوزارية" },
    { "judgment", "Judgments", "الأحكام" },
    { "gazette", "Official gazette", "الجريدة الرسمية" },
    { "book", "Books and references", "مكتبة الكتب والمراجع" },
    { "official_document", "Unclassified documents", "وثائق تحتاج تصنيفاً" },
};

// Starts from the widget's current font, so the family is kept and only size and weight change.
// Bold is written every time: a call without it turns bold off.
void setPixelFont(QWidget *widget, int pixels, bool bold = false)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    widget->setFont(font);
}

// The hero's text and, from 800 wide and with recent entries, its three tilted cards (13 : 7).
class HeroPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Set by libraryHero() after construction, hence the null check in resizeEvent().
    QWidget *cards = nullptr;
    // Kept by refreshHero(), because a resize alone can't tell whether there are entries to show.
    bool hasCards = false;

protected:
    // Only a change of size is handled here. When entries arrive at an unchanged width,
    // refreshHero() applies the same test, so the 800 limit has to stay equal in both places.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (cards) {
            cards->setVisible(hasCards && width() >= 800);
        }
    }
};

// The latest additions beside the catalogue above 1040 wide, below it otherwise.
class BrowseSplit : public QWidget {
public:
    // Starts stacked. A first width of 1040 or less therefore matches beside() and leaves the
    // latest panel's width untouched.
    BrowseSplit(QWidget *catalogue, QWidget *latest, QWidget *parent)
        : QWidget(parent)
        , latest_(latest)
    {
        layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(16);
        // The catalogue takes the spare room; the latest panel keeps its own height and stays at
        // the top.
        layout_->addWidget(catalogue, 1);
        layout_->addWidget(latest, 0, Qt::AlignTop);
    }
    // The layout's direction is itself the record of the current mode, so no separate flag can
    // drift from it.
    bool beside() const { return layout_->direction() == QBoxLayout::LeftToRight; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = width() > 1040;
        // Acts only when the limit is crossed: going from 1100 to 1200 changes nothing, going from
        // 1041 to 1040 stacks the panels.
        if (wide != beside()) {
            layout_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            latest_->setFixedWidth(wide ? 320 : QWIDGETSIZE_MAX);
            // setFixedWidth() sets the minimum as well as the maximum. After QWIDGETSIZE_MAX the
            // minimum has to go back to 0, or the panel would demand that enormous width from the
            // layout.
            if (!wide) {
                latest_->setMinimumWidth(0);
            }
        }
    }

private:
    QBoxLayout *layout_;
    QWidget *latest_;
};

// A recent entry on the hero, turned a little, by title and publisher.
class TiltedCard : public QAbstractButton {
public:
    // Title and publisher are copied and shortened here, so painting doesn't depend on the entry,
    // which belongs to the controller's list.
    TiltedCard(const LibraryRecentEntry &entry, double angle, QWidget *parent)
        : QAbstractButton(parent)
        , title_(text_cut::shown(entry.title, text_cut::lineLength))
        , publisher_(text_cut::shown(entry.publisher, text_cut::lineLength))
        , angle_(angle)
    {
        setObjectName(QStringLiteral("library-hero-card"));
        // paintEvent() draws title_ itself; the button's text gives assistive tools a name for the
        // card.
        setText(title_);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(76);
    }
    QSize sizeHint() const override { return { 260, 84 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Theme &theme = Theme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the middle first so that the card turns about its centre and not
        // about its top left corner.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(angle_);
        // The inset leaves room for the turned corners. At the hinted 260 by 84 the card is 244 by
        // 72; turned by 2.2 degrees it reaches about 40.7 above and below the middle, within the
        // 42 available.
        const QRectF card(-width() / 2.0 + 8, -height() / 2.0 + 6, width() - 16, height() - 12);
        QPainterPath shape;
        shape.addRoundedRect(card, 14, 14);
        painter.fillPath(shape, theme.scheme.surface);
        painter.setPen(QPen(theme.scheme.outlineVariant, 1));
        painter.drawPath(shape);
        // The side is already chosen from the layout direction. AlignAbsolute keeps Qt from
        // mirroring it again in a right-to-left layout, which would put Arabic text on the left.
        const int align
            = int(layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(13);
        painter.setFont(bold);
        painter.setPen(theme.scheme.onSurface);
        // At the hinted size this is 56 high: the title gets the upper 38 and the publisher the
        // lower 16, with 2 between them. A title that wraps further is clipped and can't run into
        // the publisher.
        const QRectF text = card.adjusted(12, 8, -12, -8);
        painter.drawText(QRectF(text.left(), text.top(), text.width(), text.height() - 18),
            align | Qt::AlignTop | Qt::TextWordWrap, title_);
        QFont small = font();
        small.setPixelSize(11);
        painter.setFont(small);
        painter.setPen(theme.scheme.onSurfaceVariant);
        // The publisher has a single line, so it is elided to the width and not wrapped.
        painter.drawText(QRectF(text.left(), text.bottom() - 16, text.width(), 16), align,
            QFontMetricsF(small).elidedText(publisher_, Qt::ElideRight, text.width()));
    }

private:
    QString title_, publisher_;
    double angle_;
};

} // namespace

// Opens the tools page with the caller's search text and finishes when that page is popped. The
// context is taken by value, so it lives in the coroutine's frame across the wait, even if the
// caller's copy is gone.
Task<> openLibraryTools(PageContext context)
{
    PageArgs args = Json::object();
    args["key"] = "zeziv";
    args["module"] = "zeziv";
    args["search"] = json::toStd(context.searchText());
    co_await untilPopped(context.navigator().pushNamed(QStringLiteral("ModulePage"), std::move(args)));
}

// The options parameter has been moved from by the time the controller is made, so the controller
// reads options_.read. Members are initialised in the order of their declaration, which means
// options_ must be declared before controller_. The search field starts as a child of the page,
// because its signals are connected here before the hero that later holds it exists.
CollectedLibraryPage::CollectedLibraryPage(
    const PageContext &context, CollectedLibraryOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new CollectedLibraryController(context, options_.read, this))
    , arabic_(context.isArabic())
    , search_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CollectedLibraryPage"));
    search_->setObjectName(QStringLiteral("library-search-field"));
    search_->setPlaceholderText(
        context_.text("كلمات من القانون أو السؤال — ثم بحث", "Law or question keywords — then search"));
    search_->setClearButtonEnabled(true);
    search_->addAction(
        glyphIcon(filledIcon("search"), 18, palette().color(QPalette::Text)), QLineEdit::LeadingPosition);
    // The arrow points the way the text is read: left in Arabic, right in English.
    arrow_ = search_->addAction(
        glyphIcon(filledIcon(arabic_ ? "arrow_back" : "arrow_forward"), 18, palette().color(QPalette::Text)),
        QLineEdit::TrailingPosition);
    arrow_->setObjectName(QStringLiteral("library-search-arrow"));
    // Unlike Enter, the arrow does nothing while a load runs; refresh() also disables it then.
    connect(arrow_, &QAction::triggered, this, [this] {
        if (!controller_->busy()) {
            startSearch();
        }
    });
    // Enter starts a load even while one runs: the later one is the one shown.
    connect(search_, &QLineEdit::returnPressed, this, [this] { startSearch(); });
    // textEdited comes from the user's edits and not from setText(), so refresh() can write the
    // controller's text into the field without ending up here.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString &text) {
        controller_->setSearchText(text);
        // Typing only swaps the browse sections for the way back, or back again.
        refreshState(false);
    });

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // How far the office's copy of the library has synced, above whichever library is shown.
    column_->addWidget(new LibrarySyncStatus(context_, this));
    library_ = buildLibrary();
    column_->addWidget(library_, 1);
    // Connected after the library is built; indexPage() does its first refresh() itself, so
    // nothing is missed.
    connect(controller_, &PageController::changed, this, [this] { refresh(); });
    // The first load belongs to the built-in index. With the supplied catalogue it waits until
    // fallBack() needs it.
    if (!showWebLibrary()) {
        controller_->reload();
    }
}

// The supplied catalogue needs all four: Arabic, a catalogue in the options, a server other than
// the preview one, and no fallback so far. Any one missing gives the index, so an English page
// always gets the index.
bool CollectedLibraryPage::showWebLibrary() const
{
    return arabic_ && options_.catalogue && context_.api().server() != previewOrigin() && !fallback_;
}

// Handed to the supplied catalogue as its way out. Swaps the index into the same place in the
// column and then loads its data, which the constructor had skipped.
void CollectedLibraryPage::fallBack()
{
    // A second call would otherwise throw away a working index and build another.
    if (fallback_) {
        return;
    }
    // Has to be set before buildLibrary(), which asks showWebLibrary() and would build the
    // catalogue again.
    fallback_ = true;
    QWidget *old = library_;
    library_ = buildLibrary();
    // The old item is the caller's to delete.
    delete column_->replaceWidget(old, library_);
    // Taking the widget out of the layout leaves it a child of the page, so it still has to be
    // disposed of. The call may come from a callback that the old widget holds, and a plain delete
    // would then destroy it in the middle of its own call.
    retire(old);
    controller_->reload();
}

// Returns the widget without placing it; the constructor and fallBack() each put it in the column.
QWidget *CollectedLibraryPage::buildLibrary()
{
    if (!showWebLibrary()) {
        return indexPage();
    }
    // Makes refresh() return early. The controller can still emit changed while the catalogue is
    // up, and the buttons, chips and labels refresh() writes to haven't been made.
    index_ = nullptr;
    // The search field belongs to the index alone.
    search_->hide();
    LibraryCatalogueArgs args;
    args.read = [this](const Json &entry) { controller_->read(entry); };
    args.navigate = options_.navigate;
    args.fallback = [this] { fallBack(); };
    if (options_.tools) {
        args.tools = [this] { controller_->run(options_.tools(context_), [](const Error &) {}); };
    } else {
        // Without a tools page of its own the catalogue's tools action leads to the index instead.
        args.tools = args.fallback;
    }
    args.principles = [this] {
        controller_->run(untilPopped(context_.navigator().pushNamed(
                             QStringLiteral("JudicialPrinciplesPage"), Json::object())),
            [](const Error &) {});
    };
    // Differs when the user or the branch access revision differs: user 7 at revision 2 gives
    // "7|2".
    args.key
        = context_.session().userId() + u'|' + QString::number(context_.session().branchAccessRevision());
    return options_.catalogue(context_, std::move(args), this);
}

// Fills in the members the refresh methods write to, and so must finish all of them before its own
// refresh() at the end.
QWidget *CollectedLibraryPage::indexPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("library-index"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("library-title-bar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(24, 12, 24, 12);
    auto *title
        = plainLabel(context_.text("ZIRORE VAVOZ | المكتبة القانونية", "ZIRORE VAVOZ | Zeziv library"), bar,
            PlainLabelOptions { .name = "library-title", .wrap = false });
    setPixelFont(title, 18, true);
    barRow->addWidget(title, 1);
    if (options_.tools) {
        auto *tools = new QPushButton(context_.text("المصادر والأدوات", "Sources and tools"), bar);
        tools->setObjectName(QStringLiteral("library-tools"));
        connect(tools, &QPushButton::clicked, this,
            [this] { controller_->run(options_.tools(context_), [](const Error &) {}); });
        barRow->addWidget(tools);
    }
    layout->addWidget(bar);

    const ScrollingPart part
        = scrollingPart(page, ScrollingOptions { .name = "library-scroll", .sideways = false });
    // From here refresh() no longer stops early, so nothing between this line and the call below
    // may cause one while widgets are still missing.
    index_ = part.content;
    part.column->addWidget(libraryHero());
    part.column->addWidget(filterSection());
    auto *state = new QWidget(part.content);
    stateColumn_ = new QVBoxLayout(state);
    stateColumn_->setContentsMargins(0, 0, 0, 0);
    part.column->addWidget(state);
    error_ = errorLine(part.content, PlainLabelOptions { .name = "library-error" });
    part.column->addWidget(error_);
    auto *results = new QWidget(part.content);
    resultsColumn_ = new QVBoxLayout(results);
    resultsColumn_->setContentsMargins(0, 0, 0, 0);
    resultsColumn_->setSpacing(12);
    part.column->addWidget(results);
    // Absorbs the spare height, keeping a short page packed at the top.
    part.column->addStretch(1);
    layout->addWidget(part.scroll, 1);

    // The pager sits outside the scroll area and stays in view while the results scroll.
    auto *pager = new QHBoxLayout;
    pager->setContentsMargins(24, 8, 24, 12);
    previous_ = new QPushButton(context_.text("السابق", "Previous"), page);
    previous_->setObjectName(QStringLiteral("library-previous"));
    next_ = new QPushButton(context_.text("التالي", "Next"), page);
    next_->setObjectName(QStringLiteral("library-next"));
    totalLabel_ = new QLabel(page);
    totalLabel_->setObjectName(QStringLiteral("library-total"));
    totalLabel_->setAlignment(Qt::AlignCenter);
    pager->addWidget(previous_);
    pager->addStretch();
    pager->addWidget(totalLabel_);
    pager->addStretch();
    pager->addWidget(next_);
    layout->addLayout(pager);
    connect(previous_, &QPushButton::clicked, controller_, &CollectedLibraryController::previous);
    connect(next_, &QPushButton::clicked, controller_, &CollectedLibraryController::next);
    // Gives the new widgets the controller's present state at once, without waiting for the next
    // changed signal.
    refresh();
    return page;
}

// Takes over the page's one search field and leaves counts and cards empty for refreshHero() to
// fill.
QWidget *CollectedLibraryPage::libraryHero()
{
    auto *hero = new HeroPanel(this);
    hero->setObjectName(QStringLiteral("library-hero"));
    auto *row = new QHBoxLayout(hero);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto *text = new QWidget(hero);
    auto *lines = new QVBoxLayout(text);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    auto *kicker
        = plainLabel(context_.text("المكتبة القانونية · سلطنة عُمان", "Zeziv library · Sultanate of Oman"),
            text, "library-kicker");
    setPixelFont(kicker, 13, true);
    lines->addWidget(kicker);
    const Theme &theme = Theme::of(this);
    // The program's own words, the second part in the accent colour.
    auto *headline = new QLabel(text);
    headline->setObjectName(QStringLiteral("library-headline"));
    headline->setTextFormat(Qt::RichText);
    headline->setWordWrap(true);
    // The label reads rich text, so both phrases are escaped and the colour span is the only
    // markup.
    headline->setText(context_.text("تشريعات عُمان ", "Omani legislation ").toHtmlEscaped()
        + QStringLiteral("<span style=\"color:") + cssColor(theme.scheme.primary) + QStringLiteral("\">")
        + context_.text("في متناول قضيتك", "at your fingertips").toHtmlEscaped() + QStringLiteral("</span>"));
    // Read once, when the hero is built: 34 pixels in a window wider than 900, otherwise 26. Later
    // resizing doesn't change the headline.
    const QWidget *shown = window();
    setPixelFont(headline, shown && shown->width() > 900 ? 34 : 26, true);
    alignAtReadingStart(headline);
    lines->addWidget(headline);
    lines->addWidget(plainLabel(context_.text("القوانين والمراسيم والقرارات والأحكام والمبادئ في مكان واحد.",
                                    "Laws, decrees, decisions, judgments and principles in one place."),
        text, "library-tagline"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(search_, 1);
    // Undoes the hide() from buildLibrary() after a fallback. A layout doesn't by itself show a
    // widget that was hidden explicitly.
    search_->show();
    searchButton_ = new QPushButton(context_.text("بحث", "Search"), text);
    searchButton_->setObjectName(QStringLiteral("library-search"));
    connect(searchButton_, &QPushButton::clicked, this, [this] { startSearch(); });
    searchRow->addWidget(searchButton_);
    lines->addLayout(searchRow);
    counts_ = plainLabel(QString(), text, "library-counts");
    lines->addWidget(counts_);
    row->addWidget(text, 13);
    heroCards_ = new QWidget(hero);
    heroCards_->setObjectName(QStringLiteral("library-hero-cards"));
    auto *cards = new QVBoxLayout(heroCards_);
    cards->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heroCards_, 7);
    hero->cards = heroCards_;
    // Hidden until refreshHero() finds recent entries and enough width.
    heroCards_->hide();
    return hero;
}

// Builds the empty holders for the chips and the publisher box; refreshChips() fills them on each
// refresh, so the choices aren't listed here.
QWidget *CollectedLibraryPage::filterSection()
{
    auto *section = new PlainCard(this);
    section->setObjectName(QStringLiteral("library-filters"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *toggle = new QToolButton(section);
    toggle->setObjectName(QStringLiteral("library-filters-toggle"));
    toggle->setText(context_.text("تصفية النتائج", "Filter results"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::DownArrow);
    toggle->setCheckable(true);
    toggle->setChecked(true);
    toggle->setAutoRaise(true);
    auto *head = new QHBoxLayout;
    head->addWidget(toggle);
    filterSubtitle_ = plainLabel(
        QString(), section, PlainLabelOptions { .name = "library-filters-subtitle", .wrap = false });
    head->addWidget(filterSubtitle_, 1);
    layout->addLayout(head);
    auto *body = new QWidget(section);
    auto *inside = new QVBoxLayout(body);
    inside->setContentsMargins(0, 0, 0, 0);
    countryChips_ = new QWidget(body);
    // A layout made with a widget as its parent installs itself there, so no pointer is kept;
    // refreshChips() gets it back through layout().
    new QVBoxLayout(countryChips_);
    countryChips_->layout()->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(countryChips_);
    inside->addWidget(plainLabel(
        context_.text("نتائج البحث مقتطفات من المصادر وليست فتوى قانونية. تُعرض جهة النشر؛ جهة إصدار التشريع "
                      "وحالته تحتاجان المراجعة.",
            "Results are source passages, not legal advice. Publisher, issuing authority and legal "
            "currency require review."),
        body, "library-filters-note"));
    kindChips_ = new QWidget(body);
    new QVBoxLayout(kindChips_);
    kindChips_->layout()->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(kindChips_);
    publisher_ = new QComboBox(body);
    publisher_->setObjectName(QStringLiteral("library-publisher"));
    // Sizes the box by the 20 characters set below, so a long publisher name can't widen the whole
    // section.
    publisher_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    publisher_->setMinimumContentsLength(20);
    // activated is emitted for the user's choice only. refreshChips() clears and refills the box
    // on each refresh, and with currentIndexChanged that would count as choosing a publisher.
    connect(publisher_, &QComboBox::activated, this,
        [this](int index) { controller_->chooseAuthority(publisher_->itemData(index).toString()); });
    inside->addWidget(publisher_);
    layout->addWidget(body);
    // Connected after setChecked(true), so the open state and the down arrow are set by hand
    // above. When closed, the arrow points along the reading direction.
    connect(toggle, &QToolButton::toggled, body, [toggle, body](bool open) {
        body->setVisible(open);
        toggle->setArrowType(open
                ? Qt::DownArrow
                : (toggle->layoutDirection() == Qt::RightToLeft ? Qt::LeftArrow : Qt::RightArrow));
    });
    return section;
}

// Hands over the field's text again because changes made by code don't pass through the textEdited
// handler.
void CollectedLibraryPage::startSearch()
{
    controller_->setSearchText(search_->text());
    controller_->search();
}

// Redraws the whole index from the controller. The field is brought in line before refreshState(),
// which decides by the field's text.
void CollectedLibraryPage::refresh()
{
    if (!index_) {
        return;
    }
    const bool busy = controller_->busy();
    searchButton_->setEnabled(!busy);
    arrow_->setEnabled(!busy);
    // Written only when different, because setText() moves the cursor to the end and drops the
    // undo history while the user may be typing.
    if (search_->text() != controller_->searchText()) {
        search_->setText(controller_->searchText());
    }
    refreshChips();
    refreshHero();
    refreshState(true);
    error_->setText(controller_->errorText().value_or(QString()));
    error_->setVisible(controller_->errorText().has_value());
    refreshResults();
    previous_->setEnabled(controller_->canGoPrevious());
    next_->setEnabled(controller_->canGoNext());
    totalLabel_->setText(QString::number(controller_->total()) + u' ' + context_.text("نتيجة", "results"));
}

// Throws the chips away and builds them again, since the selected value and whether they respond
// to clicks are both fixed when a chip is made.
void CollectedLibraryPage::refreshChips()
{
    const bool busy = controller_->busy();
    // Not a generic lambda: under GCC 12 a lambda nested in one took a wrong "this" (UBSan saw a chip).
    CollectedLibraryController *controller = controller_;
    const auto rebuild = [this, busy, controller](QWidget *holder, std::span<const Choice> choices,
                             const QString &current, const char *prefix,
                             void (CollectedLibraryController::*choose)(QString)) {
        QLayout *layout = holder->layout();
        // takeAt() hands over the layout item but not its widget, so the two are disposed of
        // separately. If a choice emits changed before it returns, this runs inside the old chip's
        // click, which a direct delete would cut short.
        while (QLayoutItem *item = layout->takeAt(0)) {
            if (QWidget *old = item->widget()) {
                retire(old);
            }
            delete item;
        }
        auto *row = new WrappingRow(8, holder);
        for (const Choice &choice : choices) {
            const QString value = QString::fromLatin1(choice.value);
            shortcut_filter::ChipOptions options;
            options.artwork = QStringLiteral("books");
            options.key = value;
            std::function<void(bool)> chosen;
            // While a load runs the callback stays empty, so a chip has no choice to pass on.
            if (!busy) {
                chosen = [controller, value, choose](bool) { (controller->*choose)(value); };
            }
            auto *chip = shortcut_filter::shortcutFilter(inlineText(arabic_, choice.arabic, choice.english),
                std::move(chosen), value == current, options);
            // Gives names such as "country-OM" or, for an empty value, "kind-all".
            chip->setObjectName(QLatin1String(prefix) + (value.isEmpty() ? QStringLiteral("all") : value));
            row->add(chip);
        }
        layout->addWidget(row);
    };
    rebuild(countryChips_, countries, controller_->country(), "country-",
        &CollectedLibraryController::chooseCountry);
    rebuild(kindChips_, kinds, controller_->kind(), "kind-", &CollectedLibraryController::chooseKind);

    publisher_->clear();
    publisher_->addItem(context_.text("جميع الجهات الناشرة", "All publishers"), QString());
    for (const QString &name : controller_->authorities()) {
        // The label is cut to 60 characters but the item's data keeps the full name, which is what
        // the filter and the findData() below compare.
        publisher_->addItem(text_cut::shown(name, 60), name);
    }
    // findData() gives -1 when the chosen publisher isn't in the list; the box then shows its
    // first entry, while the subtitle still names the publisher.
    const int current = publisher_->findData(controller_->authority());
    publisher_->setCurrentIndex(std::max(current, 0));
    publisher_->setEnabled(!busy);
    QStringList subtitle { controller_->country(), controller_->authority() };
    // Dropping unset filters avoids a stray separator: "OM" without a publisher reads "OM", with
    // one "OM • " and the name.
    subtitle.removeAll(QString());
    filterSubtitle_->setText(subtitle.join(QStringLiteral(" • ")));
}

// Figures that are absent are left out rather than shown as zero, and with none at all the label
// is hidden.
void CollectedLibraryPage::refreshHero()
{
    const LibraryIndexFigures &figures = controller_->figures();
    QStringList counts;
    if (figures.total) {
        counts.append(*figures.total + u' ' + context_.text("وثيقة", "documents"));
    }
    if (figures.publishers) {
        counts.append(QString::number(*figures.publishers) + u' ' + context_.text("جهة ناشرة", "publishers"));
    }
    if (figures.withText) {
        counts.append(*figures.withText + u' ' + context_.text("بنص متاح", "with text"));
    }
    counts_->setText(counts.join(QStringLiteral(" · ")));
    counts_->setVisible(!counts.isEmpty());

    QLayout *cards = heroCards_->layout();
    while (QLayoutItem *item = cards->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            retire(old);
        }
        delete item;
    }
    const std::vector<LibraryRecentEntry> &recent = controller_->recent();
    // One angle for each card; showing more than three means adding angles, or the loop would read
    // past the array.
    const double angles[] = { -2.2, 1.6, -1.1 };
    for (size_t i = 0; i < std::min<size_t>(3, recent.size()); ++i) {
        auto *card = new TiltedCard(recent[i], angles[i], heroCards_);
        // The click holds a position, not the entry, so the cards have to be rebuilt whenever the
        // recent list changes. refresh() does that on each changed signal.
        connect(card, &QAbstractButton::clicked, this, [this, i] { controller_->readRecent(i); });
        cards->addWidget(card);
    }
    // The cast holds because libraryHero() creates heroCards_ as a direct child of the HeroPanel.
    auto *hero = static_cast<HeroPanel *>(heroCards_->parentWidget());
    hero->hasCards = !recent.empty();
    // New entries don't cause a resize, so the panel's width test is repeated here.
    heroCards_->setVisible(hero->hasCards && hero->width() >= 800);
}

// Shows one of three things under the filters: a skeleton, the way back or the browse sections.
// Pass true when the controller's data may have changed and false for mere typing.
void CollectedLibraryPage::refreshState(bool changed)
{
    if (!stateColumn_) {
        return;
    }
    // Loading wins over the rest. Otherwise an active filter or any text in the field gives the
    // way back; a field with only spaces counts as empty.
    const StatePart part = controller_->busy()                            ? StatePart::loading
        : controller_->filtered() || !search_->text().trimmed().isEmpty() ? StatePart::back
                                                                          : StatePart::browse;
    // Typing the first letter swaps the browse sections for the back button, the second letter
    // changes nothing, and erasing both brings the sections back. With changed true the same part
    // is rebuilt too, since its figures may be new.
    if (!changed && state_ && part == statePart_) {
        return;
    }
    statePart_ = part;
    if (state_) {
        retire(state_);
        state_ = nullptr;
    }
    if (part == StatePart::loading) {
        state_ = new ResultsSkeleton(5, arabic_, index_);
        state_->setObjectName(QStringLiteral("library-skeleton"));
    } else if (part == StatePart::back) {
        auto *back = new QPushButton(context_.text("عودة إلى فهرس المكتبة", "Back to library index"), index_);
        back->setObjectName(QStringLiteral("library-back"));
        connect(back, &QPushButton::clicked, this, [this] {
            // clear() doesn't emit textEdited, so the controller isn't told of the emptied field
            // here and has to hear of the return through the next call.
            search_->clear();
            controller_->backToIndex();
        });
        state_ = back;
    } else {
        state_ = browseSections();
    }
    stateColumn_->addWidget(state_);
}

// Builds the catalogue and the latest additions from the controller's current figures, then joins
// them in a BrowseSplit. Nothing here updates itself later; refreshState(true) replaces the whole.
QWidget *CollectedLibraryPage::browseSections()
{
    const LibraryIndexFigures &figures = controller_->figures();
    const Json &publishers = controller_->publishers();

    auto *latest = new PlainCard;
    latest->setObjectName(QStringLiteral("library-latest"));
    auto *latestColumn = new QVBoxLayout(latest);
    latestColumn->setContentsMargins(16, 14, 16, 14);
    auto *latestTitle
        = plainLabel(context_.text("أحدث الإضافات", "Latest additions"), latest, "library-latest-title");
    setPixelFont(latestTitle, 16, true);
    latestColumn->addWidget(latestTitle);
    const std::vector<LibraryRecentEntry> &recent = controller_->recent();
    if (recent.empty()) {
        latestColumn->addWidget(plainLabel(
            context_.text("لا توجد إضافات متاحة", "No additions available"), latest, "library-no-recent"));
    }
    for (size_t i = 0; i < std::min<size_t>(recentShown, recent.size()); ++i) {
        auto *title = plainLabel(text_cut::shown(recent[i].title, text_cut::lineLength), nullptr);
        // Room for two lines and a little over: a line spacing of 18 allows 38 pixels.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        auto *row = new RaisedResultRow(
            title, [this, i] { controller_->readRecent(i); }, false, false, std::nullopt,
            QMargins(12, 8, 12, 8), latest);
        row->setObjectName(QStringLiteral("library-recent"));
        latestColumn->addWidget(row);
    }
    latestColumn->addStretch(1);

    auto *catalogue = new QWidget;
    catalogue->setObjectName(QStringLiteral("library-catalogue"));
    auto *column = new QVBoxLayout(catalogue);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *explore
        = plainLabel(context_.text("استكشف المكتبة", "Explore the library"), catalogue, "library-explore");
    setPixelFont(explore, 20, true);
    column->addWidget(explore);
    column->addWidget(plainLabel(context_.text("التشريعات • الأحكام • الجريدة الرسمية • الكتب والمراجع",
                                     "Legislation • Judgments • Official gazette • Books and references"),
        catalogue));
    LibraryReferenceGrid::Options grid;
    grid.arabic = arabic_;
    grid.showCounts = figures.counted;
    grid.counts = figures.sectionCounts;
    // Only entries marked as laws are passed to the grid, while the latest additions above take
    // every kind.
    for (const LibraryRecentEntry &entry : recent) {
        if (entry.law) {
            grid.recent.append(entry.title);
        }
    }
    // The key goes to the same kind filter that the chips use.
    grid.onOpen = [this](const QString &key) { controller_->chooseKind(key); };
    column->addWidget(new LibraryReferenceGrid(std::move(grid), catalogue));
    auto *ministries = plainLabel(
        context_.text("الوزارات والهيئات", "Ministries and authorities"), catalogue, "library-ministries");
    setPixelFont(ministries, 18, true);
    column->addWidget(ministries);
    // With no publishers the heading stays and only the posters are left out.
    if (!publishers.empty()) {
        // The width is taken once, at building time, and the page's own width serves when there is
        // no window.
        const QWidget *shown = window();
        column->addWidget(new PublisherPosters(
            publishers, shown ? shown->width() : width(),
            [this](const QString &name) { controller_->chooseAuthority(name); }, catalogue));
    }
    auto *principles = new QPushButton(context_.text("المبادئ القضائية", "Judicial principles"), catalogue);
    principles->setObjectName(QStringLiteral("library-principles"));
    principles->setMinimumHeight(56);
    connect(principles, &QPushButton::clicked, this, [this] {
        controller_->run(untilPopped(context_.navigator().pushNamed(
                             QStringLiteral("JudicialPrinciplesPage"), Json::object())),
            [](const Error &) {});
    });
    column->addWidget(principles);

    auto *split = new BrowseSplit(catalogue, latest, index_);
    split->setObjectName(QStringLiteral("library-browse"));
    catalogue->setParent(split);
    latest->setParent(split);
    return split;
}

// Builds the card for one model row. results_ must already hold the new container, as it becomes
// the card's parent.
QWidget *CollectedLibraryPage::resultCard(int row)
{
    const RecordListModel &items = controller_->items();
    const Json &entry = items.record(row);
    auto *card = new PlainCard(results_);
    card->setObjectName(QStringLiteral("library-result"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    auto *title = plainLabel(items.value(row, "title").toString(), card, "library-result-title");
    setPixelFont(title, 15, true);
    text_cut::keepFull(title, items.value(row, "fullTitle").toString(), text_cut::lineLength);
    column->addWidget(title);
    column->addWidget(
        plainLabel(items.value(row, "publishing_authority").toString(), card, "library-result-publisher"));
    column->addWidget(new ZezivJurisdictionNotice(
        { items.value(row, "notice").toString(), items.value(row, "comparative").toBool() }, card));
    column->addWidget(plainLabel(items.value(row, "reviewed").toBool()
            ? context_.text("تمت المراجعة", "Reviewed")
            : context_.text("بانتظار مراجعة المصدر والتحديثات", "Pending source and currency review"),
        card, "library-result-review"));
    // Without extracted text the card explains why a search can't look inside the document.
    if (!items.value(row, "textAvailable").toBool()) {
        column->addWidget(plainLabel(context_.text("البحث داخل هذا الملف يحتاج استخراج النص أو OCR.",
                                         "Full-text search needs extraction or OCR."),
            card, "library-result-ocr"));
    }
    // An entry without an excerpt gets no empty label; a passage that is shown can be selected and
    // copied.
    const QString excerpt = items.value(row, "excerpt").toString();
    if (!excerpt.isEmpty()) {
        auto *passage = plainLabel(excerpt, card, "library-result-excerpt");
        passage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        column->addWidget(passage);
    }
    auto *buttons = new QHBoxLayout;
    auto *read = new QPushButton(context_.text("قراءة النص وتنزيل PDF", "Read text and download PDF"), card);
    read->setObjectName(QStringLiteral("library-result-read"));
    read->setIcon(glyphIcon(filledIcon("picture_as_pdf"), 18, palette().color(QPalette::ButtonText)));
    // The capture copies the JSON entry although the local name is a reference, so the button
    // keeps working on its own record when the model has moved on to another page.
    connect(read, &QPushButton::clicked, this, [this, entry] { controller_->openTextDialog(entry); });
    auto *original = new QPushButton(context_.text("المصدر الأصلي", "Original source"), card);
    original->setObjectName(QStringLiteral("library-result-source"));
    const QString address = items.value(row, "sourceUrl").toString();
    connect(original, &QPushButton::clicked, this, [this, address] { controller_->source(address); });
    buttons->addWidget(read);
    buttons->addWidget(original);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return card;
}

// Replaces the whole list on each refresh. While loading there is no list at all, and the skeleton
// from refreshState() stands in for it.
void CollectedLibraryPage::refreshResults()
{
    // Removed before the busy check so that old results don't stay on screen beside the skeleton.
    // Clearing the pointer keeps the next refresh from retiring the same widget twice.
    if (results_) {
        retire(results_);
        results_ = nullptr;
    }
    if (controller_->busy()) {
        return;
    }
    results_ = new QWidget(index_);
    results_->setObjectName(QStringLiteral("library-results"));
    auto *column = new QVBoxLayout(results_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const int rows = controller_->items().rowCount();
    // Books get a grid that reads the model directly; the cards and the message for an empty list
    // below serve the other kinds.
    if (controller_->kind() == u"book") {
        column->addWidget(new LibraryBookGrid(
            context_, controller_->items(), [this](const Json &entry) { controller_->openTextDialog(entry); },
            results_));
    } else {
        for (int row = 0; row < rows; ++row) {
            column->addWidget(resultCard(row));
        }
        // After a failed load the error line already explains the empty list, and saying that
        // nothing matched would mislead.
        if (rows == 0 && !controller_->errorText()) {
            column->addWidget(plainLabel(context_.text("لا توجد مستندات مطابقة أو منشورة لهذا الحساب.",
                                             "No matching or published documents for this account."),
                results_, "library-no-results"));
        }
    }
    resultsColumn_->addWidget(results_);
}

} // namespace rarade::library

#include "moc_collected_library_page.cpp"
