/*
 * Shows the official updates record as a scrolling page with a header, a refresh button, a list of
 * source cards and a list of item cards. The controller holds the data: its changed signal leads
 * to present, which sets the busy bar, the error and the empty line, while each model's
 * rowsChanged rebuilds that model's cards. Each rebuild throws away the old card container and
 * makes a new one in a fixed holder layout, so the order on the page stays the same. Tapping a
 * card opens its address through the controller's run. The signals are connected before the first
 * load.
 */
#include "app/library/official_updates_page.h"

#include "app/library/official_updates_controller.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

using TapCard = Tappable<PlainCard>;

// The pixmap is drawn in the given colour at the moment of the call, so the label does not follow
// a later theme change by itself.
QLabel *iconLabel(const char *icon, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(glyphIcon(filledIcon(icon), 22, colour).pixmap(22, 22));
    label->setAlignment(Qt::AlignTop);
    return label;
}

// A time as the server wrote it reads as one left-to-right run inside Arabic text, its date and its
// time kept in their order.
QString timeText(const QString &text, bool arabic)
{
    // Only text that begins with a digit counts as a time. "2024-05-01 10:30" is isolated, while
    // the "not checked yet" wording starts with a letter and stays as it is. The empty test comes
    // first because front() needs a character.
    const bool written = !text.isEmpty() && text.front().isDigit();
    return arabic && written ? isolatedLeftToRight(text) : text;
}

} // namespace

