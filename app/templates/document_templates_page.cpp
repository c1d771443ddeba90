/*
 * Builds the template library's widgets and redraws them from the controller's state. Each
 * changed() signal leads to refresh(), which updates the progress bar, the texts and the create
 * button in place, and replaces the whole set of cards only when the rows, the right to manage or
 * the reorder lock differ from what the cards were built from. Clicks go back to the controller as
 * row and slot indexes, which fit because new rows and new cards arrive within the same signal.
 * Which cards are expanded is kept here by type id, outside the cards, so it survives their
 * replacement.
 */
#include "app/templates/document_templates_page.h"

#include "app/templates/document_templates_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_context.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rarade::templates {

namespace {

// The inner widths follow from this one: 174 - 27 = 147 for the card's body and 174 - 40 = 134 for
// the miniature sheet, which therefore fits centred inside the body.
constexpr int galleryCardWidth = 174;

// The small white sheet of a gallery card: the type's name in small bold type above three rules.
class MiniaturePage : public QWidget {
public:
    MiniaturePage(QString name, QWidget *parent)
        : QWidget(parent)
        , name_(std::move(name))
    {
        setFixedSize(galleryCardWidth - 40, 92);
        // The name is painted and not held by a label, so a screen reader can learn it only from
        // here.
        setAccessibleName(name_);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Read at every paint and not stored, so the next repaint after a theme change uses the
        // new colours.
        const DesktopPalette palette = DesktopPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The widget is 134 by 92, so the sheet is 114 by 88 with its corner at (10, 2). The
        // margin keeps the antialiased outline from being cut at the widget's edge.
        const QRectF sheet = QRectF(rect()).adjusted(10, 2, -10, -2);
        painter.setPen(QPen(withAlpha(palette.muted(), 90), 1));
        painter.setBrush(palette.sheet());
        painter.drawRoundedRect(sheet, 4, 4);
        QFont font = Theme::of(this).font(TextStyle { .size = 9, .weight = 700 });
        // Has to be set before the text is drawn, because painter.fontMetrics() below measures
        // with the painter's current font when it shortens the name.
        painter.setFont(font);
        painter.setPen(palette.ink());
        // Leaves 114 - 16 = 98 pixels for the name; a longer one ends in an ellipsis and does not
        // run over the sheet's edge.
        const QRectF heading = sheet.adjusted(8, 8, -8, 0);
        painter.drawText(QRectF(heading.topLeft(), QSizeF(heading.width(), 16)),
            Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(name_, Qt::ElideRight, int(heading.width())));
        painter.setPen(QPen(withAlpha(palette.muted(), 140), 2));
        for (int rule = 0; rule < 3; ++rule) {
            // The rules lie at y = 38, 52 and 66, below the heading and above the sheet's lower
            // edge at 90.
            const double y = sheet.top() + 36 + rule * 14;
            // The first two rules run from x = 18 to 108. The last takes 45 percent of the width,
            // 51.3, and ends at 61.3, like the short last line of a paragraph.
            const double end = rule == 2 ? sheet.width() * 0.45 : sheet.width() - 16;
            painter.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.left() + 8 + end - 8, y));
        }
    }

private:
    QString name_;
};

} // namespace

