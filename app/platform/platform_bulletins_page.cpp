#include "app/platform/platform_bulletins_page.h"

#include "app/core/errors.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api_client.h"
#include "app/platform/platform_bulletins.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

std::vector<ColumnSpec> bulletinColumns()
{
    std::vector<ColumnSpec> columns;
    columns.push_back(
        { "title", {}, [](const Json &record) -> QVariant { return bulletins::text(record, "title"); } });
    columns.push_back({ "line", {}, [](const Json &record) -> QVariant {
                           return bulletins::valueText(record, "status") + QStringLiteral(" — ")
                               + bulletins::valueText(record, "expires_at");
                       } });
    return columns;
}

std::vector<RowValueSpec> bulletinValues()
{
    return { { "id", [](const Json &record) -> QVariant { return bulletins::valueText(record, "id"); } },
        { "placement",
            [](const Json &record) -> QVariant { return bulletins::valueText(record, "placement"); } } };
}

// The list's answer: its items and version, both required.
std::pair<std::vector<Json>, qint64> readList(const Json &answer)
{
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    const std::optional<qint64> version
        = answer.is_object() ? json::integer(answer, "version") : std::nullopt;
    if (!items || !items->is_array() || !version) {
        throw FormatError("The announcement list lacks its items or version");
    }
    std::vector<Json> records;
    for (const Json &item : *items) {
        if (item.is_object()) {
            records.push_back(item);
        }
    }
    return { std::move(records), *version };
}

const char *placementIcon(const QString &placement)
{
    if (placement == u"modal") {
        return "priority_high";
    }
    if (placement == u"side") {
        return "space_dashboard";
    }
    return "notifications";
}

} // namespace

PlatformBulletinsController::PlatformBulletinsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
    , items_(new RecordListModel(bulletinColumns(), bulletinValues(), this->context().strings(), this))
{
}

void PlatformBulletinsController::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    run(load(), [](const ApiFailure &) {});
}

Task<> PlatformBulletinsController::load()
{
    const int generation = ++generation_;
    const bool arabic = context().isArabic();
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().get(QLatin1String(bulletins::listPath), std::move(options));
        auto [records, version] = readList(answer);
        if (generation != generation_) {
            co_return;
        }
        // Typing for a bulletin the list no longer holds has nothing left to go back to.
        for (auto it = drafts_.begin(); it != drafts_.end();) {
            const bool held = it->first.isEmpty()
                || std::any_of(records.begin(), records.end(),
                    [&](const Json &record) { return bulletins::valueText(record, "id") == it->first; });
            it = held ? std::next(it) : drafts_.erase(it);
        }
        version_ = version;
        error_.clear();
        items_->reset(std::move(records));
    } catch (const ApiFailure &) {
        error_ = inlineText(arabic, u"تعذر تحميل الإعلانات", u"Could not load announcements");
    } catch (const FormatError &) {
        error_ = inlineText(arabic, u"تعذر تحميل الإعلانات", u"Could not load announcements");
    }
    emit changed();
}

std::optional<BulletinDraft> PlatformBulletinsController::keptDraft(const QString &id) const
{
    const auto found = drafts_.find(id);
    if (found == drafts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

Task<> PlatformBulletinsController::edit(std::optional<Json> record)
{
    const bool arabic = context().isArabic();
    const QString id = record ? bulletins::valueText(*record, "id") : QString();
    const BulletinDraft start = keptDraft(id).value_or(bulletin_editor::draftOf(record));
    auto *editor = new BulletinEditor(arabic, start, host());
    editor_ = editor;
    editor->open();
    const int result = co_await untilClosed(awaitDialog(editor));
    editor_ = nullptr;
    if (result != QDialog::Accepted) {
        editor->deleteLater();
        co_return;
    }
    const BulletinDraft typed = editor->draft();
    editor->deleteLater();
    const Json values = bulletin_editor::answer(typed, context().clock().nowUtc());
    drafts_[id] = typed;
    saving_ = true;
    emit changed();
    bool saved = false;
    try {
        const bool confirmed = co_await owner_password::confirmDesignPassword(host(), context());
        if (!confirmed) {
            saving_ = false;
            emit changed();
            co_return;
        }
        Json body = Json::object();
        body["id"] = record && json::find(*record, "id") ? *json::find(*record, "id") : Json();
        for (const char *key : { "title", "body", "placement", "status", "expires_at" }) {
            body[key] = *json::find(values, key);
        }
        body["expected_version"] = version_;
        body["audience"] = "all";
        body["tenant_id"] = nullptr;
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        co_await context().api().put(QLatin1String(bulletins::listPath), std::move(body), std::move(options));
        saved = true;
    } catch (const ApiFailure &) {
        error_ = inlineText(arabic, u"لم يُحفظ الإعلان؛ تحقق من كلمة المرور وأعد التحميل إذا تغيرت القائمة",
            u"Announcement not saved; check password and reload if the list changed");
    }
    if (saved) {
        drafts_.erase(id);
        co_await load();
    }
    saving_ = false;
    emit changed();
}

PlatformBulletinsPage::PlatformBulletinsPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new PlatformBulletinsController(context, this))
{
    setObjectName(QStringLiteral("platform-bulletins"));
    const bool arabic = context.isArabic();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(platform_page::line(inlineText(arabic, u"الإعلانات المهمة والبث الجانبي والإشعارات",
                                              u"Important notices, side announcements and notifications"),
        this, "bulletins-title", TextRole::headlineSmall));
    layout->addWidget(
        tintedLabel(inlineText(arabic,
                        u"النشر يصل للحسابات المتصلة بهذا الخادم. الخوادم المستقلة تحتاج ربط توزيع منفصلًا.",
                        u"Publishing reaches accounts connected to this server. Independent servers need a "
                        u"distribution connection."),
            Tint::muted, this, { .name = "bulletins-note" }));
    auto *actions = new QHBoxLayout;
    new_ = new QPushButton(inlineText(arabic, u"إعلان جديد", u"New announcement"), this);
    new_->setObjectName(QStringLiteral("bulletins-new"));
    setButtonVariant(new_, "filled");
    refresh_ = new QPushButton(inlineText(arabic, u"تحديث", u"Refresh"), this);
    refresh_->setObjectName(QStringLiteral("bulletins-refresh"));
    setButtonVariant(refresh_, "text");
    actions->addWidget(new_);
    actions->addWidget(refresh_);
    actions->addStretch(1);
    layout->addLayout(actions);
    BusyBarOptions busy;
    busy.name = "bulletins-saving";
    busy.thin = true;
    busy_ = busyBar(this, busy);
    layout->addWidget(busy_);
    error_ = errorLine(this, { .name = "bulletins-error" });
    layout->addWidget(error_);
    ScrollingOptions scrolling;
    scrolling.name = "bulletins-list";
    scrolling.seeThrough = true;
    scrolling.sideways = false;
    scrolling.margins = QMargins(0, 0, 0, 0);
    ScrollingPart part = scrollingPart(this, scrolling);
    cards_ = part.column;
    layout->addWidget(part.scroll, 1);

    connect(new_, &QPushButton::clicked, this, [this] { controller_->run(controller_->edit(std::nullopt)); });
    connect(refresh_, &QPushButton::clicked, this, [this] { controller_->run(controller_->load()); });
    connect(controller_, &PageController::changed, this, &PlatformBulletinsPage::redraw);
    connect(
        &controller_->items(), &QAbstractItemModel::modelReset, this, &PlatformBulletinsPage::rebuildCards);
    redraw();
}

void PlatformBulletinsPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    controller_->start();
}

