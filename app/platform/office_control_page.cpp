/*
 * Draws an office's control page by replacing its whole scrolling body each time the controller
 * reports a change. The constructor connects that signal and builds the first body; rebuild() then
 * picks between the view before any read, a progress bar, a failure with a retry, and the full
 * record. The widgets are filled from the controller's summary and row models, and their buttons
 * call back into the controller, whose next change signal redraws the page. Since a body lasts
 * only until the next redraw, no pointer to a widget inside it may be kept, apart from body_
 * itself.
 */
#include "app/platform/office_control_page.h"

#include "app/platform/platform_page_top.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/row_button.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

using platform_page::leftToRight;

// The controller is a child of this widget, so Qt deletes it with the page. The office record is
// moved into it, so the name and subtitle are asked of the controller from here on.
OfficeControlPage::OfficeControlPage(const PageContext &context, Json office, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new OfficeControlController(context, std::move(office), this))
{
    setObjectName(QStringLiteral("office-control-page"));
    setWindowTitle(controller_->officeName());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 0);
    connect(controller_, &PageController::changed, this, &OfficeControlPage::rebuild);
    // The signal reports later changes only, so the first body is built by hand.
    rebuild();
}

namespace {

// Shared by the first view and the later ones, so the button keeps one name and look. The click is
// left for the caller to connect.
QPushButton *fetchButton(QWidget *parent, QBoxLayout *column, bool arabic)
{
    return rowButton(parent, column, QStringLiteral("office-control-fetch"),
        glyphIcon(filledIcon("refresh"), 18, Theme::of(parent).scheme.onPrimary),
        inlineText(arabic, u"جلب البيانات", u"Fetch data"), "filled");
}

// The label is made without a parent, as the card receives it as its content.
QWidget *noticeCard(const QString &text, QWidget *parent)
{
    return new ReferenceCard(plainLabel(text, nullptr, "office-control-notice"), false, true, {},
        QMargins(16, 12, 16, 12), parent);
}

} // namespace