DocumentTemplatesPage::DocumentTemplatesPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new DocumentTemplatesController(context, this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("DocumentTemplatesPage"));
    // Set before the header is built, since the heading label takes its text from windowTitle().
    setWindowTitle(inlineText(arabic_, "قوالب المستندات", "Document templates"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(windowTitle(), TextStyle { .size = 20, .weight = 700 }, this), 1);
    refresh_ = new QPushButton(inlineText(arabic_, "تحديث", "Refresh"), this);
    refresh_->setObjectName(QStringLiteral("refresh-templates"));
    refresh_->setIcon(glyphIcon(roundedIcon("refresh"), 18, context.theme().scheme.primary));
    header->addWidget(refresh_);
    outer->addLayout(header);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("document-templates-tabs"));
    outer->addWidget(tabs, 1);

    const auto [scroll, library, column]
        = scrollingPart(tabs, { .margins = QMargins(8, 12, 8, 12), .spacing = 12 });
    loading_ = new QProgressBar(library);
    loading_->setObjectName(QStringLiteral("templates-loading"));
    // An empty range turns a QProgressBar into a busy indicator, as a load has no known length.
    loading_->setRange(0, 0);
    loading_->setTextVisible(false);
    loading_->setMaximumHeight(4);
    column->addWidget(loading_);
    error_ = plainLabel(QString(), TextStyle { .size = 14, .color = context.theme().scheme.error }, library);
    error_->setObjectName(QStringLiteral("templates-error"));
    column->addWidget(error_);
    empty_ = plainLabel(
        inlineText(arabic_, "لا توجد أنواع قوالب بعد. أنشئ نوعًا وثلاث مسودات، ثم راجعها واعتمدها.",
            "No document types yet. Create three drafts, review and approve them."),
        TextStyle { .size = 15 }, library);
    empty_->setObjectName(QStringLiteral("templates-empty"));
    column->addWidget(empty_);
    // The cards get a layout of their own ahead of the stretch, so a rebuilt set lands in the same
    // place and stays pushed to the top.
    cardsLayout_ = new QVBoxLayout;
    cardsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(cardsLayout_);
    column->addStretch();
    tabs->addTab(scroll, inlineText(arabic_, "مكتبة القوالب", "Template library"));

    auto *prepare = new QWidget(tabs);
    auto *prepareLayout = new QVBoxLayout(prepare);
    create_ = new QPushButton(inlineText(arabic_, "إعداد قالب يدوي", "Prepare manual template"), prepare);
    create_->setObjectName(QStringLiteral("create-template-type"));
    prepareLayout->addStretch();
    prepareLayout->addWidget(create_, 0, Qt::AlignCenter);
    prepareLayout->addStretch();
    tabs->addTab(prepare, inlineText(arabic_, "إعداد قالب يدوي", "Prepare manual template"));

    connect(refresh_, &QPushButton::clicked, controller_, &DocumentTemplatesController::load);
    // A lambda, because the default arguments of edit() do not apply through a member pointer;
    // called this way it passes no type, revision or slot.
    connect(create_, &QPushButton::clicked, controller_, [this] { controller_->edit(); });
    // Connected before open(), whose load emits changed() at once. The direct refresh() in between
    // shows the starting state and builds the first, still empty set of cards, as builtGeneration_
    // starts at -1 and the controller's generation at 0.
    connect(controller_, &PageController::changed, this, &DocumentTemplatesPage::refresh);
    refresh();
    controller_->open(this);
}

// The id is recorded even when no card with it exists, and typeCard() reads it when one is built.
// A card already on the page is only shown or hidden, without a rebuild.
void DocumentTemplatesPage::setExpanded(const QString &typeId, bool expanded)
{
    if (expanded) {
        expanded_.insert(typeId);
    } else {
        expanded_.remove(typeId);
    }
    if (cards_) {
        if (auto *card = cards_->findChild<QWidget *>(QStringLiteral("template-type-") + typeId)) {
            // Every card names its body the same, so the search has to start at the card and not
            // at cards_.
            if (auto *body = card->findChild<QWidget *>(QStringLiteral("template-type-body"))) {
                body->setVisible(expanded);
            }
        }
    }
}

void DocumentTemplatesPage::refresh()
{
    const DocumentTemplatesController &state = *controller_;
    loading_->setVisible(state.loading());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    // A generation of 0 means that no load has succeeded yet. Without that test a failed first
    // load would claim that there are no types, right beside its error line.
    empty_->setVisible(!state.loading() && state.rows().empty() && state.rowsGeneration() > 0);
    // Stays disabled until the first answer arrives, since canManage() starts out false.
    create_->setEnabled(state.canManage());
    // The start of a load changes none of the three, so the cards stay in place while the progress
    // bar runs. A move changes the lock and rebuilds them with their move buttons disabled; the
    // reload then rebuilds them with the new rows.
    if (builtGeneration_ != state.rowsGeneration() || builtManage_ != state.canManage()
        || builtReordering_ != state.reordering()) {
        rebuild();
    }
}