QList<QAbstractButton *> PlatformBulletinsPage::editButtons() const
{
    QList<QAbstractButton *> buttons;
    for (int i = 0; i < cards_->count(); ++i) {
        if (QWidget *card = cards_->itemAt(i)->widget()) {
            buttons << card->findChild<QAbstractButton *>(QStringLiteral("bulletin-edit"));
        }
    }
    return buttons;
}

void PlatformBulletinsPage::redraw()
{
    const bool saving = controller_->saving();
    new_->setEnabled(!saving);
    refresh_->setEnabled(!saving);
    busy_->setVisible(saving);
    error_->setText(controller_->error());
    error_->setVisible(!controller_->error().isEmpty());
    for (QAbstractButton *edit : editButtons()) {
        edit->setEnabled(!saving);
    }
}

void PlatformBulletinsPage::rebuildCards()
{
    while (QLayoutItem *item = cards_->takeAt(0)) {
        if (item->widget()) {
            item->widget()->deleteLater();
        }
        delete item;
    }
    const RecordListModel &items = controller_->items();
    const Theme &theme = Theme::of(this);
    for (int row = 0; row < items.rowCount(); ++row) {
        auto *card = new PlainCard(nullptr);
        card->setObjectName(QStringLiteral("bulletin-card"));
        auto *line = new QHBoxLayout(card);
        line->setContentsMargins(14, 10, 10, 10);
        auto *icon = new QLabel(card);
        icon->setObjectName(QStringLiteral("bulletin-card-icon"));
        icon->setProperty("icon", QLatin1String(placementIcon(items.value(row, "placement").toString())));
        icon->setPixmap(glyphIcon(
            filledIcon(placementIcon(items.value(row, "placement").toString())), 24, theme.scheme.primary)
                            .pixmap(24, 24));
        line->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        const QString title = items.cell(row, 0).toString();
        PlainLabelOptions titleOptions;
        titleOptions.name = "bulletin-card-title";
        titleOptions.role = TextRole::titleMedium;
        titleOptions.readingStart = false;
        QLabel *titleLabel = plainLabel(title, card, titleOptions);
        bulletins::ownDirection(titleLabel, title);
        texts->addWidget(titleLabel);
        texts->addWidget(
            tintedLabel(items.cell(row, 1).toString(), Tint::muted, card, { .name = "bulletin-card-line" }));
        line->addLayout(texts, 1);
        auto *edit = new QToolButton(card);
        edit->setObjectName(QStringLiteral("bulletin-edit"));
        edit->setIconSize(QSize(20, 20));
        edit->setIcon(glyphIcon(filledIcon("edit"), 20, theme.scheme.primary));
        edit->setToolTip(inlineText(context_.isArabic(), u"تعديل", u"Edit"));
        edit->setAccessibleName(edit->toolTip());
        edit->setEnabled(!controller_->saving());
        line->addWidget(edit, 0, Qt::AlignTop);
        const Json record = items.record(row);
        connect(edit, &QToolButton::clicked, this,
            [this, record] { controller_->run(controller_->edit(record)); });
        cards_->addWidget(card);
    }
    cards_->addStretch(1);
}

} // namespace rarade

#include "moc_platform_bulletins_page.cpp"
