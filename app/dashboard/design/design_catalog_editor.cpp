#include "app/dashboard/design/design_catalog_editor.h"

#include "app/dashboard/design/design_panel_dialog.h"
#include "app/dashboard/design/developer_design.h"
#include "app/net/api/api.h"
#include "app/net/api/api_failure.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace design_catalog {

namespace {

std::string keyOf(int section)
{
    return design_catalog::sections[section].key;
}

Json *listIn(Json &design, int section)
{
    Json *list = json::findMutable(design, keyOf(section));
    return list && list->is_array() ? list : nullptr;
}

} // namespace

Json entries(const Json &design, int section)
{
    const Json *list = json::find(design, keyOf(section));
    return list && list->is_array() ? *list : Json::array();
}

Json savedEntry(
    const std::optional<Json> &given, const QString &name, const QString &detail, bool legislation)
{
    const Json none = Json::object();
    const Json &entry = given ? *given : none;
    const QString id = given ? json::text(entry, "id").value_or(QString()) : api::requestUuid();
    const QString kept = legislation ? detail : json::text(entry, "detail").value_or(QString());
    return Json::object({ { "id", json::toStd(id) }, { "name", json::toStd(name) },
        { "detail", json::toStd(kept.trimmed()) } });
}

void store(Json &design, int section, Json entry)
{
    if (!design.is_object()) {
        return;
    }
    Json *list = listIn(design, section);
    if (!list) {
        design[keyOf(section)] = Json::array();
        list = listIn(design, section);
    }
    const QString id = json::textOr(entry, "id");
    for (Json &existing : *list) {
        if (json::textOr(existing, "id") == id) {
            existing = std::move(entry);
            return;
        }
    }
    list->push_back(std::move(entry));
}

void remove(Json &design, int section, const QString &id)
{
    if (Json *list = listIn(design, section)) {
        for (auto at = list->begin(); at != list->end(); ++at) {
            if (json::textOr(*at, "id") == id) {
                list->erase(at);
                return;
            }
        }
    }
}

} // namespace design_catalog

namespace {

constexpr Milliseconds settle { 250 };

} // namespace

DesignCatalogController::DesignCatalogController(
    PageContext context, DeveloperDesign *design, bool arabic, QObject *parent)
    : PageController(std::move(context), parent)
    , design_(design)
    , arabic_(arabic)
{
}

void DesignCatalogController::select(int section)
{
    if (section != section_ && section >= 0 && section < int(std::size(design_catalog::sections))) {
        section_ = section;
        emit changed();
    }
}

Task<> DesignCatalogController::edit(QWidget *parent, std::optional<Json> entry)
{
    const int section = section_;
    const bool legislation = section == design_catalog::legislation;
    const Json none = Json::object();
    const Json &given = entry ? *entry : none;
    DesignTextDialog::Options options;
    options.title = inlineText(arabic_, u"إضافة / تعديل في التجربة", u"Add / edit in trial");
    options.width = 480;
    options.scrollable = true;
    options.arabic = arabic_;
    options.saveText = inlineText(arabic_, u"حفظ في المسودة", u"Save to draft");
    options.fields.push_back({ QStringLiteral("name"), inlineText(arabic_, u"الاسم", u"Name"), 160, 1,
        json::text(given, "name").value_or(QString()) });
    if (legislation) {
        options.fields.push_back(
            { QStringLiteral("detail"), inlineText(arabic_, u"رابط المصدر أو الكتاب", u"Source or book URL"),
                1000, 1, json::text(given, "detail").value_or(QString()) });
    }
    const std::optional<std::vector<QString>> texts
        = co_await untilClosed(askDesignTexts(parent, std::move(options)));
    // The dialog's fields settle before the list changes under it.
    co_await sleepFor(settle, context().timers(), abortSignal());
    if (!texts || !design_) {
        co_return;
    }
    const QString detail = legislation ? texts->at(1) : QString();
    design_catalog::store(
        design_->design(), section, design_catalog::savedEntry(entry, texts->at(0), detail, legislation));
    // The page redraws on the design's notification.
    design_->changed();
}

void DesignCatalogController::remove(const QString &id)
{
    if (!design_) {
        return;
    }
    design_catalog::remove(design_->design(), section_, id);
    // The page redraws on the design's notification.
    design_->changed();
}