void OfficeControlPage::rebuild()
{
    // body_ is null on the first call. Later the old body is retired before the new one joins the
    // layout, so the page shows one body at a time.
    if (body_) {
        retire(body_);
    }
    ScrollingPart part = platform_page::body(this, "office-control-body");
    body_ = part.scroll;
    // The cast relies on the constructor having installed a QVBoxLayout; another kind of layout
    // there would make it invalid. The stretch of 1 gives the body the height that is left.
    static_cast<QVBoxLayout *>(layout())->addWidget(body_, 1);
    // Before the first read the controller's status is not looked at, so neither the progress bar
    // nor a failure can take the place of the first view.
    if (!controller_->started()) {
        firstView(part.column, part.content);
    } else {
        const bool arabic = context_.isArabic();
        // Added ahead of the status check, so a new request can be made while loading, after a
        // failure and above a shown record.
        QPushButton *fetch = fetchButton(part.content, part.column, arabic);
        connect(fetch, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
        const PageController::State &state = controller_->state();
        if (state.status == PageController::Status::loading) {
            auto *busy = new QProgressBar(part.content);
            busy->setObjectName(QStringLiteral("office-control-loading"));
            // An empty range from 0 to 0 makes Qt draw a moving bar without a percentage, as the
            // length of the wait is not known.
            busy->setRange(0, 0);
            busy->setTextVisible(false);
            busy->setMaximumWidth(240);
            part.column->addWidget(busy, 0, Qt::AlignHCenter);
        } else if (state.status == PageController::Status::failed) {
            part.column->addWidget(plainLabel(state.failure, part.content, "office-control-failure"));
            auto *retry = rowButton(part.content, part.column, QStringLiteral("office-control-retry"),
                glyphIcon(filledIcon("refresh"), 18, Theme::of(this).scheme.primary),
                context_.strings()(QStringLiteral("retry")), "outlined");
            // Retry goes through fetch() and not refresh(), so it sends the office server a new
            // request instead of only reading the record again.
            connect(retry, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
        } else {
            controlView(part.column, part.content);
        }
    }
    // Takes up the spare height below the last widget, so a short view stays at the top.
    part.column->addStretch();
    // The layout would show the new body only on the next turn of the loop; the view it replaces
    // is already gone.
    body_->show();
}

// Uses only the office record the page was opened with, through the controller's name and
// subtitle; the summary is not touched here.
void OfficeControlPage::firstView(QVBoxLayout *column, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget;
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(plainLabel(controller_->officeName(), content, "office-control-name"));
    rows->addWidget(
        plainLabel(leftToRight(controller_->officeSubtitle(), arabic), content, "office-control-subtitle"));
    // This button sits inside the card. rebuild() adds its own only in the other branch, so there
    // is one fetch button in either case.
    QPushButton *fetch = fetchButton(content, rows, arabic);
    connect(fetch, &QPushButton::clicked, controller_, &OfficeControlController::fetch);
    auto *section
        = new ReferenceSection(inlineText(arabic, u"بيانات المكتب الأساسية", u"Basic office details"),
            filledIcon("business"), content, {}, nullptr, false, parent);
    section->setObjectName(QStringLiteral("office-control-basic"));
    column->addWidget(section);
}

// Fills the card in a fixed order: lead, the empty note, rows, then more. The content widget
// starts without a parent and is handed to the card at the end.
QWidget *OfficeControlPage::section(const QString &title, const RecordListModel &rows, const char *name,
    QWidget *parent, QWidget *lead, std::optional<bool> decision, const RecordListModel *more)
{
    const bool arabic = context_.isArabic();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (lead) {
        // The lead comes from the caller without a parent and gets one here. AlignLeading keeps it
        // at its own width on the side where the text starts, which is the right in a
        // right-to-left layout.
        lead->setParent(content);
        column->addWidget(lead, 0, Qt::AlignLeading);
    }
    // The note needs both lists to be empty: with no active links and one request in progress, the
    // request is shown and the note is left out.
    if (rows.rowCount() == 0 && (!more || more->rowCount() == 0)) {
        column->addWidget(
            plainLabel(inlineText(arabic, u"لا توجد سجلات.", u"No records."), content, "section-empty"));
    }
    addRows(column, content, rows, decision);
    if (more) {
        // Rows of the second list get no decision, so they carry no button even where the first
        // list's rows do.
        addRows(column, content, *more, std::nullopt);
    }
    auto *card = new ReferenceSection(title, filledIcon("business"), content, {}, nullptr, false, parent);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

// Copies the model's present values into labels. The rows do not follow the model afterwards; a
// change shows up with the next rebuild().
void OfficeControlPage::addRows(
    QVBoxLayout *column, QWidget *content, const RecordListModel &rows, std::optional<bool> decision)
{
    const bool arabic = context_.isArabic();
    for (int row = 0; row < rows.rowCount(); ++row) {
        auto *line = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(rows.value(row, "title").toString(), content, "row-title"));
        const QString subtitle = rows.value(row, "subtitle").toString();
        // An empty subtitle gets no label, so the row has no blank second line.
        if (!subtitle.isEmpty()) {
            texts->addWidget(plainLabel(subtitle, content, "row-subtitle"));
        }
        line->addLayout(texts, 1);
        // This tests whether a decision is present, not its value. An optional holding false still
        // draws a button, "Approve enrollment"; one holding true draws "End linking"; an empty one
        // draws none.
        if (decision) {
            const bool stop = *decision;
            auto *button
                = new QPushButton(stop ? inlineText(arabic, u"إنهاء الربط", u"End linking")
                                       : inlineText(arabic, u"تفعيل الانضمام", u"Approve enrollment"),
                    content);
            button->setObjectName(stop ? QStringLiteral("end-link") : QStringLiteral("approve-enrollment"));
            // The record itself is captured, not the row number, so the click acts on the office
            // data this row was drawn from even if the model has been filled again since.
            connect(button, &QPushButton::clicked, controller_,
                [this, record = rows.record(row), stop] { controller_->decide(record, stop); });
            line->addWidget(button);
        }
        column->addLayout(line);
    }
}

// Lays out notices, office details, the enrollment, device and user lists, then the branch links.
// The two approval notices are tested separately from the one about the data, so several can stand
// together.
void OfficeControlPage::controlView(QVBoxLayout *column, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    const Strings &strings = context_.strings();
    const OfficeControlSummary &summary = controller_->summary();
    if (summary.approvalPending) {
        column->addWidget(
            noticeCard(context_.text("اعتماد الانضمام بانتظار رد خادم المكتب.",
                           "Enrollment approval is awaiting confirmation from the office server."),
                parent));
    }
    if (summary.approvalFailed) {
        column->addWidget(noticeCard(context_.text("تعذّر اعتماد طلب الانضمام من خادم المكتب.",
                                         "The office server could not approve the enrollment."),
            parent));
    }
    // Waiting takes precedence over stale: with both flags set only the waiting notice is drawn.
    if (summary.awaiting) {
        column->addWidget(noticeCard(context_.text("طلب البيانات بانتظار رد خادم المكتب.",
                                         "Waiting for the office server to return its data."),
            parent));
    } else if (summary.stale) {
        column->addWidget(noticeCard(context_.text("تظهر آخر بيانات استلمتها المنصة من المكتب.",
                                         "Showing the last data received from the office server."),
            parent));
    }

    // Office details: the name, the limits, then the branches.
    auto *details = new QWidget;
    auto *rows = new QVBoxLayout(details);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(plainLabel(summary.name, details, "office-details-name"));
    // The status is looked up through the page's strings, while the date is passed through
    // leftToRight() so that its parts keep their order inside Arabic text.
    rows->addWidget(plainLabel(strings(summary.status) + QStringLiteral(" · ")
            + context_.text("تاريخ التسجيل", "Registered") + QStringLiteral(": ")
            + leftToRight(summary.createdAt, arabic),
        details, "office-details-subtitle"));
    rows->addWidget(
        plainLabel(context_.text("حدود المكتب", "Office limits"), details, "office-limits-title"));
    // With a user limit of "10" and a device limit of "5" the English line reads "Users: 10 ·
    // Devices: 5".
    rows->addWidget(plainLabel(context_.text("المستخدمون", "Users") + QStringLiteral(": ")
            + leftToRight(summary.userLimit, arabic) + QStringLiteral(" · ")
            + context_.text("الأجهزة", "Devices") + QStringLiteral(": ")
            + leftToRight(summary.deviceLimit, arabic),
        details, "office-limits"));
    const RecordListModel &branches = controller_->branches();
    // Branches are bare titles inside the details card. They do not go through section(), so an
    // empty list adds nothing here, not even the empty note.
    for (int row = 0; row < branches.rowCount(); ++row) {
        rows->addWidget(plainLabel(branches.value(row, "title").toString(), details, "office-branch"));
    }
    auto *detailsCard = new ReferenceSection(context_.text("بيانات المكتب", "Office details"),
        filledIcon("business"), details, {}, nullptr, false, parent);
    detailsCard->setObjectName(QStringLiteral("office-details"));
    column->addWidget(detailsCard);

    const bool manage = controller_->manage();
    // The lists are held back only while awaiting is true and received is false, when "No
    // records." would look like an answer. With both true they are shown, but without approve
    // buttons.
    if (!summary.awaiting || summary.received) {
        // All three conditions must hold: a manager still gets no approve button while a data
        // request or an earlier approval is waiting for its reply.
        const bool approve = manage && !summary.awaiting && !summary.approvalPending;
        column->addWidget(section(context_.text("طلبات انضمام المستخدمين", "Pending user enrollment"),
            controller_->registrations(), "office-registrations", parent, nullptr,
            approve ? std::optional<bool>(false) : std::nullopt));
        column->addWidget(section(context_.text("الأجهزة المعتمدة", "Approved devices"),
            controller_->approvedDevices(), "office-approved-devices", parent));
        column->addWidget(section(context_.text("الأجهزة بانتظار الاعتماد", "Devices awaiting approval"),
            controller_->pendingDevices(), "office-pending-devices", parent));
        column->addWidget(
            section(context_.text("المستخدمون", "Users"), controller_->users(), "office-users", parent));
    }

    // Branch links: the proposal, the active links, then the requests in progress.
    QPushButton *propose = nullptr;
    // Without the right to manage, propose stays null and section() adds no lead. Otherwise the
    // button is made without a parent, which section() supplies.
    if (manage) {
        propose = new QPushButton(glyphIcon(filledIcon("link"), 18, Theme::of(this).scheme.primary),
            context_.text("طلب ربط مكتب", "Request office linking"));
        propose->setObjectName(QStringLiteral("propose-link"));
        connect(propose, &QPushButton::clicked, controller_, &OfficeControlController::proposeLink);
    }
    // Stands outside the condition above, so links are shown even before the office has sent
    // anything. Active links can be ended by a manager; requests in progress are passed as the
    // second list and get no button.
    column->addWidget(
        section(context_.text("ربط الفروع", "Branch links"), controller_->links(), "office-links", parent,
            propose, manage ? std::optional<bool>(true) : std::nullopt, &controller_->linkRequests()));
}

} // namespace rarade

#include "moc_office_control_page.cpp"
