/*
 * Builds the portal page once as a scrolling column of lasting widgets, then mirrors the
 * controller into it. Buttons and switches call the controller, and its changed signal runs
 * refresh, which sets what is visible and enabled and has fillLists make the document and event
 * rows again from the models. The page holds no portal state of its own, so a change made here
 * shows only after the controller has signalled it. The constructor creates all the widgets and
 * connects the signal before it asks for the first read, because refresh uses every one of them
 * unchecked.
 */
#include "app/clients/pages/client_portal_page.h"

#include "app/clients/directory/client_labels.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Empties a list of rows; takeAt(0) returns null once nothing is left, which ends the loop. A
// layout item does not own its widget, so the two are disposed of apart: the widget through
// retire, the item here. Widgets inside a nested layout would not be found, so each row added to
// these lists has to be a single widget with its layouts inside.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
}

} // namespace

// The controller is a child of the page, so it needs no delete of its own and goes when the page
// goes. Its pointer is valid for the whole life of the page, which the connections below rely on.
ClientPortalPage::ClientPortalPage(const PageContext &context, QString clientId, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new ClientPortalController(context, std::move(clientId), this))
{
    setObjectName(QStringLiteral("clientPortal"));
    setWindowTitle(context_.text("بوابة الموكل", "Client portal"));
    const Theme &theme = Theme::of(this);
    QVBoxLayout *column = scrollingColumn(this, { .margins = QMargins(16, 12, 16, 12), .spacing = 10 });
    // The widget that the column lays out. The labels, buttons and rows take it as their parent,
    // so they belong to the scrolled content and not to the page around it.
    QWidget *body = column->parentWidget();

    // Reads back the window title set above, so the heading and the title cannot differ.
    auto *title = new UserText(
        windowTitle(), theme.text[TextRole::headlineSmall].merged(TextStyle { .weight = 700 }), body);
    alignAtReadingStart(title);
    column->addWidget(title);
    const auto heading = [&](const QString &text, const char *name) {
        auto *label
            = new UserText(text, theme.text[TextRole::titleMedium].merged(TextStyle { .weight = 700 }), body);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        alignAtReadingStart(label);
        column->addWidget(label);
    };
    const auto note = [&](const QString &text) {
        auto *label = client_labels::plain(text, body, TextStyle { .color = theme.scheme.onSurfaceVariant });
        label->setWordWrap(true);
        column->addWidget(label);
    };
    note(context_.text(
        "بعد حفظ مستجدات الجلسة اختر إبلاغ الموكل وحدد المعلومات. الرابط مؤقت وينتهي بعد 30 دقيقة من "
        "أول فتح، ويتحقق من البطاقة والهاتف المسجلين.",
        "After saving a session result, choose to notify the client and select information. Links expire 30 "
        "minutes after first open and verify registered ID and phone."));
    note(context_.text(
        "تحديث البطاقة أو الهاتف أو إيقاف البوابة يلغي الروابط السابقة. الوصول من خارج المكتب يتطلب "
        "عنوان HTTPS عامًا موثوقًا.",
        "Changing identity or phone, or disabling the portal, revokes previous links. Remote access requires "
        "a "
        "trusted public HTTPS origin."));

    progress_ = new QProgressBar(body);
    progress_->setObjectName(QStringLiteral("loading"));
    // An empty range makes Qt draw a busy bar without a percentage, which fits a read whose length
    // is not known.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    column->addWidget(progress_);
    error_ = new UserText(QString(), TextStyle { .color = theme.scheme.error }, body);
    error_->setObjectName(QStringLiteral("errorText"));
    error_->setWordWrap(true);
    // Plain text keeps a message that happens to contain markup from being drawn as formatted
    // text.
    error_->setTextFormat(Qt::PlainText);
    alignAtReadingStart(error_);
    column->addWidget(error_);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text) {
        auto *shown = new QPushButton(text, body);
        shown->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(shown);
        return shown;
    };
    identity_ = button(
        "registerIdentity", context_.text("تسجيل / تحديث هوية الموكل", "Register / update client identity"));
    identity_->setIcon(glyphIcon(filledIcon("badge"), 20, theme.scheme.primary));
    revoke_ = button("revokeLinks", context_.text("إيقاف الروابط", "Revoke links"));
    reset_ = button("resetCredentials", context_.text("إعادة ضبط بيانات دخول الموكل", "Reset credentials"));
    buttons->addStretch();
    column->addLayout(buttons);
    connect(identity_, &QPushButton::clicked, controller_, &ClientPortalController::registerIdentity);
    connect(revoke_, &QPushButton::clicked, controller_, &ClientPortalController::revokeLinks);
    connect(reset_, &QPushButton::clicked, controller_, &ClientPortalController::resetCredentials);

    heading(context_.text("إتاحة المستندات — لا يظهر أي مستند قبل تصريحك",
                "Document publication — hidden until you allow it"),
        "documentsHeading");
    // Stays empty until fillLists runs. It has to be part of the column by then, because fillLists
    // gets the parent of the new rows from this layout's parentWidget().
    documents_ = new QVBoxLayout;
    column->addLayout(documents_);
    auto *paging = new QHBoxLayout;
    previous_ = new QPushButton(context_.text("السابق", "Previous"), body);
    previous_->setObjectName(QStringLiteral("previous"));
    pageNumber_ = new QLabel(body);
    pageNumber_->setObjectName(QStringLiteral("pageNumber"));
    next_ = new QPushButton(context_.text("التالي", "Next"), body);
    next_->setObjectName(QStringLiteral("next"));
    paging->addWidget(previous_);
    paging->addWidget(pageNumber_);
    paging->addWidget(next_);
    paging->addStretch();
    column->addLayout(paging);
    connect(previous_, &QPushButton::clicked, controller_, &ClientPortalController::previousPage);
    connect(next_, &QPushButton::clicked, controller_, &ClientPortalController::nextPage);

    heading(context_.text("آخر نشاط البوابة", "Recent portal activity"), "eventsHeading");
    events_ = new QVBoxLayout;
    column->addLayout(events_);
    column->addStretch();

    // Connected before the reload, so no signal that the reload leads to is missed. The
    // constructor does not call refresh itself: the first signal is what gives the buttons and
    // lists their state.
    connect(controller_, &PageController::changed, this, &ClientPortalPage::refresh);
    controller_->reload();
}