DesignCatalogEditor::DesignCatalogEditor(
    const PageContext &context, DeveloperDesign *design, bool arabic, QWidget *parent)
    : QWidget(parent)
    , arabic_(arabic)
    , controller_(new DesignCatalogController(context, design, arabic, this))
{
    setObjectName(QStringLiteral("design-catalog-editor"));
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(12);
    auto *title = new UserText(inlineText(arabic, u"محتوى بيئة التجربة", u"Trial environment content"),
        TextStyle { .size = 20, .weight = 700 }, this);
    title->setObjectName(QStringLiteral("catalog-title"));
    alignAtReadingStart(title);
    outer->addWidget(title);
    chips_ = new QWidget(this);
    auto *chipRow = new QHBoxLayout(chips_);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    outer->addWidget(chips_);
    auto *add
        = new QPushButton(glyphIcon(filledIcon("library_add"), 18, palette().color(QPalette::ButtonText)),
            inlineText(arabic, u"إضافة", u"Add"), this);
    add->setObjectName(QStringLiteral("catalog-add"));
    connect(add, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->edit(this, std::nullopt), [](const ApiFailure &) {}); });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch();
    outer->addLayout(addRow);
    const auto [scroll, list, rows] = scrollingPart(this, { .margins = QMargins(0, 0, 0, 0), .spacing = 8 });
    list->setObjectName(QStringLiteral("catalog-rows"));
    rows_ = rows;
    outer->addWidget(scroll, 1);
    connect(controller_, &PageController::changed, this, &DesignCatalogEditor::redraw);
    if (design) {
        // Edits made elsewhere (a reset, another view) show here too.
        connect(design, &DeveloperDesign::notified, this, &DesignCatalogEditor::redraw);
    }
    redraw();
}

void DesignCatalogEditor::redraw()
{
    // The chips.
    while (QLayoutItem *item = chips_->layout()->takeAt(0)) {
        if (QWidget *chip = item->widget()) {
            retire(chip);
        }
        delete item;
    }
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
        chip->show();
    }
    chipRow->addStretch();

    // The rows of the selected section.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            retire(row);
        }
        delete item;
    }
    QWidget *list = rows_->parentWidget();
    const DeveloperDesign *design = controller_->design();
    const Json entries
        = design ? design_catalog::entries(design->design(), controller_->section()) : Json::array();
    for (const Json &entry : entries) {
        const QString id = json::text(entry, "id").value_or(QString());
        auto *row = new PlainCard(list);
        row->setObjectName(QStringLiteral("catalog-row-") + id);
        auto *line = new QHBoxLayout(row);
        // Inside the part of the card that is drawn.
        line->setContentsMargins(22, 12, 22, 18);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new UserText(
            json::text(entry, "name").value_or(QString()), TextStyle { .size = 15, .weight = 600 }, row);
        name->setObjectName(QStringLiteral("catalog-name"));
        name->setTextFormat(Qt::PlainText);
        alignAtReadingStart(name);
        texts->addWidget(name);
        auto *detail = new UserText(json::text(entry, "detail").value_or(QString()),
            TextStyle { .size = 13, .color = Theme::of(this).scheme.onSurfaceVariant }, row);
        detail->setObjectName(QStringLiteral("catalog-detail"));
        detail->setTextFormat(Qt::PlainText);
        alignAtReadingStart(detail);
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        QToolButton *edit = designToolButton(
            "edit", inlineText(arabic_, u"تعديل", u"Edit"), QStringLiteral("catalog-edit"), row);
        connect(edit, &QToolButton::clicked, this,
            [this, entry] { controller_->run(controller_->edit(this, entry), [](const ApiFailure &) {}); });
        line->addWidget(edit);
        QToolButton *remove
            = designToolButton("delete_outline", inlineText(arabic_, u"حذف من المسودة", u"Remove from draft"),
                QStringLiteral("catalog-remove"), row);
        connect(remove, &QToolButton::clicked, this, [this, id] { controller_->remove(id); });
        line->addWidget(remove);
        rows_->addWidget(row);
        row->show();
    }
    if (entries.empty()) {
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
