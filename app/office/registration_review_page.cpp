/*
 * Builds the review page once and then redraws it from the controller's state. Clicks start
 * controller flows through start(), except for the network button, which calls its slot directly.
 * The controller answers with signals: changed() runs refresh(), which sets texts, visibility and
 * enabled states; new rows rebuild the request cards; a kept or dropped inventory rebuilds the
 * device card. The page holds no copy of the server's answers beyond what its widgets show and the
 * request each pending card keeps for its buttons.
 */
#include "app/office/registration_review_page.h"

#include "app/office/device_applicant.h"
#include "app/office/maintenance_cards.h"
#include "app/office/office_devices_summary.h"
#include "app/office/registration_review_controller.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

// Creates the widgets in reading order, then connects the signals, then starts the first load.
// refresh() uses nearly every widget made here, so it must not run before they all exist. The
// controller is a child of the page and is destroyed with it.
RegistrationReviewPage::RegistrationReviewPage(
    const PageContext &context, std::optional<QString> requestId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new RegistrationReviewController(context, std::move(requestId), this))
{
    setObjectName(QStringLiteral("RegistrationReviewPage"));
    const bool arabic = context.isArabic();
    setWindowTitle(inlineText(arabic, "طلبات المستخدمين والأجهزة", "User and device requests"));
    setLayoutDirection(context.direction());
    // The controller's dialogs open over this widget, so the host is set before a button can start
    // a flow.
    controller_->setHost(this);
    const Theme &theme = Theme::of(this);
    column_ = scrollingColumn(this);
    column_->setSpacing(12);

    // The shell's bar holds only the way back and the title: the refresh heads the column.
    refresh_ = button(inlineText(arabic, "تحديث", "Refresh"), QStringLiteral("refresh"), "refresh", this);
    setButtonVariant(refresh_, "text");
    column_->addWidget(refresh_, 0, Qt::AlignTrailing);
    connect(refresh_, &QPushButton::clicked, this, [this] { start(controller_->load()); });

    busy_ = busyBar(this, { .name = "busy" });
    column_->addWidget(busy_);
    message_ = plainLabel(QString(), this, "message");
    message_->setWordWrap(true);
    column_->addWidget(message_);

    // The permission is read once, while the page is built. Without it the button is not created
    // at all, so refresh() has no such button to hide or disable.
    if (context.can(QStringLiteral("devices.read"))) {
        auto *devices = button(
            inlineText(arabic, "إدارة الأجهزة وطلبات اعتمادها", "Manage devices and approval requests"),
            QStringLiteral("open-office-device-approvals"), "devices", this);
        column_->addWidget(devices, 0, Qt::AlignLeading);
        connect(devices, &QPushButton::clicked, this, [this, arabic] {
            start(controller_->openOfficeModule(QStringLiteral("devices"),
                inlineText(arabic, "الأجهزة وطلبات اعتمادها", "Devices and approval requests")));
        });
    }
    if (context.can(QStringLiteral("users.read"))) {
        auto *users = button(inlineText(arabic, "إدارة المستخدمين", "Manage users"),
            QStringLiteral("open-office-user-management"), "manage_accounts", this);
        column_->addWidget(users, 0, Qt::AlignLeading);
        connect(users, &QPushButton::clicked, this, [this, arabic] {
            start(controller_->openOfficeModule(
                QStringLiteral("users"), inlineText(arabic, "إدارة المستخدمين", "Manage users")));
        });
    }
    showCode_ = button(inlineText(arabic, "عرض كود الربط الحالي", "Show current joining code"),
        QStringLiteral("show-current-join-code"), "key", this);
    column_->addWidget(showCode_, 0, Qt::AlignLeading);
    connect(showCode_, &QPushButton::clicked, this, [this] { start(controller_->showJoinCode()); });
    issueCode_
        = button(inlineText(arabic, "إنشاء أو تجديد كود ربط المكتب", "Create or rotate office joining code"),
            QStringLiteral("issue-join-code"), "qr_code_2", this);
    setButtonVariant(issueCode_, "filled");
    // button() gave the icon the primary colour for an outlined button. On the filled variant the
    // icon has to take onPrimary to stand out from the background.
    issueCode_->setIcon(glyphIcon(outlinedIcon("qr_code_2"), 20, theme.scheme.onPrimary));
    column_->addWidget(issueCode_, 0, Qt::AlignLeading);
    connect(issueCode_, &QPushButton::clicked, this, [this] { start(controller_->issueJoinCode()); });

    auto *heading
        = new UserText(inlineText(arabic, "طلبات الانضمام بكود المكتب", "Office joining-code requests"),
            theme.text[TextRole::titleLarge], this);
    heading->setObjectName(QStringLiteral("requestsHeading"));
    column_->addWidget(heading);
    empty_ = plainLabel(
        inlineText(arabic, "لا توجد طلبات انضمام بكود المكتب.", "No office joining-code requests."), this,
        "noRequests");
    column_->addWidget(empty_);
    // An empty layout that holds the place of the cards. They can be rebuilt later and still land
    // between the heading and the network button.
    cardsPlace_ = new QVBoxLayout;
    cardsPlace_->setSpacing(12);
    column_->addLayout(cardsPlace_);

    // Created without a text because refresh() sets the text and icon according to whether the
    // devices are shown.
    networkToggle_ = button(QString(), QStringLiteral("toggle-network-devices"), "wifi_tethering", this);
    column_->addWidget(networkToggle_, 0, Qt::AlignLeading);
    connect(networkToggle_, &QPushButton::clicked, controller_,
        &RegistrationReviewController::toggleNetworkDevices);
    scanning_ = busyBar(this, { .name = "scanning" });
    column_->addWidget(scanning_);
    inventoryPlace_ = new QVBoxLayout;
    column_->addLayout(inventoryPlace_);
    column_->addStretch(1);

    // Connected before open(), so that no change made by the first load or by the restored code is
    // missed.
    connect(controller_, &RegistrationReviewController::changed, this, &RegistrationReviewPage::refresh);
    connect(
        &controller_->requests(), &RecordListModel::rowsChanged, this, &RegistrationReviewPage::rebuildCards);
    connect(controller_, &RegistrationReviewController::inventoryChanged, this,
        &RegistrationReviewPage::rebuildInventory);
    // Builds the list for a model that is still empty and gives cards_ its first value. It also
    // calls refresh(), which is why it stands after the last widget.
    rebuildCards();
    controller_->open();
    // Brings the widgets in line with the state that open() has left, whether or not a signal has
    // already done so.
    refresh();
}

