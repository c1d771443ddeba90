/*
 * Draws the profile as a scrolled body that is discarded and built again at every change of the
 * controller, below a title bar that stays. rebuild chooses between a progress bar, an error card
 * and the profile itself; fillColumn lays out the profile, taking the consent and document panels
 * from sectionFor and one card for each listed case from caseCard. The panels are kept in
 * sections_ from one body to the next, so they have to be moved out before the old body is
 * retired. The buttons, cards and pager only call the controller, whose signal then leads back to
 * rebuild.
 */
#include "app/clients/pages/client_profile_page.h"
#include "app/clients/directory/client_labels.h"
#include "app/clients/pages/client_documents_section.h"
#include "app/clients/sharing/whatsapp_consent.h"

#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scroll_place.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/navigator.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

using client_labels::leftToRight;

// Both document sections are one class, and the bool before sharedReadOnly tells them apart: false
// for the documents, true for the identity documents. The switch has no default, so a compiler can
// warn when a new section is not handled; the null at the end makes fillColumn add nothing.
QWidget *ownSection(const PageContext &context, ClientProfileSection section, const QString &clientId,
    bool sharedReadOnly, QWidget *parent)
{
    switch (section) {
    case ClientProfileSection::consent:
        return new ClientConsentPanel(context, clientId, parent);
    case ClientProfileSection::documents:
        return new detail::ClientDocumentsSection(context, clientId, false, sharedReadOnly, parent);
    case ClientProfileSection::identityDocuments:
        return new detail::ClientDocumentsSection(context, clientId, true, sharedReadOnly, parent);
    }
    return nullptr;
}

} // namespace

ClientProfilePage::ClientProfilePage(
    const PageContext &context, QString clientId, ClientProfileOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new ClientProfileController(context, std::move(clientId), this))
{
    setObjectName(QStringLiteral("clientProfile"));
    const Theme &theme = Theme::of(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    auto *bar = new QHBoxLayout;
    auto *title = new UserText(context_.text("ملف الموكل", "Client profile"),
        theme.text[TextRole::headlineSmall].merged(TextStyle { .weight = 700 }), this);
    title->setObjectName(QStringLiteral("profileTitle"));
    alignAtReadingStart(title);
    bar->addWidget(title, 1);
    // Appends to the bar after the title, whose stretch takes the spare width, so the tools stand
    // at the end in the order of these calls.
    const auto button = [&](const char *name, const char *icon, const QString &tip) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setToolTip(tip);
        tool->setIcon(glyphIcon(filledIcon(icon), 22, theme.scheme.primary));
        tool->setAutoRaise(true);
        bar->addWidget(tool);
        return tool;
    };
    edit_
        = button("client-edit-details", "edit", context_.text("تعديل بيانات الموكل", "Edit client details"));
    portal_ = button("client-portal", "admin_panel_settings",
        context_.text("بوابة الموكل / إعادة التهيئة", "Client portal / Reset"));
    QToolButton *refresh = button("refresh", "refresh", context_.strings()(QStringLiteral("refresh")));
    connect(edit_, &QToolButton::clicked, controller_, &ClientProfileController::editDetails);
    connect(portal_, &QToolButton::clicked, controller_, &ClientProfileController::openPortal);
    connect(refresh, &QToolButton::clicked, controller_, &ClientProfileController::reload);
    layout->addLayout(bar);

    scroll_ = scrollArea(this, { .name = "profileScroll" });
    layout->addWidget(scroll_, 1);
    place_ = new ScrollPlace(scroll_);
    connect(controller_, &PageController::changed, this, &ClientProfilePage::rebuild);
    // Drawn once by hand, so the page has a body before any signal arrives. loading() is already
    // true here, so that body is the progress bar and not an empty profile. The signal is
    // connected before the reload, so none that follows from it is missed.
    rebuild();
    controller_->reload();
}