void DocumentTemplatesPage::rebuild()
{
    const DocumentTemplatesController &state = *controller_;
    // The three values are noted from the same state the cards below are built from; refresh()
    // would otherwise rebuild on every signal.
    builtGeneration_ = state.rowsGeneration();
    builtManage_ = state.canManage();
    builtReordering_ = state.reordering();
    if (cards_) {
        // The click that led here may have come from one of its buttons.
        retire(cards_);
    }
    cards_ = new QWidget(this);
    auto *layout = new QVBoxLayout(cards_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto *gallery = new WrappingRow(12, cards_);
    gallery->setObjectName(QStringLiteral("templates-gallery"));
    for (size_t type = 0; type < state.rows().size(); ++type) {
        const std::vector<TemplateSlotRow> &entries = state.rows()[type].slotRows;
        for (size_t slot = 0; slot < entries.size(); ++slot) {
            // Slots without an approval are skipped, but the cards keep the original slot index.
            // For draft, approved, approved the gallery gets cards for slots 1 and 2, and a click
            // still opens the right one.
            if (entries[slot].approved) {
                gallery->add(galleryCard(int(type), int(slot), gallery));
            }
        }
    }
    // A hidden widget takes neither room nor spacing in the layout, so a library without approvals
    // starts directly with its type cards.
    gallery->setVisible(!gallery->pieces().empty());
    layout->addWidget(gallery);
    for (size_t index = 0; index < state.rows().size(); ++index) {
        layout->addWidget(typeCard(int(index), cards_));
    }
    cardsLayout_->addWidget(cards_);
    // The layout would show it only on the next turn of the event loop.
    cards_->show();
}

QWidget *DocumentTemplatesPage::galleryCard(int typeIndex, int slotIndex, QWidget *parent)
{
    // The indexes are not checked here: they come from the loops in rebuild(). The references hold
    // only while the card is built, which is why the click handler captures the indexes and not
    // the row.
    const TemplateTypeRow &type = controller_->rows()[size_t(typeIndex)];
    const TemplateSlotRow &slot = type.slotRows[size_t(slotIndex)];
    auto *body = new QWidget;
    // Inside the row's padding (12 each side and its 3-pixel start bar), so that the card measures
    // exactly its width and a name that wraps is measured at the width it is drawn at.
    body->setFixedWidth(galleryCardWidth - 27);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QString &name = type.name;
    column->addWidget(new MiniaturePage(name, body), 0, Qt::AlignHCenter);
    column->addWidget(plainLabel(name, TextStyle { .size = 14, .weight = 700 }, body));
    auto *line = plainLabel(slot.galleryLine, TextStyle { .size = 12 }, body);
    line->setObjectName(QStringLiteral("template-gallery-line"));
    column->addWidget(line);
    auto *card = new RaisedResultRow(
        body, [this, typeIndex, slotIndex] { controller_->inspect(typeIndex, slotIndex, false); }, false,
        false, std::nullopt, QMargins(12, 10, 12, 10), parent);
    // Type id and slot number together keep the name distinct: type 7 with slot 2 gives
    // "template-gallery-7-2".
    card->setObjectName(QStringLiteral("template-gallery-") + type.id + u'-' + slot.number);
    card->setFixedWidth(galleryCardWidth);
    return card;
}

// Builds a clickable summary above a body that can be hidden. The card's object name carries the
// type id, and setExpanded() finds the card by it, so the two must be changed together.
QWidget *DocumentTemplatesPage::typeCard(int index, QWidget *parent)
{
    const DocumentTemplatesController &state = *controller_;
    const TemplateTypeRow &type = state.rows()[size_t(index)];
    const QString &id = type.id;
    const Theme &theme = Theme::of(parent);
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("template-type-") + id);
    auto *column = new QVBoxLayout(card);
    // Inside the box the card paints, which leaves room for its shadow below.
    column->setContentsMargins(18, 12, 18, 18);
    column->setSpacing(8);

    auto *summary = new QWidget;
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(0, 0, 0, 0);
    auto *position = plainLabel(QString::number(index + 1), TextStyle { .size = 18, .weight = 700 }, summary);
    position->setObjectName(QStringLiteral("template-type-position"));
    // Keeps a position such as 12 on one line when the texts beside it need the width.
    position->setWordWrap(false);
    summaryRow->addWidget(position);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(type.name, TextStyle { .size = 16, .weight = 700 }, summary));
    texts->addWidget(plainLabel(inlineText(arabic_, "3 قوالب · الاعتماد مطلوب قبل الاستخدام",
                                    "3 templates · approval required before use"),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, summary));
    summaryRow->addLayout(texts, 1);
    summaryRow->addWidget(
        new GlyphIcon(roundedIcon("expand_more"), 22, theme.scheme.onSurfaceVariant, summary));
    // The handler captures a copy of the id, because the row it refers to is replaced by the next
    // load. It reads expanded_ at the time of the click, so each click turns the current state
    // round.
    auto *toggle = new RaisedResultRow(
        summary, [this, id] { setExpanded(id, !expanded_.contains(id)); }, false, false, std::nullopt,
        QMargins(12, 8, 12, 8), card);
    toggle->setObjectName(QStringLiteral("template-type-toggle"));
    column->addWidget(toggle);

    auto *body = new QWidget(card);
    body->setObjectName(QStringLiteral("template-type-body"));
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(6);
    for (size_t slot = 0; slot < type.slotRows.size(); ++slot) {
        bodyColumn->addWidget(slotLine(index, int(slot), body));
    }
    auto *actions = new WrappingRow(8, body);
    auto *revisions = new QPushButton(inlineText(arabic_, "الإصدارات", "Revisions"), actions);
    revisions->setObjectName(QStringLiteral("template-revisions-") + id);
    connect(revisions, &QPushButton::clicked, controller_, [this, index] { controller_->history(index); });
    actions->add(revisions);
    // Without the right to manage, these buttons are left out and not just disabled, and only the
    // revisions button remains. A change of that right therefore needs a rebuild.
    if (state.canManage()) {
        auto *release = new QPushButton(
            inlineText(arabic_, "إنهاء التعلم وتنظيف المصادر", "Release learning sources"), actions);
        release->setObjectName(QStringLiteral("cleanup-template-sources-") + id);
        // Uses the flag of the display row; the controller tests the raw record again when the
        // button is clicked.
        release->setEnabled(type.canCleanup);
        connect(release, &QPushButton::clicked, controller_,
            [this, index] { controller_->cleanupSources(index); });
        actions->add(release);
        auto *edit
            = new QPushButton(inlineText(arabic_, "تحرير القالب يدويًا", "Edit template manually"), actions);
        edit->setObjectName(QStringLiteral("edit-template-") + id);
        connect(edit, &QPushButton::clicked, controller_, [this, index] { controller_->editType(index); });
        actions->add(edit);
        const int count = int(state.rows().size());
        auto *up = new QPushButton(inlineText(arabic_, "نقل لأعلى", "Move up"), actions);
        up->setObjectName(QStringLiteral("move-template-up-") + id);
        // The first card cannot go up and the last cannot go down: with three types, index 0 has
        // this button disabled and index 2 the other. While a reorder runs, both are disabled on
        // all cards.
        up->setEnabled(index > 0 && !state.reordering());
        connect(
            up, &QPushButton::clicked, controller_, [this, index] { controller_->move(index, index - 1); });
        actions->add(up);
        auto *down = new QPushButton(inlineText(arabic_, "نقل لأسفل", "Move down"), actions);
        down->setObjectName(QStringLiteral("move-template-down-") + id);
        down->setEnabled(index < count - 1 && !state.reordering());
        connect(
            down, &QPushButton::clicked, controller_, [this, index] { controller_->move(index, index + 1); });
        actions->add(down);
    }
    bodyColumn->addWidget(actions);
    // Restores the state that the previous set of cards had. The body already has the card as its
    // parent, so making it visible here does not open it as a window.
    body->setVisible(expanded_.contains(id));
    column->addWidget(body);
    return card;
}

