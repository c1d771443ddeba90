#include "app/office/device_directory.h"

#include "app/office/device_applicant.h"
#include "app/office/device_details.h"
#include "app/office/device_labels.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/tappable.h"

#include <nlohmann/json.hpp>

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace rarade {

namespace {

QVBoxLayout *tightColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QLabel *plainLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QString idOf(const Json &record)
{
    return forms::textForm(json::find(record, "id"));
}

} // namespace

DeviceDirectory::DeviceDirectory(const PageContext &context, std::vector<Json> rows,
    RecordAction onManageDevice, RecordAction onOpenSession, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , onManageDevice_(std::move(onManageDevice))
    , onOpenSession_(std::move(onOpenSession))
    , controller_(new DeviceDirectoryController(context, std::move(rows), this))
    , column_(tightColumn(this, 12))
{
    setObjectName(QStringLiteral("deviceDirectory"));
    connect(controller_, &PageController::changed, this, &DeviceDirectory::redraw);
    redraw();
    controller_->open();
}

void DeviceDirectory::setRows(std::vector<Json> rows)
{
    controller_->setRows(std::move(rows));
}

void DeviceDirectory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= sideBySideWidth;
    if (wide != sideBySide_) {
        sideBySide_ = wide;
        arrange();
    }
}

void DeviceDirectory::arrange()
{
    if (!split_) {
        return;
    }
    // A horizontal box is mirrored in Arabic, so the users stand at the reading start either way.
    split_->setDirection(sideBySide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    split_->setSpacing(sideBySide_ ? 16 : 12);
    if (QWidget *users = findChild<QWidget *>(QStringLiteral("deviceUsers"))) {
        users->setFixedWidth(sideBySide_ ? 220 : QWIDGETSIZE_MAX);
        users->setMinimumWidth(0);
    }
}

void DeviceDirectory::redraw()
{
    const bool arabic = context_.isArabic();
    const DeviceUserGroup *chosen = controller_->chosen();
    const std::pair<std::optional<QString>, bool> now { chosen ? std::optional(chosen->key) : std::nullopt,
        controller_->historyMode() };
    if (detailsFor_ != now) {
        // Another user or mode: the details start afresh, their tiles closed.
        opened_.clear();
        detailsFor_ = now;
    }
    if (content_) {
        // Out of the tree at once (the press that asked for the redraw may come from inside it).
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    split_ = nullptr;
    auto *column = tightColumn(content_, 12);

    auto *header = new QHBoxLayout;
    auto *title = plainLine(controller_->historyMode()
            ? inlineText(arabic, "سجل أجهزة المكتب", "Office device history")
            : inlineText(arabic, "اعتماد أجهزة المكتب", "Office device approvals"),
        content_);
    title->setObjectName(QStringLiteral("deviceDirectoryTitle"));
    header->addWidget(title, 1);
    auto *history = new QPushButton(controller_->historyMode()
            ? inlineText(arabic, "العودة إلى الاعتماد", "Back to approvals")
            : inlineText(arabic, "سجل الأجهزة", "Device history"),
        content_);
    history->setObjectName(QStringLiteral("device-history"));
    history->setIcon(glyphIcon(filledIcon(controller_->historyMode() ? "arrow_back" : "history"), 18,
        palette().color(QPalette::ButtonText)));
    connect(history, &QPushButton::clicked, controller_, &DeviceDirectoryController::toggleHistory);
    header->addWidget(history);
    column->addLayout(header);

    if (controller_->manages() && controller_->errorText()) {
        auto *retry = new QPushButton(*controller_->errorText(), content_);
        retry->setObjectName(QStringLiteral("device-enrollments-error"));
        retry->setFlat(true);
        connect(retry, &QPushButton::clicked, this,
            [this] { controller_->run(controller_->load(), [](const ApiFailure &) {}); });
        column->addWidget(retry);
    }

    if (controller_->groups().empty()) {
        auto *none = plainLine(
            inlineText(arabic, "لا توجد أجهزة أو طلبات لعرضها.", "No devices or requests to display."),
            content_);
        none->setObjectName(QStringLiteral("device-directory-empty"));
        column->addWidget(none);
    } else {
        split_ = new QBoxLayout(QBoxLayout::LeftToRight);
        split_->addWidget(usersPanel(content_), 0, Qt::AlignTop);
        split_->addWidget(details(content_), 1);
        column->addLayout(split_);
        arrange();
    }
    column_->addWidget(content_);
}

QWidget *DeviceDirectory::usersPanel(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *inner = new QWidget;
    auto *column = tightColumn(inner, 6);
    column->addWidget(plainLine(inlineText(arabic, "المستخدمون", "Users"), inner));
    for (const DeviceUserGroup *group : controller_->shownGroups()) {
        const auto entries = deviceApprovalEntries(group->devices, group->requests);
        qsizetype awaiting = 0;
        for (const DeviceApprovalEntry &entry : entries) {
            awaiting += entry.awaiting() ? 1 : 0;
        }
        const bool selected = controller_->selectedKey() == group->key;
        auto *row = new Tappable<QWidget>([this, key = group->key] { controller_->select(key); }, inner);
        row->setObjectName(QStringLiteral("device-user:") + group->key);
        auto *lines = tightColumn(row, 2);
        lines->addWidget(OfficeSidebar::row(filledIcon("person"), group->name, selected, row));
        auto *counts = plainLine(inlineText(arabic, "الأجهزة: %1 · بانتظار مراجعة الطلبات: %2",
                                     "Devices: %1 · Requests to review: %2")
                                     .arg(entries.size())
                                     .arg(awaiting),
            row);
        counts->setObjectName(QStringLiteral("device-user-counts"));
        lines->addWidget(counts);
        column->addWidget(row);
    }
    if (controller_->pages() > 1) {
        auto *pager = new QHBoxLayout;
        auto *previous = new QPushButton(inlineText(arabic, "السابق", "Previous"), inner);
        previous->setObjectName(QStringLiteral("device-previous-page"));
        previous->setEnabled(controller_->page() > 1);
        connect(
            previous, &QPushButton::clicked, this, [this] { controller_->setPage(controller_->page() - 1); });
        auto *at = plainLine(inlineText(arabic, "صفحة %1 من %2", "Page %1 of %2")
                                 .arg(controller_->page())
                                 .arg(controller_->pages()),
            inner);
        at->setObjectName(QStringLiteral("device-page"));
        auto *next = new QPushButton(inlineText(arabic, "التالي", "Next"), inner);
        next->setObjectName(QStringLiteral("device-next-page"));
        next->setEnabled(controller_->page() < controller_->pages());
        connect(next, &QPushButton::clicked, this, [this] { controller_->setPage(controller_->page() + 1); });
        pager->addWidget(previous);
        pager->addWidget(at, 1);
        pager->addWidget(next);
        column->addLayout(pager);
    }
    auto *panel = new OfficeSidebar(inner, parent);
    panel->setObjectName(QStringLiteral("deviceUsers"));
    return panel;
}

QWidget *DeviceDirectory::details(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("deviceDetails"));
    auto *column = tightColumn(box, 8);
    const DeviceUserGroup *group = controller_->chosen();
    if (!group) {
        auto *hint = plainLine(inlineText(arabic, "اختر مستخدمًا لعرض أجهزته وطلباته.",
                                   "Choose a user to view their devices and requests."),
            box);
        hint->setObjectName(QStringLiteral("device-details-hint"));
        column->addWidget(hint);
        column->addStretch(1);
        return box;
    }
    auto *name = plainLine(group->name, box);
    name->setObjectName(QStringLiteral("device-details-name"));
    column->addWidget(name);
    for (const DeviceApprovalEntry &entry : deviceApprovalEntries(group->devices, group->requests)) {
        if (entry.devices.size() == 1 && entry.requests.empty()) {
            column->addWidget(tile(entry.devices.front(), box));
        } else {
            column->addWidget(entryItem(*group, entry, box));
        }
    }
    column->addStretch(1);
    return box;
}

QWidget *DeviceDirectory::tile(const Json &row, QWidget *parent)
{
    const QString id = idOf(row);
    DeviceDetailsOptions options;
    options.opened = opened_.contains(QStringLiteral("tile:") + id);
    options.onOpenedChanged = [this, id](bool opened) {
        if (opened) {
            opened_.insert(QStringLiteral("tile:") + id);
        } else {
            opened_.remove(QStringLiteral("tile:") + id);
        }
    };
    auto *details = new DeviceDetails(context_, row, controller_->historyMode(), onManageDevice_,
        onOpenSession_, std::move(options), parent);
    details->setObjectName(id);
    return details;
}

QWidget *DeviceDirectory::entryItem(
    const DeviceUserGroup &group, const DeviceApprovalEntry &entry, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const QString id = idOf(entry.devices.empty() ? entry.requests.front() : entry.devices.front());
    const QString name = QStringLiteral("device-approval:") + id;
    auto *item = new QWidget(parent);
    item->setObjectName(name);
    auto *column = tightColumn(item, 6);
    auto *head = new QPushButton(entry.devices.empty()
            ? inlineText(arabic, "جهاز بانتظار المراجعة", "Device awaiting review")
            : deviceTypeLabel(entry.devices.front(), arabic),
        item);
    head->setObjectName(QStringLiteral("device-approval-head"));
    head->setFlat(true);
    head->setCheckable(true);
    const bool opened = opened_.contains(name);
    head->setChecked(opened);
    column->addWidget(head);
    auto *priority = plainLine(DeviceApprovalEntry::priorityLabel(entry.priority(), arabic), item);
    priority->setObjectName(QStringLiteral("device-approval-priority"));
    column->addWidget(priority);
    auto *body = new QWidget(item);
    body->setObjectName(QStringLiteral("device-approval-body"));
    auto *inside = tightColumn(body, 6);
    for (const Json &row : deviceEntryShownRows(entry, controller_->historyMode())) {
        inside->addWidget(tile(row, body));
    }
    if (controller_->manages() && !entry.requests.empty()) {
        inside->addWidget(plainLine(context_.strings()(QStringLiteral("installationEnrollment")), body));
        inside->addWidget(plainLine(context_.strings()(QStringLiteral("installationApprovalPolicy")), body));
        for (const Json &request : entry.requests) {
            inside->addWidget(requestRow(group, request, body));
        }
    }
    column->addWidget(body);
    body->setVisible(opened);
    connect(head, &QPushButton::toggled, this, [this, name, body](bool on) {
        if (on) {
            opened_.insert(name);
        } else {
            opened_.remove(name);
        }
        body->setVisible(on);
    });
    return item;
}

QWidget *DeviceDirectory::requestRow(const DeviceUserGroup &group, const Json &request, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("device-request:") + idOf(request));
    auto *column = tightColumn(row, 4);
    Json device { { "user_name", json::toStd(group.name) } };
    const Json *deviceId = json::find(request, "device_id");
    for (const Json &candidate : controller_->rows()) {
        const Json *id = json::find(candidate, "id");
        if (deviceId && id && *id == *deviceId) {
            device = candidate;
        }
    }
    column->addWidget(new DeviceApplicantHeader(device, arabic, row));
    const QString status = forms::textForm(json::find(request, "status"));
    auto *state = plainLine(context_.strings()(status.isEmpty() ? QStringLiteral("status") : status), row);
    state->setObjectName(QStringLiteral("device-request-status"));
    column->addWidget(state);
    if (!controller_->historyMode() && status == QLatin1String("PENDING")) {
        auto *buttons = new QHBoxLayout;
        for (const char *action : { "approve", "reject" }) {
            auto *button = new QPushButton(context_.strings()(QString::fromLatin1(action)), row);
            button->setObjectName(QString::fromLatin1(action));
            connect(button, &QPushButton::clicked, this, [this, request, action] {
                controller_->run(
                    controller_->decide(request, QString::fromLatin1(action)), [](const ApiFailure &) {});
            });
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    return row;
}

} // namespace rarade

#include "moc_device_directory.cpp"
