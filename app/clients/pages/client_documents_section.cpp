/*
 * Shows the documents of one client, or the client's cases, as a searchable list with pages inside
 * a titled panel. The controller holds the state: search text, chosen view, opened rows, and the
 * photo and expiry results. Actions in the widgets call the controller, and its changed signal
 * runs rebuild(), which replaces the controls and the list with new widgets drawn from that state.
 * The search field and the two holders outlive these redraws, and so does the decoded picture.
 * Widgets made by the fill and row methods last until the next redraw, so nothing may keep a
 * pointer to them.
 */
#include "app/clients/pages/client_documents_section.h"

#include "app/clients/directory/client_labels.h"
#include "app/net/api/api.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace rarade::detail {

namespace {

using client_labels::plain;

// The picture's height in the row; its width follows, within the row.
constexpr int pictureHeight = 180;

// The range from 0 to 0 puts QProgressBar in its busy mode, a moving bar without a percentage, as
// the length of the wait is unknown.
QProgressBar *busy(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(6);
    return bar;
}

// The closed face of a row: a tap unfolds or folds it.
class RowHead : public Tappable<QWidget> {
public:
    RowHead(std::function<void()> onTap, QWidget *parent)
        : Tappable(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("rowHead"));
    }

protected:
    // Taking the press makes the release come here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
};

// A holder whose one piece is replaced at every redraw.
QWidget *replaceIn(QWidget *holder, QWidget *old)
{
    // Made without a parent; addWidget() below gives it the holder as its parent, which then owns
    // it.
    auto *piece = new QWidget;
    if (old) {
        // The old piece can contain the very button whose click led to this redraw. It is
        // therefore handed to retire() and not deleted on the spot, which could destroy the sender
        // in the middle of its own signal.
        retire(old);
    }
    holder->layout()->addWidget(piece);
    // Shown at once, as the holder may be on screen already. rebuild() hides the controls piece
    // again if it turns out empty.
    piece->show();
    return piece;
}

} // namespace