// Gives the outlined look with an icon in the primary colour. Callers that want another variant
// set it afterwards, as the refresh and issue buttons do.
QPushButton *RegistrationReviewPage::button(
    const QString &text, const QString &name, const char *glyph, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    setButtonVariant(b, "outlined");
    b->setIcon(glyphIcon(outlinedIcon(glyph), 20, Theme::of(parent).scheme.primary));
    return b;
}

// Runs the flow on the controller, not on the page. The handler is empty because flows with
// something to tell the owner put it in the controller's message, which refresh() shows.
void RegistrationReviewPage::start(Task<> flow)
{
    controller_->run(std::move(flow), [](const ApiFailure &) {});
}

// Works out the whole view from the controller's current state and keeps nothing between calls, so
// it can run at any time and any number of times once the page is built.
void RegistrationReviewPage::refresh()
{
    const bool arabic = context_.isArabic();
    const bool busy = controller_->busy();
    refresh_->setEnabled(!busy);
    busy_->setVisible(busy);
    message_->setText(controller_->message().value_or(QString()));
    message_->setVisible(controller_->message().has_value());
    showCode_->setVisible(controller_->joinCodeShown());
    issueCode_->setEnabled(!busy);
    // Held back while busy, so the page does not claim that there are no requests before the
    // answer has come.
    empty_->setVisible(!busy && controller_->requests().rowCount() == 0);
    // The buttons are found by object name, so the names given in card() must stay the same as
    // these two. The details button is left out on purpose of the check and stays usable during a
    // load.
    if (cards_) {
        for (QPushButton *decision : cards_->findChildren<QPushButton *>()) {
            if (decision->objectName() == u"approve" || decision->objectName() == u"reject") {
                decision->setEnabled(!busy);
            }
        }
    }
    const bool shown = controller_->networkShown();
    networkToggle_->setText(shown ? inlineText(arabic, "إخفاء أجهزة الشبكة", "Hide network devices")
                                  : inlineText(arabic, "إظهار أجهزة الشبكة", "Show network devices"));
    networkToggle_->setIcon(glyphIcon(
        outlinedIcon(shown ? "visibility_off" : "wifi_tethering"), 20, Theme::of(this).scheme.primary));
    // Both conditions are needed for the bar to stand: devices shown and a scan running.
    scanning_->setVisible(shown && controller_->scanning());
}