// Sets every state afresh from the controller instead of tracking what has changed, so it can run
// any number of times. On page 1, idle and with more to come, Previous is off and Next is on; as
// soon as a read or a change runs, both are off.
void ClientPortalPage::refresh()
{
    const bool idle = !controller_->loading();
    progress_->setVisible(!idle);
    const auto &error = controller_->errorText();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    // Registering needs only an idle controller, since a client that is not registered yet has to
    // be able to start here. Revoking links also needs an enabled portal, and resetting
    // credentials a registered client.
    identity_->setEnabled(idle);
    revoke_->setEnabled(idle && controller_->enabled());
    reset_->setEnabled(idle && controller_->registered());
    previous_->setEnabled(idle && controller_->page() != 1);
    next_->setEnabled(idle && controller_->hasMore());
    pageNumber_->setText(QString::number(controller_->page()));
    fillLists();
}

// Makes both lists again from the models. Clearing first keeps repeated signals from adding rows
// twice: with 3 documents and two signals the layout still holds 3 rows, not 6.
void ClientPortalPage::fillLists()
{
    clear(documents_);
    clear(events_);
    QWidget *parent = documents_->parentWidget();
    // A portal that is off still lists its documents with their switches, but the switches cannot
    // be used; the same holds while a read or a change runs.
    const bool switches = !controller_->loading() && controller_->enabled();
    const Theme &theme = Theme::of(this);
    const RecordListModel &documents = controller_->documents();
    for (int i = 0; i < documents.rowCount(); ++i) {
        const QString id = documents.value(i, "id").toString();
        auto *line = new QWidget(parent);
        // Named by the document's id and not by its row, so the name follows the document when the
        // order or the page changes.
        line->setObjectName(QStringLiteral("document-") + id);
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            client_labels::plain(documents.value(i, "name").toString(), line, TextStyle { .weight = 600 }));
        texts->addWidget(client_labels::plain(
            context_.text("الإصدار", "Version") + u' ' + documents.value(i, "version").toString(), line,
            TextStyle { .color = theme.scheme.onSurfaceVariant }));
        // The stretch gives the texts all the spare width and leaves the switch at the end of the
        // row.
        row->addLayout(texts, 1);
        auto *toggle = new QCheckBox(line);
        toggle->setObjectName(QStringLiteral("publish-") + id);
        toggle->setChecked(controller_->published(i));
        toggle->setEnabled(switches);
        // The switch shows the new value only once the portal has been read again; the rows are
        // drawn anew at every change, so the row stays the switch's while it is shown.
        connect(toggle, &QCheckBox::clicked, this, [this, toggle, i](bool on) {
            // Qt emits clicked for the user's click but not for setChecked, so putting the old
            // state back does not run this again. Clicking an unchecked box gives on = true: the
            // box returns to unchecked and the controller is asked to publish. The box is touched
            // before the controller is called, because a changed signal from that call would
            // retire this row.
            toggle->setChecked(!on);
            controller_->setPublished(i, on);
        });
        row->addWidget(toggle);
        documents_->addWidget(line);
    }
    const RecordListModel &events = controller_->events();
    for (int i = 0; i < events.rowCount(); ++i) {
        auto *line = new QWidget(parent);
        // Events are named by position, as no id is read from them.
        line->setObjectName(QStringLiteral("event-%1").arg(i));
        auto *texts = new QVBoxLayout(line);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->addWidget(client_labels::plain(events.value(i, "action").toString(), line));
        texts->addWidget(client_labels::plain(events.value(i, "created_at").toString(), line,
            TextStyle { .color = theme.scheme.onSurfaceVariant }));
        events_->addWidget(line);
    }
}

// With a parent, the page is deleted along with it, as Qt does for child widgets; without one, the
// caller owns the result.
QWidget *makeClientPortalPage(const PageContext &context, const PageArgs &args, QWidget *parent)
{
    return new ClientPortalPage(context, json::textOr(args, "client_id"), parent);
}

} // namespace rarade

#include "moc_client_portal_page.cpp"