// Builds the lasting frame once: the holder of the controls, the search field and the holder of
// the list, in this order from top to bottom. The controller must exist before the body runs,
// since its prefix starts the object names and the signals are connected to it.
ClientDocumentsSection::ClientDocumentsSection(
    const PageContext &context, QString clientId, bool identity, bool sharedReadOnly, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , sharedReadOnly_(sharedReadOnly)
    , controller_(new ClientDocumentsController(context, std::move(clientId), identity, this))
{
    const QString prefix = controller_->prefix();
    setObjectName(prefix + QStringLiteral("-section"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // A lasting holder with a layout of its own. rebuild() swaps the one widget inside, so the
    // controls keep their place above the search field.
    controls_ = new QWidget(content);
    (new QVBoxLayout(controls_))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(controls_);
    // The field stands outside both holders, so a redraw does not destroy it and the user can go
    // on typing while results arrive.
    search_ = new QLineEdit(content);
    search_->setObjectName(prefix + QStringLiteral("-search"));
    search_->setClearButtonEnabled(true);
    // Every change, typed or not (a completion, an input method's, a paste), is the search: a redraw
    // puts the controller's text back in the field.
    connect(search_, &QLineEdit::textChanged, controller_, &ClientDocumentsController::setSearchText);
    connect(search_, &QLineEdit::returnPressed, controller_, &ClientDocumentsController::submitSearch);
    column->addWidget(search_);
    list_ = new QWidget(content);
    (new QVBoxLayout(list_))->setContentsMargins(0, 0, 0, 0);
    column->addWidget(list_);

    const QString title = identity
        ? context_.text("وثائق هوية الموكل", "Client identity documents")
        : context_.text("وكالة الموكل للمكتب ومستنداته", "Office power of attorney and client documents");
    auto *section = new ReferenceSection(
        title, outlinedIcon(identity ? "badge" : "folder_open"), content, {}, nullptr, false, this);
    section->setObjectName(prefix + QStringLiteral("-panel"));
    outer->addWidget(section);

    // The order matters: the signal is connected first, then rebuild() fills the holders from the
    // controller's initial state, and reload() comes last, so that a change it reports at once
    // already finds everything in place.
    connect(controller_, &PageController::changed, this, &ClientDocumentsSection::rebuild);
    rebuild();
    controller_->reload();
}

// Draws the whole state anew instead of patching single widgets, so it needs no knowledge of what
// changed. It can run during a click or a keystroke in this very section.
void ClientDocumentsSection::rebuild()
{
    // Without the permission the section shows nothing at all.
    setVisible(context_.can(QStringLiteral("documents.read")));
    const ClientDocumentsController &state = *controller_;
    search_->setPlaceholderText(state.casesView()
            ? context_.text("بحث في قضايا هذا الموكل", "Search client cases")
            : context_.text("بحث في مستندات هذا الموكل", "Search this client’s documents"));
    // Setting the text moves the cursor to the end, so it is left alone when both agree, as they
    // do while the user types. When they differ, setText() emits textChanged, which hands the
    // controller the text it already has.
    if (search_->text() != state.searchText()) {
        search_->setText(state.searchText());
    }
    // Finds the piece of the last redraw among the holder's direct children, or null the first
    // time. The holder's layout is a child too, but it is no QWidget, so the search passes over
    // it.
    QWidget *controls
        = replaceIn(controls_, controls_->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *controlColumn = new QVBoxLayout(controls);
    controlColumn->setContentsMargins(0, 0, 0, 0);
    controlColumn->setSpacing(8);
    fillControls(controlColumn, controls);
    // Empty when neither chips nor add buttons were made, as in an identity section whose user may
    // not write documents.
    controls->setVisible(controlColumn->count() > 0);

    QWidget *list = replaceIn(list_, list_->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(8);
    fillList(listColumn, list);
}

// Adds up to two rows: the filter chips, which an identity section does not have, and the add
// buttons, which need the write permission and a client that is not shared read-only. During
// loading both stay in place but are disabled, so no second choice starts before the first has its
// answer.
void ClientDocumentsSection::fillControls(QVBoxLayout *column, QWidget *parent)
{
    ClientDocumentsController &state = *controller_;
    const QString prefix = state.prefix();
    const bool loading = state.loading();
    if (!state.identity()) {
        auto *chips = new WrappingRow(8, parent);
        chips->setObjectName(prefix + QStringLiteral("-filters"));
        // The chip's handler holds the controller itself: a handler that reached it through this
        // lambda's captures would read this call's frame after it returned.
        ClientDocumentsController *controller = controller_;
        const auto chip = [&](const char *key, const char *arabic, const char *english, bool selected,
                              void (ClientDocumentsController::*choose)()) {
            shortcut_filter::ChipOptions options;
            options.key = QString::fromLatin1(key);
            // Choosing the selected chip again reads the list again.
            auto *made = shortcut_filter::shortcutFilter(
                context_.text(arabic, english), [controller, choose](bool) { (controller->*choose)(); },
                selected, std::move(options));
            made->setEnabled(!loading);
            chips->add(made);
        };
        // The three selected conditions exclude each other because casesView() outranks
        // powerOfAttorney(): when both are true, the cases chip alone is selected.
        chip("client-poa-filter", "وكالات الموكل للمكتب", "Powers of attorney for the office",
            state.powerOfAttorney() && !state.casesView(), &ClientDocumentsController::choosePowerOfAttorney);
        if (context_.can(QStringLiteral("cases.read"))) {
            chip("client-cases-filter", "القضايا", "Cases", state.casesView(),
                &ClientDocumentsController::chooseCases);
        }
        chip("client-all-documents-filter", "جميع المستندات", "All documents",
            !state.powerOfAttorney() && !state.casesView(), &ClientDocumentsController::chooseAllDocuments);
        column->addWidget(chips);
    }
    if (context_.can(QStringLiteral("documents.write")) && !sharedReadOnly_) {
        auto *buttons = new WrappingRow(8, parent);
        buttons->setObjectName(prefix + QStringLiteral("-adds"));
        const QColor tint = Theme::of(this).scheme.primary;
        for (const ClientDocumentPreset &preset : state.presets()) {
            auto *button = new QPushButton(context_.text(preset.arabic, preset.english));
            // A preset without a type gets the ending "-add-document".
            button->setObjectName(
                prefix + QStringLiteral("-add-") + preset.type.value_or(QStringLiteral("document")));
            button->setIcon(glyphIcon(filledIcon("upload_file"), 18, tint));
            button->setEnabled(!loading);
            // The handler copies the type, because the click comes long after the loop variable is
            // gone.
            connect(
                button, &QPushButton::clicked, this, [this, type = preset.type] { controller_->add(type); });
            buttons->add(button);
        }
        column->addWidget(buttons);
    }
}

// Fills the list with one of three things: a busy bar, an error card that can reload, or the
// records with their pager. Loading is tested first, so if a failure is still set during a new
// attempt, the bar shows and not the old error. Both early returns leave out the pager and the
// refresh button.
void ClientDocumentsSection::fillList(QVBoxLayout *column, QWidget *parent)
{
    ClientDocumentsController &state = *controller_;
    const Strings &strings = context_.strings();
    const QString prefix = state.prefix();
    if (state.loading()) {
        column->addWidget(busy(prefix + QStringLiteral("-loading"), parent));
        return;
    }
    if (const auto &failure = state.failure()) {
        auto *error = new ErrorCard(
            strings, *failure, [this] { controller_->reload(); }, parent);
        error->setObjectName(prefix + QStringLiteral("-error"));
        column->addWidget(error);
        return;
    }
    const RecordListModel &records = state.records();
    // An empty list does not return early: the message takes the place of the rows, and the pager
    // and the refresh button still follow, so the user can go back a page or read the list again.
    if (records.rowCount() == 0) {
        QString none;
        if (state.identity()) {
            none = context_.text("لم ترفق وثائق هوية متاحة ضمن صلاحياتك.",
                "No identity documents are available within your permissions.");
        } else if (state.powerOfAttorney() && !state.casesView()) {
            none = context_.text("لا توجد وكالات متاحة لهذا الموكل ضمن صلاحياتك.",
                "No powers of attorney are available for this client within your permissions.");
        } else {
            none = strings(QStringLiteral("noResults"));
        }
        auto *label = plain(none, parent, TextStyle { .color = Theme::of(this).scheme.onSurfaceVariant });
        label->setObjectName(prefix + QStringLiteral("-empty"));
        column->addWidget(label);
    }
    // An identity section draws document rows whatever casesView() says. The records of the two
    // views have different members, so the row builder must match the view.
    const bool cases = !state.identity() && state.casesView();
    for (int row = 0; row < records.rowCount(); ++row) {
        column->addWidget(cases ? caseRow(row, parent) : documentRow(row, parent));
    }

    auto *bar = new QHBoxLayout;
    auto *pager = new Pager(strings(QStringLiteral("previous")), strings(QStringLiteral("next")), parent);
    pager->setObjectName(prefix + QStringLiteral("-pager"));
    pager->previousButton()->setObjectName(prefix + QStringLiteral("-previous"));
    pager->nextButton()->setObjectName(prefix + QStringLiteral("-next"));
    pager->previousButton()->setToolTip(strings(QStringLiteral("previous")));
    pager->nextButton()->setToolTip(strings(QStringLiteral("next")));
    pager->setPage(state.page(), state.pageCount());
    pager->setCount(QStringLiteral("· ") + QString::number(state.total()));
    // The controller decides which directions are open; the page numbers set above are for display
    // and are not compared here.
    pager->setAllowed(state.canGoBack(), state.canGoForward());
    connect(pager, &Pager::previousClicked, controller_, &ClientDocumentsController::previousPage);
    connect(pager, &Pager::nextClicked, controller_, &ClientDocumentsController::nextPage);
    // The stretch of 1 gives the pager the spare width, so the refresh button keeps its own size
    // at the end of the line.
    bar->addWidget(pager, 1);
    auto *refresh = new QToolButton(parent);
    refresh->setObjectName(prefix + QStringLiteral("-refresh"));
    refresh->setToolTip(strings(QStringLiteral("refresh")));
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 20, Theme::of(this).scheme.primary));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, controller_, &ClientDocumentsController::reload);
    bar->addWidget(refresh);
    column->addLayout(bar);
}

// Builds the card of one record: a head that is always there, and the details if the controller
// counts the document as opened. Some handlers hold the row number, not the id, so they fit the
// records of this redraw alone; a change of the records has to be followed by a new one.
QWidget *ClientDocumentsSection::documentRow(int row, QWidget *parent)
{
    ClientDocumentsController &state = *controller_;
    const auto member = [&](const char *key) { return state.records().value(row, key).toString(); };
    const Strings &strings = context_.strings();
    const Theme &theme = Theme::of(this);
    const bool arabic = context_.isArabic();
    const QString prefix = state.prefix();
    const QString id = member("id");
    const bool opened = state.opened(id);

    auto *content = new QWidget;
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);

    auto *head = new RowHead([this, row] { controller_->toggle(row); }, content);
    auto *headLine = new QHBoxLayout(head);
    headLine->setContentsMargins(0, 0, 0, 0);
    headLine->setSpacing(12);
    headLine->addWidget(new GlyphIcon(
        filledIcon(state.identity() ? "badge" : "description"), 24, theme.scheme.primary, head));
    auto *texts = new QVBoxLayout;
    auto *name = plain(QString(), head, TextStyle { .weight = 700 });
    text_cut::showLine(name, member("name"));
    name->setObjectName(QStringLiteral("documentName"));
    texts->addWidget(name);
    QStringList parts;
    if (const QString type = member("document_type"); !type.isEmpty()) {
        // Isolated, so that an Arabic type name does not turn an English line right to left.
        parts << isolatedRun(type);
    }
    const QString version = member("version");
    // The version part is added even without a value, so the subtitle is not blank when the type
    // is missing.
    parts << strings(QStringLiteral("version")) + QLatin1Char(' ')
            + (version.isEmpty() ? QStringLiteral("—") : writtenNumbers(version, arabic));
    auto *subtitle = plain(QString(), head, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant });
    text_cut::showLine(subtitle, parts.join(QStringLiteral(" · ")));
    subtitle->setObjectName(QStringLiteral("documentSubtitle"));
    texts->addWidget(subtitle);
    headLine->addLayout(texts, 1);
    headLine->addWidget(
        new GlyphIcon(filledIcon(opened ? "close" : "expand_more"), 22, theme.scheme.onSurfaceVariant, head));
    lines->addWidget(head);

    if (opened) {
        // Adds one labelled line to the details. The text can be selected with mouse or keyboard,
        // so that a title or a date can be copied.
        const auto line = [&](const QString &label, const QString &value, const QString &key) {
            auto *made = plain(label + QStringLiteral(": ") + value, content);
            made->setObjectName(key);
            made->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            lines->addWidget(made);
        };
        // An empty member gets no line at all, unlike the version above, which shows a dash.
        if (const QString title = member("title"); !title.isEmpty()) {
            line(strings(QStringLiteral("title")), title, QStringLiteral("documentTitle"));
        }
        if (const QString date = member("document_date"); !date.isEmpty()) {
            line(context_.text("تاريخ المستند", "Document date"), writtenNumbers(date, arabic),
                QStringLiteral("documentDate"));
        }
        if (const QString notes = member("notes"); !notes.isEmpty()) {
            line(strings(QStringLiteral("notes")), notes, QStringLiteral("documentNotes"));
        }
        // The controller names one photo document at a time, while expiry results are asked for by
        // id. Without this test the same picture would show in each opened row.
        if (state.photoDocument() == id) {
            if (state.photoLoading()) {
                lines->addWidget(busy(QStringLiteral("photoLoading"), content));
            }
            if (const auto &bytes = state.photoBytes()) {
                lines->addWidget(pictureOf(*bytes, content));
            }
            if (const auto &failure = state.photoFailure()) {
                // The button carries the failure text itself, so message and retry are one widget.
                auto *retry = new QPushButton(forms::failureText(strings, *failure), content);
                retry->setObjectName(QStringLiteral("photoRetry"));
                setButtonVariant(retry, "text");
                connect(retry, &QPushButton::clicked, this, [this, row] { controller_->retryPhoto(row); });
                lines->addWidget(retry, 0, Qt::AlignLeading);
            }
        }
        if (state.expiryLoading(id)) {
            lines->addWidget(busy(QStringLiteral("expiryLoading"), content));
        }
        // There are three outcomes: null means no answer to show and adds no line, an answer
        // without a date says that none is recorded, and an answer with a date shows it.
        if (const DocumentExpiry *expiry = state.expiry(id)) {
            auto *made = expiry->on
                ? plain(context_.text("تاريخ الانتهاء", "Expiry date") + QStringLiteral(": ")
                        + writtenNumbers(*expiry->on, arabic),
                    content)
                : plain(context_.text("لم يحدد تاريخ انتهاء", "No expiry date recorded"), content);
            made->setObjectName(QStringLiteral("expiry"));
            lines->addWidget(made);
        }
        if (const ApiFailure *failure = state.expiryFailure(id)) {
            auto *retry = new QPushButton(forms::failureText(strings, *failure), content);
            retry->setObjectName(QStringLiteral("expiryRetry"));
            setButtonVariant(retry, "text");
            // The id is captured by value here, so this retry does not depend on the row's
            // position, unlike the photo's.
            connect(retry, &QPushButton::clicked, this, [this, id] { controller_->retryExpiry(id); });
            lines->addWidget(retry, 0, Qt::AlignLeading);
        }
        auto *view = new QPushButton(context_.text("عرض المستند", "View document"), content);
        view->setObjectName(prefix + QStringLiteral("-preview-") + id);
        view->setIcon(glyphIcon(filledIcon("visibility"), 18, theme.scheme.primary));
        connect(view, &QPushButton::clicked, this, [this, row] { controller_->view(row); });
        lines->addWidget(view, 0, Qt::AlignLeading);
    }
    // The card gets an empty tap handler, as the head does the folding. A click among the details
    // or on their buttons therefore leaves the row open.
    auto *card = new ReferenceCard(content, false, false, {}, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(prefix + QLatin1Char('-') + id);
    return card;
}

// Returns the picture as a label, or a message when the bytes are no readable image. Each redraw
// builds the row again, so the decoded pixmap is kept in picture_ and decoded anew for different
// bytes alone.
QWidget *ClientDocumentsSection::pictureOf(const QByteArray &bytes, QWidget *parent)
{
    // Compares address and size, not contents, which costs the same for a large photo as for a
    // small one. Copies of a QByteArray share their data, so the same photo keeps its address.
    // Holding a copy in pictureSource_ also keeps that memory alive, so a new photo cannot turn up
    // at the old address and pass for the old one.
    if (bytes.constData() != pictureSource_.constData() || bytes.size() != pictureSource_.size()) {
        pictureSource_ = bytes;
        picture_ = QPixmap::fromImage(QImage::fromData(bytes));
    }
    // A failed decode leaves a null pixmap, which is kept as well: unreadable bytes are tried
    // once, and later redraws go straight to the message.
    if (picture_.isNull()) {
        auto *label = plain(context_.text("تعذر عرض الصورة؛ افتح المستند للمراجعة.",
                                "Image unavailable; open the document to review."),
            parent);
        label->setObjectName(QStringLiteral("photoUnavailable"));
        return label;
    }
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("client-identity-photo"));
    // Scales from the kept full-size pixmap, so repeated redraws do not add up losses. A picture
    // of 600 by 900 becomes 120 by 180.
    image->setPixmap(picture_.scaledToHeight(pictureHeight, Qt::SmoothTransformation));
    image->setFixedHeight(pictureHeight);
    image->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return image;
}

