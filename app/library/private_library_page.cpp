/*
 * Lays the page out as one column and keeps it in step with a controller that holds the records,
 * the filter and the busy state. Clicks and typed text go to the controller, and two signals bring
 * results back. A change of state runs present(), which sets visibility, enabled buttons and
 * chips; a change of the shown rows runs rebuildRows(), which refills the cards and then calls
 * present() as well. The constructor draws a first state before it asks for the list.
 */
#include "app/library/private_library_page.h"

#include "app/library/card_refill.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The key is the value handed to setKindFilter() and the end of the chip's object name; the other
// two are its Arabic and English captions.
struct KindLabel {
    const char *key, *ar, *en;
};
// The table's order is the order of the chips on screen. The key "all" equals the controller's
// initial filter, so the first chip starts out selected. The controller's kinds() is declared to
// follow the same order, so a change here has to be matched there.
constexpr KindLabel kindLabels[] = {
    { "all", "الكل", "All" },
    { "law", "التشريعات", "Legislation" },
    { "judgment", "الأحكام والمبادئ", "Judgments and principles" },
    { "book", "الكتب", "Books" },
    { "research", "البحوث", "Research" },
};

} // namespace

PrivateZezivLibraryPage::PrivateZezivLibraryPage(
    const PageContext &context, PrivateLibraryOptions options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("private-library"));
    setLayoutDirection(context.direction());
    // The controller is a child of the page, so Qt deletes it with the page and the raw pointer
    // needs no delete. The options are moved from here on.
    controller_ = new PrivateZezivLibraryController(context, std::move(options), this);
    const Theme &theme = Theme::of(this);
    const QColor ink = theme.scheme.primary;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(12);
    column->addWidget(plainLabel(
        context.text("مكتبتي الخاصة — تجهيز ما قبل الإطلاق", "My private library — prelaunch preparation"),
        this, PlainLabelOptions { .name = "private-library-title", .role = TextRole::headlineSmall }));
    column->addWidget(tintedLabel(
        context.text(
            "خاصة بمالك المنصة؛ النشر معطّل. منع التكرار مطابق للنص أو الملف، والتشريعات المتشابهة تُحال "
            "للمراجعة. لا "
            "يُحكم تلقائيًا بصلاحية قانون أو إلغائه.",
            "Platform-owner only; publication disabled. Exact text/file duplicates are detected. Possible "
            "versions require review. No automatic legal validity or repeal determination."),
        Tint::muted, this, PlainLabelOptions { .name = "private-library-notice" }));

    auto *controls = new WrappingRow(8, this);
    controls->setObjectName(QStringLiteral("private-library-controls"));
    // Captures locals by reference, which holds because it is called only inside this constructor.
    // A filled button takes its icon colour from onPrimary, as the primary ink would not stand out
    // on a primary fill.
    const auto button = [&](const char *icon, const QString &text, const char *name, bool filled) {
        auto *b = new QPushButton(
            glyphIcon(filledIcon(icon), 18, filled ? theme.scheme.onPrimary : ink), text, controls);
        b->setObjectName(QString::fromLatin1(name));
        setButtonVariant(b, filled ? "filled" : "outlined");
        controls->add(b);
        return b;
    };
    QPushButton *collected = button("library_books",
        context.text("المكتبة المجمعة والبحث بالنص", "Collected library and text search"),
        "private-library-collected", false);
    QPushButton *upload = button("upload_file",
        context.text("إضافة كتاب PDF وفهرسته", "Upload and index PDF book"), "upload-private-book-pdf", true);
    QPushButton *import = button("download",
        context.text("استيراد من مصدر رسمي", "Import official reference"), "private-library-import", true);
    QPushButton *add = button("library_add", context.text("إضافة مرجع يدوي", "Add reference manually"),
        "private-library-add", false);
    // Shows an icon alone, so the accessible name and the tooltip carry its meaning.
    auto *refresh = new QPushButton(glyphIcon(filledIcon("refresh"), 20, ink), QString(), controls);
    refresh->setObjectName(QStringLiteral("private-library-refresh"));
    refresh->setAccessibleName(context.text("تحديث", "Refresh"));
    refresh->setToolTip(refresh->accessibleName());
    controls->add(refresh);
    // The buttons present() disables while the controller is busy. The collected library's button
    // is left out and stays usable during an upload or an import.
    actions_ = { upload, import, add, refresh };
    column->addWidget(controls);

    chipRow_ = new WrappingRow(8, this);
    chipRow_->setObjectName(QStringLiteral("private-library-kinds"));
    column->addWidget(chipRow_);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("private-library-search"));
    search_->setPlaceholderText(context.text("بحث في المراجع الخاصة", "Search private references"));
    search_->setAccessibleName(search_->placeholderText());
    search_->addAction(
        glyphIcon(filledIcon("search"), 18, theme.scheme.onSurfaceVariant), QLineEdit::LeadingPosition);
    alignAtReadingStart(search_);
    column->addWidget(search_);
    progress_ = busyBar(this, BusyBarOptions { .name = "private-library-progress", .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(this, PlainLabelOptions { .name = "private-library-error" });
    column->addWidget(error_);
    none_ = tintedLabel(context.text("لا توجد مراجع مطابقة بعد", "No matching references yet"), Tint::muted,
        this, PlainLabelOptions { .name = "private-library-none" });
    column->addWidget(none_);
    list_ = scrollArea(this, ScrollingOptions { .name = "private-library-list", .sideways = false });
    auto *listContent = new QWidget(list_);
    rows_ = new QVBoxLayout(listContent);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    rows_->addStretch();
    list_->setWidget(listContent);
    // The only stretched item in the column, so spare height goes to the list and the controls
    // above keep their natural size.
    column->addWidget(list_, 1);

    connect(
        collected, &QPushButton::clicked, controller_, &PrivateZezivLibraryController::openCollectedLibrary);
    connect(upload, &QPushButton::clicked, controller_, &PrivateZezivLibraryController::uploadBook);
    // A lambda is needed here and for the next button: clicked carries a bool of its own, and
    // connected directly it would arrive as fetch. These buttons are not checkable, so that bool
    // would be false and an import would turn into an entry by hand.
    connect(import, &QPushButton::clicked, controller_, [this] { controller_->add(true); });
    connect(add, &QPushButton::clicked, controller_, [this] { controller_->add(false); });
    connect(refresh, &QPushButton::clicked, controller_, &PrivateZezivLibraryController::refresh);
    // Runs on each keystroke. The search filters records already held, so typing sends no request.
    connect(search_, &QLineEdit::textChanged, controller_, &PrivateZezivLibraryController::setSearchText);
    connect(controller_, &PageController::changed, this, &PrivateZezivLibraryPage::present);
    connect(&controller_->references(), &RecordListModel::rowsChanged, this,
        &PrivateZezivLibraryPage::rebuildRows);
    // Connecting a signal does not fire it, so the first state is drawn by hand. This call also
    // creates the chips. No rows are held yet, so the empty-list line shows and the list stays
    // hidden until an answer brings records.
    present();
    controller_->refresh();
}

PrivateZezivLibraryPage::~PrivateZezivLibraryPage() = default;

// Runs on every change the controller reports, so it has to be cheap and give the same result when
// repeated. Everything is read from the controller and nothing from the widgets.
void PrivateZezivLibraryPage::present()
{
    const PrivateZezivLibraryController &state = *controller_;
    for (QPushButton *action : actions_) {
        action->setEnabled(!state.busy());
    }
    progress_->setVisible(state.busy());
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
    // Counts the rows left after filtering, so this line appears both for an empty library and for
    // a search that matches nothing. The list is its exact opposite: one of the two is visible at
    // a time.
    none_->setVisible(state.references().rowCount() == 0);
    list_->setVisible(state.references().rowCount() != 0);
    // The chips are drawn anew only when the selected one changes.
    const QString &kind = state.kindFilter();
    // chipsKind_ is an empty optional before the first call, and an empty optional equals no
    // string, so the first pass draws the chips even for "all".
    if (chipsKind_ == kind) {
        return;
    }
    chipsKind_ = kind;
    // A chip's callback can lead back here through setKindFilter(), while that same chip is still
    // handling its click. Deleting it on the spot would pull the object from under its own call.
    for (auto *chip : chips_) {
        retire(chip);
    }
    chips_.clear();
    WrappingRow *row = chipRow_;
    const bool arabic = state.context().isArabic();
    for (const KindLabel &label : kindLabels) {
        const QString key = QString::fromLatin1(label.key);
        shortcut_filter::ChipOptions options;
        options.key = key;
        // The callback copies key, because the loop's variable is gone by the time of a click. Its
        // bool is ignored: a click selects this kind whatever the chip's earlier state, so no
        // click leaves the page without a filter.
        auto *chip = shortcut_filter::shortcutFilter(
            inlineText(arabic, label.ar, label.en), [this, key](bool) { controller_->setKindFilter(key); },
            key == kind, options);
        chip->setObjectName(QStringLiteral("private-kind-") + key);
        row->add(chip);
        chips_.push_back(chip);
    }
}

void PrivateZezivLibraryPage::rebuildRows()
{
    // Each card is made by row() from its position in the filtered model, so a new filter or
    // search needs new cards, not just hidden ones.
    refillCards(list_, rows_, rowsBox_, "private-library-rows", controller_->references().rowCount(),
        [this](int index, QWidget *parent) { return row(index, parent); });
    // Whether the list or the empty line shows depends on the row count, which has just changed.
    present();
}

// The index counts shown rows, not held records: if a search leaves 3 of 10, the cards are 0 to 2
// and "private-entry-2" is the third match. A click passes the same index to detail(), so cards
// must be rebuilt whenever the rows change, or a click would open another record.
QWidget *PrivateZezivLibraryPage::row(int index, QWidget *parent)
{
    const RecordListModel &shown = controller_->references();
    const Theme &theme = Theme::of(this);
    auto *card = new Tappable<PlainCard>([this, index] { controller_->detail(index); }, parent);
    card->setObjectName(QStringLiteral("private-entry-") + QString::number(index));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    auto *icon = new QLabel(card);
    const bool judgment = shown.value(index, "judgment").toBool();
    icon->setPixmap(
        glyphIcon(filledIcon(judgment ? "balance" : "menu_book"), 26, theme.scheme.primary).pixmap(26, 26));
    // Top alignment keeps the icon beside the title when the texts run over several lines.
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(shown.value(index, "title").toString(), card,
        PlainLabelOptions { .name = "private-entry-title", .role = TextRole::titleMedium }));
    texts->addWidget(plainLabel(shown.value(index, "source").toString(), card,
        PlainLabelOptions { .name = "private-entry-source", .role = TextRole::bodySmall }));
    texts->addWidget(tintedLabel(shown.value(index, "review").toString(), Tint::muted, card,
        PlainLabelOptions { .name = "private-entry-review", .role = TextRole::bodySmall }));
    line->addLayout(texts, 1);
    auto *chevron = new QLabel(card);
    // The layout mirrors the chevron's place by itself but not its picture, so the glyph is chosen
    // to point towards the reading end: left in Arabic, right in English.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    chevron->setPixmap(
        glyphIcon(filledIcon(rtl ? "chevron_left" : "chevron_right"), 22, theme.scheme.onSurfaceVariant)
            .pixmap(22, 22));
    line->addWidget(chevron);
    return card;
}

} // namespace rarade

#include "moc_private_library_page.cpp"