void RegistrationReviewPage::rebuildInventory()
{
    // The old card is retired and the pointer cleared first, so a dropped inventory leaves the
    // place empty and the next call does not retire the same card twice.
    if (inventory_) {
        retire(inventory_);
        inventory_ = nullptr;
    }
    const std::optional<OfficeDevicesView> &devices = controller_->devices();
    if (!devices) {
        return;
    }
    const bool arabic = context_.isArabic();
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("networkDevices"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(new OfficeDevicesSummary(*devices, arabic, card));
    inventoryPlace_->addWidget(card);
    inventory_ = card;
}

void RegistrationReviewPage::rebuildCards()
{
    // The previous list goes in and its replacement comes back, so cards_ must take the result.
    cards_ = maintenance::cardList(cards_, this, cardsPlace_, controller_->requests().rowCount(),
        [this](int row, QWidget *parent) { return card(row, parent); });
    // New buttons start out enabled. load() replaces the rows while busy is still true, so this
    // call disables them until the load ends and changed() enables them again.
    refresh();
}

QWidget *RegistrationReviewPage::card(int row, QWidget *parent)
{
    const RecordListModel &model = controller_->requests();
    const bool arabic = context_.isArabic();
    const Theme &theme = Theme::of(parent);
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("request-") + model.value(row, "id").toString());
    card->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(card);
    layout->setSpacing(8);
    // The applicant is put together from the row values, where the kind travels as an int. The
    // cast back relies on the model having stored it from the same DeviceKind.
    const DeviceApplicant applicant { model.value(row, "name").toString(),
        DeviceKind(model.value(row, "kind").toInt()), model.value(row, "serialLine").toString() };
    layout->addWidget(new DeviceApplicantHeader(applicant, arabic, card));
    const bool pending = model.value(row, "pending").toBool();
    if (pending) {
        QLabel *asking = plainLabel(
            inlineText(arabic, "هذا الجهاز يطلب إذنك للدخول", "This device is requesting access"), card,
            "requestingAccess");
        tint(asking, theme.scheme.primary);
        QFont bold = asking->font();
        bold.setBold(true);
        asking->setFont(bold);
        layout->addWidget(asking);
    }
    // The value is invalid when the request has no address text, and the card then gets neither
    // the button nor the hidden line.
    if (const QVariant ip = model.value(row, "lastIp"); ip.isValid()) {
        auto *details = new QPushButton(inlineText(arabic, "تفاصيل الجهاز", "Device details"), card);
        details->setObjectName(QStringLiteral("deviceDetails"));
        details->setCheckable(true);
        setButtonVariant(details, "text");
        details->setIcon(glyphIcon(outlinedIcon("expand_more"), 18, theme.scheme.primary));
        layout->addWidget(details, 0, Qt::AlignLeading);
        QLabel *address = plainLabel(ip.toString(), card, "lastIp");
        // Keeps the parts of the address in order on an Arabic page too; the call below still
        // places it at the reading side.
        address->setLayoutDirection(Qt::LeftToRight);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        alignAtReadingStart(address);
        // Hidden explicitly, so that showing the card does not show the address with it. This
        // matches the button, which starts unchecked.
        address->hide();
        layout->addWidget(address);
        // The label is the connection's context, so the connection ends with it. The colour is
        // captured by value, so the callback does not hold on to the theme.
        connect(details, &QPushButton::toggled, address,
            [details, address, colour = theme.scheme.primary](bool open) {
                address->setVisible(open);
                details->setIcon(glyphIcon(outlinedIcon(open ? "expand_less" : "expand_more"), 18, colour));
            });
    }
    layout->addWidget(plainLabel(model.value(row, "statusText").toString(), card, "status"));
    if (pending) {
        auto *actions = new QHBoxLayout;
        // Taken now and copied into both callbacks. A later change of the rows could put another
        // request at this row number, while the click must decide the one the card shows.
        const Json request = model.record(row);
        auto *approve = new QPushButton(inlineText(arabic, "سماح", "Approve and assign role"), card);
        approve->setObjectName(QStringLiteral("approve"));
        setButtonVariant(approve, "filled");
        auto *reject = new QPushButton(inlineText(arabic, "رفض", "Reject"), card);
        reject->setObjectName(QStringLiteral("reject"));
        setButtonVariant(reject, "outlined");
        actions->addWidget(approve);
        actions->addWidget(reject);
        actions->addStretch(1);
        layout->addLayout(actions);
        connect(approve, &QPushButton::clicked, this,
            [this, request] { start(controller_->review(request, QStringLiteral("approve"))); });
        connect(reject, &QPushButton::clicked, this,
            [this, request] { start(controller_->review(request, QStringLiteral("reject"))); });
    }
    return card;
}

} // namespace rarade

#include "moc_registration_review_page.cpp"