// Builds the card of one case. Unlike a document row it has nothing to unfold, so the whole card
// takes the tap and opens the case.
QWidget *ClientDocumentsSection::caseRow(int row, QWidget *parent)
{
    const auto member = [&](const char *key) { return controller_->records().value(row, key).toString(); };
    const Theme &theme = Theme::of(this);
    const bool arabic = context_.isArabic();
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new GlyphIcon(filledIcon("gavel"), 24, theme.scheme.primary, content));
    auto *texts = new QVBoxLayout;
    // Both numbers are joined before writtenNumbers() runs, so one call writes them in the same
    // digits.
    auto *title
        = plain(writtenNumbers(member("file_number") + QStringLiteral(" · ") + member("number"), arabic),
            content, TextStyle { .weight = 700 });
    title->setObjectName(QStringLiteral("caseTitle"));
    texts->addWidget(title);
    auto *court
        = plain(member("court"), content, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant });
    court->setObjectName(QStringLiteral("caseCourt"));
    texts->addWidget(court);
    line->addLayout(texts, 1);
    line->addWidget(new StatusPill(context_.strings(), text_cut::shown(member("status")), false, content));
    const QString id = member("id");
    // The handler copies the id, so it still means the same case if the records change before the
    // tap.
    auto *card = new ReferenceCard(
        content, false, false, [this, id] { controller_->openCase(id); }, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(controller_->prefix() + QStringLiteral("-case-") + id);
    return card;
}

} // namespace rarade::detail

#include "moc_client_documents_section.cpp"