// The order of the steps matters: the sections leave the old body, the scroll place is held while
// that body still stands, the body is taken out and retired, and only then is the new one filled
// and handed over.
void ClientProfilePage::rebuild()
{
    const bool shared = controller_->sharedReadOnly();
    const QString role = context_.session().role();
    // The shared flag and the client come from the last accepted answer, not from the read under
    // way. The button therefore stays hidden until a client has arrived and does not flicker while
    // another page of cases is read.
    edit_->setVisible(context_.can(QStringLiteral("clients.write")) && !shared && controller_->hasClient());
    // The portal needs only the client's id, so unlike the edit button this one does not wait for
    // a client object. Before the first answer the client counts as not shared.
    portal_->setVisible(
        !shared && (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER")));

    // The sections outlive the body they stand in.
    for (auto &[place, made] : sections_) {
        // An entry can be without a widget, namely when its factory returned none.
        if (made.widget) {
            made.widget->hide();
            // Makes the section a child of the page again; left in the old body, it would be
            // deleted together with it. Qt leaves a widget hidden after a change of parent, which
            // is why fillColumn shows it again.
            made.widget->setParent(this);
        }
    }
    // Has to come before takeWidget: with its body gone, the scroll area has no position left to
    // hold.
    place_->hold();
    // Null on the first run. takeWidget passes the old body to this function, whereas setting a
    // new one over it would make Qt delete the old one at once, possibly while a click inside it,
    // on the pager for example, is still being handled.
    if (QWidget *old = scroll_->takeWidget()) {
        retire(old);
    }
    // Made without a parent; it gets one when it is put into the scroll area at the end.
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("profileBody"));
    auto *column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Tested before the failure, so a retry shows progress and not the error of the read before
    // it.
    if (controller_->loading()) {
        auto *progress = new QProgressBar(body_);
        progress->setObjectName(QStringLiteral("loading"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        column->addWidget(progress);
    } else if (const auto &failure = controller_->failure()) {
        auto *error = new ErrorCard(
            context_.strings(), *failure, [this] { controller_->reload(); }, body_);
        error->setObjectName(QStringLiteral("errorCard"));
        column->addWidget(error);
    } else {
        fillColumn(column, body_);
    }
    column->addStretch();
    // The loading body is far shorter than a profile, so place_ is told which kind it gets: false
    // for the progress bar, true for the profile or the error card.
    place_->setBody(body_, !controller_->loading());
}

// Runs only when the last read has settled without a failure, so the figures and the cases belong
// to the same answer. The order of the calls is the order on the page.
void ClientProfilePage::fillColumn(QVBoxLayout *column, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    const Strings &strings = context_.strings();
    const bool arabic = context_.isArabic();
    const bool shared = controller_->sharedReadOnly();
    const ClientProfileFigures &client = controller_->figures();
    // The tiles, the section's title and the status pill cut their texts here; the client's own
    // labels cut for themselves.
    const auto shown = [](const QString &value) { return text_cut::shown(value); };
    // A section without a widget is left out and takes no room. The show() is needed because
    // rebuild hid the section when it moved it out of the last body.
    const auto place = [&](ClientProfileSection section) {
        if (QWidget *piece = sectionFor(section, shared)) {
            column->addWidget(piece);
            piece->show();
        }
    };

    // A shared client gets the note below in place of the consent panel. A panel made before the
    // client became shared stays hidden in sections_.
    if (!shared && context_.can(QStringLiteral("messages.write"))) {
        place(ClientProfileSection::consent);
    }
    if (shared) {
        auto *note = client_labels::plain(
            context_.text("بيانات موكل مشتركة للقراءة فقط — تبقى القضايا والمرفقات حسب الصلاحيات.",
                "Shared client details are read-only. Cases and attachments keep their permissions."),
            parent, TextStyle { .weight = 600, .color = theme.scheme.onSurfaceVariant });
        note->setObjectName(QStringLiteral("sharedNote"));
        column->addWidget(note);
    }
    // Asked once and used for both document sections, which stand apart in the column, so they
    // appear or stay away together.
    const bool documents = context_.can(QStringLiteral("documents.read"));
    if (documents) {
        place(ClientProfileSection::documents);
    }

    // The details: the name, three tiles, the e-mail when there is one, then three lines always.
    auto *details = new QWidget;
    auto *lines = new QVBoxLayout(details);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    const auto orDash = [](const QString &value) { return value.isEmpty() ? QStringLiteral("—") : value; };
    // The language gets no dash, since languageLabel gives a label even for a client without a
    // code. The phone is wrapped to read left to right, so its digits keep their order within an
    // Arabic page.
    auto *tiles = new CaseHomeMetrics(
        {
            CaseMetric { strings(QStringLiteral("phone")), orDash(leftToRight(shown(client.phone), arabic)),
                filledIcon("call") },
            CaseMetric {
                strings(QStringLiteral("branch")), orDash(shown(client.branch)), filledIcon("business") },
            CaseMetric { strings(QStringLiteral("preferredMessageLanguage")), client.language,
                filledIcon("translate") },
        },
        details);
    tiles->setObjectName(QStringLiteral("detailTiles"));
    lines->addWidget(tiles);
    const auto line = [&](const char *key, const QString &value) {
        auto *label
            = client_labels::plain(strings(QString::fromLatin1(key)) + QStringLiteral(": ") + value, details);
        label->setObjectName(QStringLiteral("detail-") + QLatin1String(key));
        // Lets the user select and copy the value by mouse or keyboard.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lines->addWidget(label);
    };
    if (!client.email.isEmpty()) {
        line("email", leftToRight(client.email, arabic));
    }
    line("nationality", orDash(client.nationality));
    line("address", orDash(client.address));
    line("notes", orDash(client.notes));
    // The details were made without a parent and are handed to the section here, which shows them
    // under the client's name.
    auto *detailSection = new ReferenceSection(shown(client.name), filledIcon("person"), details);
    detailSection->setObjectName(QStringLiteral("detailSection"));
    column->addWidget(detailSection);

    if (documents) {
        place(ClientProfileSection::identityDocuments);
    }

    // These numbers come from the server's counts over all the client's cases and not from the
    // rows below: with 45 cases the tile says 45 while at most one page of them is listed.
    auto *caseTiles = new CaseHomeMetrics(
        {
            CaseMetric { context_.text("إجمالي القضايا", "Total cases"), QString::number(client.totalCases),
                filledIcon("folder") },
            CaseMetric { strings(QStringLiteral("activeCases")), QString::number(client.activeCases),
                filledIcon("folder_open") },
            CaseMetric { strings(QStringLiteral("closedCases")), QString::number(client.closedCases),
                filledIcon("inventory_2") },
        },
        parent);
    caseTiles->setObjectName(QStringLiteral("caseTiles"));
    column->addWidget(caseTiles);

    // Both tests are needed: the role decides who may see the fees, and the answer may hold no
    // finance object for the owner either.
    if (context_.session().role() == QLatin1String("OFFICE_OWNER") && client.fees) {
        auto *fees = new QWidget;
        auto *feeLines = new QVBoxLayout(fees);
        feeLines->setContentsMargins(0, 0, 0, 0);
        auto *head = new QHBoxLayout;
        head->addWidget(new GlyphIcon(filledIcon("lock"), 20, theme.scheme.primary, fees));
        head->addWidget(
            client_labels::plain(context_.text("الأتعاب — مالك المكتب فقط", "Fees — office owner only"), fees,
                TextStyle { .size = 16, .weight = 700 }),
            1);
        feeLines->addLayout(head);
        // Each row gives the suffix of the label's object name, the two captions, the weight and
        // the amount. Only the outstanding amount is bold.
        const struct {
            const char *key, *arabic, *english;
            bool bold;
            QString value;
        } amounts[] = {
            { "total_fees", "إجمالي الأتعاب", "Total fees", false, client.fees->total },
            { "received", "المستلم", "Received", false, client.fees->received },
            { "outstanding", "المتبقي", "Outstanding", true, client.fees->outstanding },
        };
        for (const auto &amount : amounts) {
            const QString &value = amount.value;
            auto *label = client_labels::plain(QString(), fees,
                amount.bold ? std::optional<TextStyle>(TextStyle { .weight = 700 }) : std::nullopt);
            // The amount and its currency are wrapped as one left-to-right piece, so "OMR" stays
            // behind the number in an Arabic line too. An amount of "120.500" reads "Received:
            // 120.500 OMR" and an empty one "Received: — OMR". The amount stays a text throughout,
            // so no digit is lost to rounding.
            text_cut::showLine(label,
                context_.text(amount.arabic, amount.english) + QStringLiteral(": ")
                    + leftToRight(orDash(value) + QStringLiteral(" OMR"), arabic));
            label->setObjectName(QStringLiteral("fee-") + QLatin1String(amount.key));
            feeLines->addWidget(label);
        }
        // The empty braces stand where caseCard passes its click action: this card leads nowhere.
        auto *card = new ReferenceCard(fees, false, false, {}, QMargins(16, 16, 16, 16), parent);
        card->setObjectName(QStringLiteral("feesCard"));
        column->addWidget(card);
    }

    auto *heading
        = client_labels::plain(context_.text("جميع القضايا السابقة والحالية", "Current and previous cases"),
            parent, TextStyle { .size = 17, .weight = 700 });
    heading->setObjectName(QStringLiteral("casesHeading"));
    column->addWidget(heading);
    const RecordListModel &cases = controller_->cases();
    for (int row = 0; row < cases.rowCount(); ++row) {
        column->addWidget(caseCard(row, parent));
    }
    // Also reached when the answer held no usable list of cases, because fetch turns that into
    // zero rows and not into a failure.
    if (cases.rowCount() == 0) {
        auto *none = client_labels::plain(strings(QStringLiteral("noResults")), parent);
        none->setObjectName(QStringLiteral("noCases"));
        column->addWidget(none);
    }

    const qint64 total = controller_->caseTotal();
    // 20 cases fit on one page and need no pager; with 21 it appears.
    if (total > ClientProfileController::pageSize) {
        auto *pager = new Pager(strings(QStringLiteral("previous")), strings(QStringLiteral("next")), parent);
        pager->setObjectName(QStringLiteral("pager"));
        const int page = controller_->page();
        pager->setPage(page, controller_->pageCount());
        // With 45 cases, page 2 allows Next because 40 < 45, and page 3 does not because 60 is
        // past the total. The product is computed in 64 bits, so a high page number cannot
        // overflow int.
        pager->setAllowed(page > 1, qint64(page) * ClientProfileController::pageSize < total);
        pager->previousButton()->setToolTip(strings(QStringLiteral("previous")));
        pager->nextButton()->setToolTip(strings(QStringLiteral("next")));
        // The pager belongs to the body, so these connections end with it and do not pile up from
        // one rebuild to the next.
        connect(pager, &Pager::previousClicked, controller_, &ClientProfileController::previousPage);
        connect(pager, &Pager::nextClicked, controller_, &ClientProfileController::nextPage);
        column->addWidget(pager, 0, Qt::AlignHCenter);
    }
}

// Makes a section when it is first needed and hands out the same widget afterwards, so a rebuild
// does not throw away what the panel has read or what the user has begun in it. Only a change of
// the shared flag makes a new one, because the flag is passed to the section when it is made.
QWidget *ClientProfilePage::sectionFor(ClientProfileSection section, bool sharedReadOnly)
{
    MadeSection &made = sections_[section];
    if (made.widget && made.sharedReadOnly == sharedReadOnly) {
        return made.widget;
    }
    if (made.widget) {
        retire(made.widget);
    }
    made.sharedReadOnly = sharedReadOnly;
    // A factory in the options replaces the page's own sections altogether: when it returns null,
    // ownSection is not tried instead. An entry left at null is asked for again at the next
    // rebuild. The new section starts as a child of the page and moves into the body when
    // fillColumn adds it.
    made.widget = options_.section
        ? options_.section(section, controller_->clientId(), sharedReadOnly, this)
        : ownSection(context_, section, controller_->clientId(), sharedReadOnly, this);
    return made.widget;
}

// Copies what it shows out of the model as texts, so a finished card does not read the model
// again. The card belongs to the body and goes with it.
QWidget *ClientProfilePage::caseCard(int row, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    const bool arabic = context_.isArabic();
    const RecordListModel &cases = controller_->cases();
    const auto value = [&](const char *key) { return cases.value(row, key).toString(); };
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *texts = new QVBoxLayout;
    // Made empty and filled through showLine, so that a long court name is cut to fit a line; the
    // subtitle is handled the same way.
    auto *title = client_labels::plain(QString(), content, TextStyle { .weight = 700 });
    text_cut::showLine(
        title, writtenNumbers(value("number"), arabic) + QStringLiteral(" — ") + value("court"));
    title->setObjectName(QStringLiteral("caseTitle"));
    texts->addWidget(title);
    QStringList parts;
    // Empty parts are left out before joining, so no separator stands alone: a title and a branch
    // without a lawyer give "title · branch".
    for (const char *key : { "title", "assigned_lawyer_name", "branch" }) {
        if (const QString part = value(key); !part.isEmpty()) {
            parts << part;
        }
    }
    auto *subtitle = client_labels::plain(
        QString(), content, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant });
    text_cut::showLine(subtitle, parts.join(QStringLiteral(" · ")));
    subtitle->setObjectName(QStringLiteral("caseSubtitle"));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto *end = new QVBoxLayout;
    end->addWidget(new StatusPill(context_.strings(), text_cut::shown(value("status")), false, content), 0,
        Qt::AlignHCenter);
    end->addWidget(client_labels::plain(
        context_.text("تفاصيل القضية", "Case details"), content, TextStyle { .size = 12 }));
    line->addLayout(end);
    const QString id = value("id");
    // The click keeps the id and not the row, so it opens the case drawn on this card even if the
    // model's rows have changed since.
    auto *card = new ReferenceCard(
        content, false, false, [this, id] { controller_->openCase(id); }, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("case-") + id);
    return card;
}

// Options without a section factory leave the page to make its own sections. The result belongs to
// parent when one is given.
QWidget *makeClientProfilePage(
    const PageContext &context, const PageArgs &args, QWidget *parent, ClientProfileOptions options)
{
    const QString id = json::fieldText(args, "client_id");
    return new ClientProfilePage(context, id, std::move(options), parent);
}

} // namespace rarade

#include "moc_client_profile_page.cpp"
