/*
 * Draws the catalog page: a chip for each section, an add button and a card for each entry of the
 * selected section. The widget keeps no entries itself. Clicks go to the controller, which changes
 * its section or the design and emits changed, and redraw then rebuilds chips and cards from the
 * controller's current section and rows. The title and the add button are built once and stay.
 */
#include "app/dashboard/design/design_catalog_editor.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

// The controller is a child of this widget and goes with it. It has already filled its rows when
// its constructor returns.
DesignCatalogEditor::DesignCatalogEditor(
    const PageContext &context, DeveloperDesign *design, bool arabic, QWidget *parent)
    : QWidget(parent)
    , arabic_(arabic)
    , controller_(new DesignCatalogController(context, design, arabic, this))
{
    setObjectName(QStringLiteral("design-catalog-editor"));
    setLayoutDirection(readingDirection(arabic));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    auto *title = new UserText(inlineText(arabic, u"محتوى بيئة التجربة", u"Trial environment content"),
        TextStyle { .size = 20, .weight = 700 }, this);
    title->setObjectName(QStringLiteral("catalog-title"));
    alignAtReadingStart(title);
    outer->addWidget(title);
    // The chips have a container of their own, so redraw can empty its layout without touching the
    // title or the add button.
    chips_ = new QWidget(this);
    auto *chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    outer->addWidget(chips_);
    auto *add
        = new QPushButton(glyphIcon(filledIcon("library_add"), 18, palette().color(QPalette::ButtonText)),
            inlineText(arabic, u"إضافة", u"Add"), this);
    add->setObjectName(QStringLiteral("catalog-add"));
    // Without an entry the flow shows empty fields and the saved entry gets a new id.
    connect(add, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->edit(std::nullopt), [](const ApiFailure &) {}); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch();
    outer->addLayout(addRow);
    const auto [scroll, list, rows] = scrollingPart(this, { .margins = QMargins(0, 0, 0, 0), .spacing = 8 });
    list->setObjectName(QStringLiteral("catalog-rows"));
    rows_ = rows;
    outer->addWidget(scroll, 1);
    connect(controller_, &PageController::changed, this, &DesignCatalogEditor::redraw);
    // The controller's first filling sends no signal, so the first drawing is asked for here,
    // after chips_ and rows_ are set, since redraw uses both.
    redraw();
}

// Everything is rebuilt on each change instead of compared with what is there, so a card needs no
// update code, but no state may be kept in a chip or card.
void DesignCatalogEditor::redraw()
{
    // The chips.
    while (QLayoutItem *item = chips_->layout()->takeAt(0)) {
        // A click on a chip can lead here through select and changed while that chip is still
        // handling it, so the widget is handed to retire and not deleted on the spot. The stretch
        // at the end has no widget.
        if (QWidget *chip = item->widget()) {
            retire(chip);
        }
        // takeAt passes ownership of the layout item, which is separate from the widget it holds.
        delete item;
    }
    // The constructor gave chips_ a horizontal layout, which this cast relies on.
    auto *chipRow = static_cast<QHBoxLayout *>(chips_->layout());
    for (int section = 0; section < int(std::size(design_catalog::sections)); ++section) {
        const design_catalog::Section &entry = design_catalog::sections[section];
        shortcut_filter::ChipOptions options;
        options.key = QStringLiteral("catalog-section-") + QString::fromLatin1(entry.key);
        auto *chip = shortcut_filter::shortcutFilter(
            inlineText(arabic_, entry.arabic, entry.english),
            [this, section](bool) { controller_->select(section); }, controller_->section() == section,
            std::move(options), chips_);
        chipRow->addWidget(chip);
        // Qt does not show a child at once when it is added to a parent that is already visible.
        chip->show();
    }
    // The clearing loop took the previous stretch too, so one is added on each redraw, as for the
    // rows below.
    chipRow->addStretch();

    // The rows of the selected section.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        // Edit and remove buttons sit inside these cards, so the same care applies: removing an
        // entry can redraw the page during the button's own click.
        if (QWidget *row = item->widget()) {
            retire(row);
        }
        delete item;
    }
    QWidget *list = rows_->parentWidget();
    const RecordListModel &entries = controller_->rows();
    for (int i = 0; i < entries.rowCount(); ++i) {
        // The remove button captures this id and not the row number, which would point at another
        // entry once the list changes.
        const QString id = entries.value(i, "id").toString();
        auto *row = new PlainCard(list);
        row->setObjectName(QStringLiteral("catalog-row-") + id);
        auto *line = new QHBoxLayout(row);
        // Inside the part of the card that is drawn.
        line->setContentsMargins(22, 12, 22, 18);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name
            = new UserText(entries.value(i, "name").toString(), TextStyle { .size = 15, .weight = 600 }, row);
        name->setObjectName(QStringLiteral("catalog-name"));
        // Names and details are typed by users; as plain text, something like <b> appears as
        // written and is not taken for markup.
        name->setTextFormat(Qt::PlainText);
        alignAtReadingStart(name);
        texts->addWidget(name);
        // The label is added even when the detail is empty, as it is for a document type added
        // here.
        auto *detail = new UserText(entries.value(i, "detail").toString(),
            TextStyle { .size = 13, .color = Theme::of(this).scheme.onSurfaceVariant }, row);
        detail->setObjectName(QStringLiteral("catalog-detail"));
        detail->setTextFormat(Qt::PlainText);
        alignAtReadingStart(detail);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        QToolButton *edit = designToolButton(
            "edit", inlineText(arabic_, u"تعديل", u"Edit"), QStringLiteral("catalog-edit"), row);
        // The button holds a copy of the whole record, from which the flow takes the id and, for a
        // document type, the detail to keep.
        connect(edit, &QToolButton::clicked, this, [this, entry = entries.record(i)] {
            controller_->run(controller_->edit(entry), [](const ApiFailure &) {});
        });
        line->addWidget(edit);
        QToolButton *remove
            = designToolButton("delete_outline", inlineText(arabic_, u"حذف من المسودة", u"Remove from draft"),
                QStringLiteral("catalog-remove"), row);
        connect(remove, &QToolButton::clicked, this, [this, id] { controller_->remove(id); });
        line->addWidget(remove);
        rows_->addWidget(row);
        row->show();
    }
    // The notice lives in the same layout as the cards, so the next redraw clears it like one of
    // them.
    if (entries.rowCount() == 0) {
        auto *empty = new EmptyState(
            inlineText(arabic_, u"لا عناصر في هذا القسم بعد", u"Nothing in this section yet"), list);
        empty->setObjectName(QStringLiteral("catalog-empty"));
        rows_->addWidget(empty);
        empty->show();
    }
    rows_->addStretch();
}

} // namespace rarade

#include "moc_design_catalog_editor.cpp"