// Shows one slot with an icon for its approval, its texts and up to two buttons. The buttons do
// not depend on canManage(), so a user who cannot manage can still open revisions.
QWidget *DocumentTemplatesPage::slotLine(int typeIndex, int slotIndex, QWidget *parent)
{
    const Theme &theme = Theme::of(parent);
    const TemplateTypeRow &type = controller_->rows()[size_t(typeIndex)];
    const TemplateSlotRow &slot = type.slotRows[size_t(slotIndex)];
    const bool approved = slot.approved;
    const QString &slotNumber = slot.number;
    // Slot numbers repeat from type to type, so the type id is part of the names of the line and
    // its buttons.
    const QString key = type.id + u'-' + slotNumber;
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("template-slot-") + key);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    auto *icon = approved ? new GlyphIcon(roundedIcon("verified"), 24, theme.scheme.secondary, line)
                          : new GlyphIcon(roundedIcon("edit_note"), 24, theme.actions.ignored, line);
    icon->setObjectName(approved ? QStringLiteral("template-slot-approved-icon")
                                 : QStringLiteral("template-slot-draft-icon"));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(
        plainLabel(inlineText(arabic_, "القالب", "Template") + u' ' + text_cut::shown(slotNumber),
            TextStyle { .size = 14, .weight = 700 }, line));
    auto *subtitle
        = plainLabel(slot.subtitle, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, line);
    subtitle->setObjectName(QStringLiteral("template-slot-subtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // This button opens the approved revision (latest is false), while the review button below
    // opens the newest one. A slot can show both, one of them or neither.
    if (slot.pending) {
        auto *button = new QPushButton(inlineText(arabic_, "المعتمد", "Approved"), line);
        button->setObjectName(QStringLiteral("template-approved-") + key);
        connect(button, &QPushButton::clicked, controller_,
            [this, typeIndex, slotIndex] { controller_->inspect(typeIndex, slotIndex, false); });
        row->addWidget(button);
    }
    if (slot.latest) {
        auto *button = new QPushButton(inlineText(arabic_, "عرض ومراجعة", "Review"), line);
        button->setObjectName(QStringLiteral("template-review-") + key);
        connect(button, &QPushButton::clicked, controller_,
            [this, typeIndex, slotIndex] { controller_->inspect(typeIndex, slotIndex, true); });
        row->addWidget(button);
    }
    return line;
}

} // namespace rarade::templates

#include "moc_document_templates_page.cpp"
