#include "app/office/device_directory.h"

#include "app/office/device_applicant.h"
#include "app/office/device_details.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/record_list_model.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <tuple>

namespace rarade {

namespace {

QVBoxLayout *tightColumn(QWidget *owner, int spacing)
{
    auto *column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A Latin name in an Arabic line keeps its order and still starts at the reading edge.
QLabel *plainLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

} // namespace

DeviceDirectory::DeviceDirectory(const PageContext &context, const RecordListModel &rows,
    RecordAction onManageDevice, RecordAction onOpenSession, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , onManageDevice_(std::move(onManageDevice))
    , onOpenSession_(std::move(onOpenSession))
    , controller_(new DeviceDirectoryController(context, rows, this))
    , column_(tightColumn(this, 12))
{
    setObjectName(QStringLiteral("deviceDirectory"));
    connect(controller_, &PageController::changed, this, &DeviceDirectory::redraw);
    redraw();
    controller_->open();
}

void DeviceDirectory::setRows(const RecordListModel &rows)
{
    controller_->setRows(rows);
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
    // Back points the way a reader came from: to the right in Arabic.
    const char *back = arabic ? "arrow_forward" : "arrow_back";
    history->setIcon(glyphIcon(filledIcon(controller_->historyMode() ? back : "history"), 18,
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
    const RecordListModel &users = controller_->users();
    const int nameColumn = users.columnOf("name");
    const int countsColumn = users.columnOf("counts");
    for (int i = 0; i < users.rowCount(); ++i) {
        const QString key = users.value(i, "key").toString();
        auto *row = new Tappable<QWidget>([this, key] { controller_->select(key); }, inner);
        row->setObjectName(QStringLiteral("device-user:") + key);
        auto *lines = tightColumn(row, 2);
        QWidget *named = OfficeSidebar::row(filledIcon("person"), users.cell(i, nameColumn).toString(),
            users.value(i, "selected").toBool(), row);
        // A Latin name keeps its own order but starts beside the icon, at the reading edge.
        for (QLabel *label : named->findChildren<QLabel *>()) {
            alignAtReadingStart(label);
        }
        lines->addWidget(named);
        auto *counts = plainLine(users.cell(i, countsColumn).toString(), row);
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
        at->setAlignment(Qt::AlignCenter);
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
    // Each entry's body, by the entry's name, for the pieces listed inside it.
    QHash<QString, std::pair<QWidget *, QVBoxLayout *>> bodies;
    const RecordListModel &pieces = controller_->details();
    for (int i = 0; i < pieces.rowCount(); ++i) {
        const QString piece = pieces.value(i, "piece").toString();
        const QString inside = pieces.value(i, "inside").toString();
        QWidget *holder = box;
        QVBoxLayout *into = column;
        if (!inside.isEmpty()) {
            std::tie(holder, into) = bodies.value(inside, { box, column });
        }
        if (piece == u"entry") {
            auto [item, body] = entryItem(i, box);
            bodies.insert(
                pieces.value(i, "name").toString(), { body, static_cast<QVBoxLayout *>(body->layout()) });
            column->addWidget(item);
        } else if (piece == u"tile") {
            into->addWidget(tile(i, holder));
        } else if (piece == u"policy") {
            into->addWidget(plainLine(context_.strings()(QStringLiteral("installationEnrollment")), holder));
            into->addWidget(
                plainLine(context_.strings()(QStringLiteral("installationApprovalPolicy")), holder));
        } else if (piece == u"request") {
            into->addWidget(requestRow(i, holder));
        }
    }
    column->addStretch(1);
    return box;
}

QWidget *DeviceDirectory::tile(int piece, QWidget *parent)
{
    const QString id = controller_->details().value(piece, "name").toString();
    DeviceDetailsOptions options;
    options.opened = opened_.contains(QStringLiteral("tile:") + id);
    options.onOpenedChanged = [this, id](bool opened) {
        if (opened) {
            opened_.insert(QStringLiteral("tile:") + id);
        } else {
            opened_.remove(QStringLiteral("tile:") + id);
        }
    };
    auto *details = new DeviceDetails(context_, controller_->tileRow(piece), controller_->historyMode(),
        onManageDevice_, onOpenSession_, std::move(options), parent);
    details->setObjectName(id);
    return details;
}

std::pair<QWidget *, QWidget *> DeviceDirectory::entryItem(int piece, QWidget *parent)
{
    const RecordListModel &pieces = controller_->details();
    const QString name = pieces.value(piece, "name").toString();
    auto *item = new QWidget(parent);
    item->setObjectName(name);
    auto *column = tightColumn(item, 6);
    auto *head = new QPushButton(pieces.value(piece, "title").toString(), item);
    head->setObjectName(QStringLiteral("device-approval-head"));
    head->setFlat(true);
    head->setCheckable(true);
    const bool opened = opened_.contains(name);
    head->setChecked(opened);
    column->addWidget(head);
    auto *priority = plainLine(pieces.value(piece, "priority").toString(), item);
    priority->setObjectName(QStringLiteral("device-approval-priority"));
    column->addWidget(priority);
    auto *body = new QWidget(item);
    body->setObjectName(QStringLiteral("device-approval-body"));
    tightColumn(body, 6);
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
    return { item, body };
}

QWidget *DeviceDirectory::requestRow(int piece, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const RecordListModel &pieces = controller_->details();
    auto *row = new QWidget(parent);
    row->setObjectName(pieces.value(piece, "name").toString());
    auto *column = tightColumn(row, 4);
    const DeviceApplicant applicant { .name = pieces.value(piece, "applicantName").toString(),
        .kind = DeviceKind(pieces.value(piece, "applicantKind").toInt()),
        .serialLine = pieces.value(piece, "applicantSerial").toString() };
    column->addWidget(new DeviceApplicantHeader(applicant, arabic, row));
    auto *state = plainLine(pieces.value(piece, "status").toString(), row);
    state->setObjectName(QStringLiteral("device-request-status"));
    column->addWidget(state);
    if (pieces.value(piece, "pending").toBool()) {
        auto *buttons = new QHBoxLayout;
        for (const char *action : { "approve", "reject" }) {
            auto *button = new QPushButton(context_.strings()(QString::fromLatin1(action)), row);
            button->setObjectName(QString::fromLatin1(action));
            connect(button, &QPushButton::clicked, this, [this, piece, action] {
                controller_->run(
                    controller_->decideAt(piece, QString::fromLatin1(action)), [](const ApiFailure &) {});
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