OfficialUpdatesPage::OfficialUpdatesPage(PageContext context, OfficialUpdatesOptions options, QWidget *parent)
    : QWidget(parent)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("official-updates"));
    // The direction is read before the context is moved into the controller below; from then on
    // the page goes through controller_->context().
    setLayoutDirection(context.direction());
    applyCompactWorkspace(this);
    controller_ = new OfficialUpdatesController(std::move(context), this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const ScrollingPart part
        = scrollingPart(this, ScrollingOptions { .name = "official-updates-scroll", .sideways = false });
    outer->addWidget(part.scroll);
    QWidget *content = part.content;
    QVBoxLayout *column = part.column;
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto *header = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    titles->setSpacing(4);
    QLabel *title = plainLabel(controller_->context().text("رصد القوانين والقرارات والمراسيم",
                                   "Official laws, decisions and decrees"),
        content, PlainLabelOptions { .name = "official-updates-title", .role = TextRole::titleLarge });
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(tintedLabel(
        controller_->context().text(
            "رصد كل 15 دقيقة ومراجعة يومية. التغييرات محفوظة للمراجعة ولا تُعد دمجًا قانونيًا معتمدًا.",
            "15-minute discovery and daily reconciliation. Changes are retained for "
            "review, without asserting a consolidated legal text."),
        Tint::muted, content, PlainLabelOptions { .name = "official-updates-subtitle" }));
    // The stretch of 1 gives the titles the spare width and keeps the refresh button at its own
    // size.
    header->addLayout(titles, 1);
    const Theme &theme = Theme::of(this);
    refresh_ = new QPushButton(glyphIcon(filledIcon("refresh"), 18, theme.scheme.primary),
        controller_->context().text("تحديث", "Refresh"), content);
    refresh_->setObjectName(QStringLiteral("official-updates-refresh"));
    header->addWidget(refresh_, 0, Qt::AlignTop);
    column->addLayout(header);

    progress_ = busyBar(content, BusyBarOptions { .name = "official-updates-progress", .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(content, PlainLabelOptions { .name = "official-updates-error" });
    column->addWidget(error_);

    // The holders are fixed slots in the column. The cards arrive later and are added here, so the
    // sources stay above the divider and the items below it however often either list is rebuilt.
    sourcesHolder_ = new QVBoxLayout();
    sourcesHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(sourcesHolder_);
    auto *divider = new QFrame(content);
    divider->setObjectName(QStringLiteral("official-updates-divider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    itemsHolder_ = new QVBoxLayout();
    itemsHolder_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(itemsHolder_);
    empty_ = tintedLabel(controller_->context().text("لم تُسجّل تحديثات بعد. تظهر هنا نتائج الفحص الفعلي.",
                             "No updates recorded yet. Actual scan results appear here."),
        Tint::muted, content, PlainLabelOptions { .name = "official-updates-empty" });
    column->addWidget(empty_);
    // Takes up the spare height, so a short record sits at the top instead of being spread out.
    column->addStretch(1);

    connect(refresh_, &QPushButton::clicked, controller_, &OfficialUpdatesController::load);
    connect(controller_, &PageController::changed, this, &OfficialUpdatesPage::present);
    // Each list has its own connection, so a change in one does not rebuild the cards of the
    // other.
    connect(
        &controller_->sources(), &RecordListModel::rowsChanged, this, &OfficialUpdatesPage::rebuildSources);
    connect(&controller_->items(), &RecordListModel::rowsChanged, this, &OfficialUpdatesPage::rebuildItems);
    // Sets the starting visibility, since the error line and the busy bar exist already. The load
    // that follows emits changed at once with busy set, and this relies on the connections above.
    present();
    controller_->load();
}

OfficialUpdatesPage::~OfficialUpdatesPage() = default;

void OfficialUpdatesPage::present()
{
    const OfficialUpdatesController &state = *controller_;
    // Turning the button off during a read shows what load enforces anyway, as it ignores a call
    // while busy.
    refresh_->setEnabled(!state.busy());
    progress_->setVisible(state.busy());
    error_->setVisible(state.errorText().has_value());
    error_->setText(state.errorText().value_or(QString()));
    // Depends on the items alone: sources may be listed above while this line says that no updates
    // are recorded.
    empty_->setVisible(state.items().rowCount() == 0);
}

void OfficialUpdatesPage::rebuildSources()
{
    // sources_ is passed by reference, so the helper can replace the pointer with the new
    // container.
    rebuildCards(sources_, sourcesHolder_, "official-sources", controller_->sources().rowCount(),
        [this](int row, QWidget *parent) { return sourceCard(row, parent); });
}

void OfficialUpdatesPage::rebuildItems()
{
    rebuildCards(items_, itemsHolder_, "official-items", controller_->items().rowCount(),
        [this](int row, QWidget *parent) { return itemCard(row, parent); });
}

// The pointer is taken by reference because it must name the new container afterwards; the next
// rebuild retires whatever it finds there. With zero rows an empty container is still made, so the
// pointer is null only before the first rebuild.
void OfficialUpdatesPage::rebuildCards(QWidget *&cards, QVBoxLayout *holder, const char *name, int rows,
    const std::function<QWidget *(int row, QWidget *parent)> &card)
{
    if (cards) {
        retire(cards);
    }
    cards = new QWidget(this);
    cards->setObjectName(QLatin1String(name));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int row = 0; row < rows; ++row) {
        // The container is the card's parent and so owns it: replacing the container later takes
        // all its cards along.
        column->addWidget(card(row, cards));
    }
    holder->addWidget(cards);
    // The row count may have changed, so the empty line has to be decided again.
    present();
}

QWidget *OfficialUpdatesPage::sourceCard(int row, QWidget *parent)
{
    const RecordListModel &sources = controller_->sources();
    const bool arabic = controller_->context().isArabic();
    // Reads a column or row value by name for this row, as text. It refers to the model, so it is
    // used only while the card is being built.
    const auto value = [&sources, row](const char *name) { return sources.value(row, name).toString(); };
    const Theme &theme = Theme::of(this);
    // The address is copied into the tap handler. The card therefore opens the link it was drawn
    // with and does not look up a row that a later reset may have changed.
    auto *card = new TapCard([this, link = value("url")] { openLink(link); }, parent);
    card->setObjectName(QStringLiteral("official-source-") + QString::number(row));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    // A source never checked waits, a failed check warns, a good one is ticked.
    const QString health = value("health");
    // Ties each health value of the model to a glyph, a name and a colour. The first field must
    // match the strings the controller produces, or the card gets no icon.
    const struct {
        const char *health, *icon, *shown;
        QColor colour;
    } marks[] = {
        { "none", "schedule", "clock", theme.scheme.onSurfaceVariant },
        { "error", "warning", "warning", theme.scheme.error },
        { "ok", "check_circle", "check", theme.scheme.primary },
    };
    for (const auto &mark : marks) {
        if (health == QLatin1String(mark.health)) {
            QLabel *icon = iconLabel(mark.icon, mark.colour, card);
            icon->setObjectName(QStringLiteral("official-source-health"));
            // Publishes the short icon name as a dynamic property, because the label itself holds
            // only a pixmap.
            icon->setProperty("icon", QLatin1String(mark.shown));
            line->addWidget(icon);
        }
    }
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    // Cut to a line's length, so that an overlong name cannot stretch the card; the error text
    // below is treated the same way.
    QLabel *name = plainLabel(text_cut::shown(value("name"), text_cut::lineLength), card,
        PlainLabelOptions { .name = "official-source-name", .role = TextRole::titleMedium });
    column->addWidget(name);
    column->addWidget(plainLabel(inlineText(arabic, "آخر تحقق ناجح", "Last successful check")
            + QStringLiteral(": ") + timeText(value("last_success"), arabic),
        card, PlainLabelOptions { .name = "official-source-checked", .role = TextRole::bodySmall }));
    QLabel *error = tintedLabel(text_cut::shown(value("error"), text_cut::lineLength), Tint::error, card,
        PlainLabelOptions { .name = "official-source-error", .role = TextRole::bodySmall });
    // A source without an error gives an empty text, and hiding the label keeps it from taking a
    // line in the card.
    error->setVisible(!error->text().isEmpty());
    column->addWidget(error);
    line->addLayout(column, 1);
    return card;
}

// Built like a source card, but without a health mark: the icon at the end shows that a tap leads
// out of the page.
QWidget *OfficialUpdatesPage::itemCard(int row, QWidget *parent)
{
    const RecordListModel &items = controller_->items();
    const bool arabic = controller_->context().isArabic();
    const auto value = [&items, row](const char *name) { return items.value(row, name).toString(); };
    auto *card = new TapCard([this, link = value("url")] { openLink(link); }, parent);
    card->setObjectName(QStringLiteral("official-item-") + QString::number(row));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 16, 12);
    line->setSpacing(12);
    auto *column = new QVBoxLayout();
    column->setSpacing(4);
    column->addWidget(plainLabel(text_cut::shown(value("title"), text_cut::lineLength), card,
        PlainLabelOptions { .name = "official-item-title", .role = TextRole::titleMedium }));
    const QString separator = QStringLiteral(" · ");
    // Joins three parts into one line, for example "2024-05-01 10:30 · New · Pending review". The
    // last part is fixed text and does not come from the record.
    column->addWidget(tintedLabel(timeText(value("discovered_at"), arabic) + separator + value("change")
            + separator + inlineText(arabic, "بانتظار المراجعة", "Pending review"),
        Tint::muted, card, PlainLabelOptions { .name = "official-item-line", .role = TextRole::bodySmall }));
    line->addLayout(column, 1);
    line->addWidget(iconLabel("open_in_new", Theme::of(this).scheme.primary, card), 0, Qt::AlignVCenter);
    return card;
}

// The work runs as a task of the controller, so the tap handler does not wait for it. The empty
// handler is what ends a failure here.
void OfficialUpdatesPage::openLink(const QString &link)
{
    // An address that cannot be opened is passed over without a word.
    controller_->run(openPublicLink(link, options_.openLink), [](const Error &) {});
}

} // namespace rarade

#include "moc_official_updates_page.cpp"
