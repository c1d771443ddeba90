/*
 * Draws the bulk assignment page: a file button, a summary, one card per picked file and the
 * upload and stop buttons. The controller owns the state, and the widgets pass clicks and
 * keystrokes to it. Each changed() signal runs the page's refresh(), which adds cards for new rows
 * and then lets every card redraw itself from its row. Cards are kept in a map by row key and
 * reused, so typed text and scroll positions survive a redraw. Client buttons and case entries are
 * rebuilt only when their data differs from what was last drawn.
 */
#include "app/documents/import/bulk_document_link_page.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/row_button.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAction>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace rarade::documents {

namespace {

// A phone number reads left to right inside a right-to-left line too.
QString leftToRight(const QString &text)
{
    // U+2066 opens a left-to-right isolate and U+2069 closes it; without them a leading plus sign
    // may be drawn at the wrong end in an Arabic line. Empty text stays empty, so a client without
    // a phone does not get a description of invisible characters.
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

// A size as the card shows it: whole kilobytes, rounded up.
QString kilobytes(qint64 size)
{
    // 1 and 1,024 bytes both give "1 KB", 1,025 bytes give "2 KB", and only an empty file gives "0
    // KB".
    return QString::number(qint64(std::ceil(double(size) / 1024.0))) + QStringLiteral(" KB");
}

} // namespace

// One picked file: its mark, name and size, then either its upload's success or its search, the
// clients found, the chosen client's cases and the row's error.
class BulkDocumentRowCard : public QFrame {
public:
    // Creates every widget once, whatever the row's state; refresh() then decides what is visible
    // and enabled, so it has to be called before the card is right to look at. The card keeps the
    // row's key and no pointer to the row.
    BulkDocumentRowCard(const PageContext &context, BulkDocumentLinkController *controller,
        const BulkDocumentLinkController::Row &row, QWidget *parent)
        : QFrame(parent)
        , context_(context)
        , controller_(controller)
        , key_(row.key)
    {
        const bool a = context.isArabic();
        const Theme &theme = Theme::of(parent);
        setObjectName(QStringLiteral("bulk-row-") + key_);
        setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(6);

        auto *head = new QHBoxLayout;
        mark_ = new QLabel(this);
        mark_->setObjectName(QStringLiteral("bulk-mark"));
        head->addWidget(mark_, 0, Qt::AlignTop);
        name_ = plainLabel(QString(), this, { .name = "bulk-name", .role = TextRole::titleSmall });
        // The whole name is kept apart because the label holds a shortened one, and each new width
        // has to be cut from the full text.
        fullName_ = row.file.name;
        name_->setToolTip(fullName_);
        head->addWidget(name_, 1);
        auto *size = plainLabel(QString(), this, { .name = "bulk-size", .role = TextRole::bodyMedium });
        size->setWordWrap(false);
        size->setText(kilobytes(pickedSize(row.file)));
        head->addWidget(size, 0, Qt::AlignTop);
        column->addLayout(head);

        uploaded_ = plainLabel(QString(), this, { .name = "bulk-uploaded", .role = TextRole::bodyMedium });
        uploaded_->setText(inlineText(a, "تم الرفع والربط", "Uploaded and linked"));
        tint(uploaded_, theme.scheme.secondary);
        column->addWidget(uploaded_);

        controls_ = new QWidget(this);
        auto *inner = new QVBoxLayout(controls_);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        search_ = new QLineEdit(controls_);
        search_->setObjectName(QStringLiteral("bulk-search"));
        search_->setPlaceholderText(inlineText(
            a, "ابحث باسم الموكل أو هاتفه أو رقم القضية", "Search client name, phone or case number"));
        search_->setText(row.search);
        go_ = search_->addAction(
            glyphIcon(filledIcon("arrow_forward"), 18, theme.scheme.primary), QLineEdit::TrailingPosition);
        go_->setObjectName(QStringLiteral("bulk-search-go"));
        // textEdited fires for the user's edits and not for setText(), so filling the field from
        // the row above starts no search.
        QObject::connect(search_, &QLineEdit::textEdited, controller_,
            [this](const QString &text) { controller_->type(key_, text); });
        QObject::connect(
            search_, &QLineEdit::returnPressed, controller_, [this] { controller_->findClients(key_); });
        QObject::connect(go_, &QAction::triggered, controller_, [this] { controller_->findClients(key_); });
        inner->addWidget(search_);
        progress_ = new QProgressBar(controls_);
        progress_->setObjectName(QStringLiteral("bulk-progress"));
        // A range of 0 to 0 makes Qt show a busy bar without a percentage, as the length of a
        // server read is unknown.
        progress_->setRange(0, 0);
        progress_->setTextVisible(false);
        progress_->setMaximumHeight(4);
        inner->addWidget(progress_);
        clientsScroll_ = new QScrollArea(controls_);
        clientsScroll_->setObjectName(QStringLiteral("bulk-clients"));
        clientsScroll_->setWidgetResizable(true);
        // A longer list of clients scrolls inside the card instead of pushing the other cards
        // away.
        clientsScroll_->setMaximumHeight(190);
        clientsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        inner->addWidget(clientsScroll_);
        clientName_
            = plainLabel(QString(), controls_, { .name = "bulk-client-name", .role = TextRole::titleSmall });
        QFont bold = clientName_->font();
        bold.setBold(true);
        clientName_->setFont(bold);
        inner->addWidget(clientName_);
        caseCaption_
            = plainLabel(QString(), controls_, { .name = "bulk-case-caption", .role = TextRole::bodySmall });
        caseCaption_->setText(inlineText(a, "اختر قضية هذا الموكل", "Select this client’s case"));
        inner->addWidget(caseCaption_);
        cases_ = new QComboBox(controls_);
        cases_->setObjectName(QStringLiteral("bulk-case"));
        // Qt shows the placeholder while the current index is -1, that is, until a case is chosen.
        cases_->setPlaceholderText(caseCaption_->text());
        // activated comes from the user's choice alone. With currentIndexChanged, the index set by
        // refresh() would call back into the controller. The item's data is the case id.
        QObject::connect(cases_, &QComboBox::activated, controller_,
            [this](int index) { controller_->chooseCase(key_, cases_->itemData(index).toString()); });
        inner->addWidget(cases_);
        noCases_
            = plainLabel(QString(), controls_, { .name = "bulk-no-cases", .role = TextRole::bodyMedium });
        noCases_->setText(
            inlineText(a, "لا توجد قضايا متاحة لهذا الموكل", "No authorized cases found for this client"));
        inner->addWidget(noCases_);
        column->addWidget(controls_);
        error_ = plainLabel(QString(), this, { .name = "bulk-row-error", .role = TextRole::bodyMedium });
        tint(error_, theme.scheme.error);
        column->addWidget(error_);
    }

    // Brings the card in line with the row. It may run at any time and any number of times,
    // because it starts no request and changes nothing in the controller.
    void refresh(const BulkDocumentLinkController::Row &row, bool uploading)
    {
        const Theme &theme = Theme::of(this);
        mark_->setPixmap(row.uploaded
                ? glyphIcon(filledIcon("check_circle"), 22, theme.scheme.secondary).pixmap(22, 22)
                : glyphIcon(outlinedIcon("description"), 22, theme.scheme.primary).pixmap(22, 22));
        elideName();
        uploaded_->setVisible(row.uploaded);
        controls_->setVisible(!row.uploaded);
        // The controls are hidden by now, so their contents need no update. The controller does
        // not turn an uploaded row back, so they are not needed again.
        if (row.uploaded) {
            error_->hide();
            return;
        }
        // Closed while cases load too, since typing would discard the client whose cases are on
        // their way.
        search_->setEnabled(!uploading && !row.loadingCases);
        go_->setEnabled(!uploading);
        progress_->setVisible(row.searching || row.loadingCases);
        // changed() arrives for every row's steps, not just this one's. Rebuilding equal lists
        // each time would lose the scroll position and the keyboard focus.
        if (row.clients != shownClients_) {
            shownClients_ = row.clients;
            showClients();
        }
        clientsScroll_->setVisible(!row.clients.empty());
        // Comes after the possible rebuild, so that new buttons get the right state as well.
        for (QPushButton *button : clientButtons_) {
            button->setEnabled(!uploading);
        }
        const bool chosen = row.clientId.has_value();
        clientName_->setVisible(chosen);
        clientName_->setText(row.clientName.value_or(QString()));
        // The client is compared too: two clients can have equal lists, for example both empty
        // while loading.
        if (row.cases != shownCases_ || row.clientId != shownClient_) {
            shownCases_ = row.cases;
            shownClient_ = row.clientId;
            showCases();
        }
        const bool withCases = chosen && !row.cases.empty();
        caseCaption_->setVisible(withCases);
        cases_->setVisible(withCases);
        cases_->setEnabled(!uploading);
        // Has to follow showCases(), which leaves the index at -1. With the case ids "7" and "9"
        // listed, a caseId of "9" selects index 1; an id that is not listed gives -1 and so the
        // placeholder.
        cases_->setCurrentIndex(row.caseId ? cases_->findData(*row.caseId) : -1);
        noCases_->setVisible(chosen && row.cases.empty() && !row.loadingCases);
        error_->setVisible(row.error.has_value());
        error_->setText(row.error.value_or(QString()));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        // The cut depends on the label's width, so it is made again for each new size.
        elideName();
    }

private:
    // At most two lines of the name, cut with an ellipsis.
    void elideName()
    {
        const QFontMetrics metrics(name_->font());
        // The floor of 120 pixels keeps a label that has not been laid out yet from cutting the
        // name down to almost nothing.
        const int width = std::max(name_->width(), 120);
        // The text is measured as one line of twice the width, less four average characters as
        // room for what wrapping leaves unused at the end of the first line. A label 300 pixels
        // wide with characters of 8 pixels gets 600 - 32 = 568 pixels of text.
        name_->setText(
            metrics.elidedText(fullName_, Qt::ElideRight, 2 * width - metrics.averageCharWidth() * 4));
        // With a line spacing of 20 pixels the label may be 42 pixels high, enough for two lines
        // and not for a third.
        name_->setMaximumHeight(2 * metrics.lineSpacing() + 2);
    }

    void showClients()
    {
        // Emptied first, because the buttons these pointers name are deleted with the old list
        // when setWidget() runs below.
        clientButtons_.clear();
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        for (const BulkDocumentLinkController::Client &client : shownClients_) {
            // The name over the phone, held to the reading-start edge.
            auto *button = new QCommandLinkButton(client.name, leftToRight(client.phone), list);
            button->setObjectName(QStringLiteral("bulk-client-") + client.id);
            button->setIcon(glyphIcon(outlinedIcon("person"), 20, Theme::of(this).scheme.primary));
            // The client is captured by value, so the button does not depend on shownClients_,
            // which is replaced with the next result.
            QObject::connect(button, &QPushButton::clicked, controller_,
                [this, client] { controller_->chooseClient(key_, client); });
            column->addWidget(button);
            clientButtons_.push_back(button);
        }
        // Keeps a short list at the top instead of spreading the buttons over the height.
        column->addStretch();
        // The scroll area takes ownership of the new list and deletes the one it held before.
        clientsScroll_->setWidget(list);
    }

    void showCases()
    {
        const Strings &strings = context_.strings();
        cases_->clear();
        for (const BulkDocumentLinkController::Case &shown : shownCases_) {
            // The number 88 and the court North give "88 · North · " followed by the status as the
            // string table words it. The id travels as item data, since the text need not be
            // unique.
            cases_->addItem(shown.number + QStringLiteral(" · ") + shown.court + QStringLiteral(" · ")
                    + strings(shown.status),
                shown.id);
        }
        // Adding items can move the current index to the first one. Putting it back keeps a case
        // from looking chosen when the row has none.
        cases_->setCurrentIndex(-1);
    }

    PageContext context_;
    BulkDocumentLinkController *controller_;
    QString key_;
    QString fullName_;
    QLabel *mark_;
    QLabel *name_;
    QLabel *uploaded_;
    QWidget *controls_;
    QLineEdit *search_;
    QAction *go_;
    QProgressBar *progress_;
    QScrollArea *clientsScroll_;
    // Not owned: the buttons belong to the widget inside clientsScroll_.
    std::vector<QPushButton *> clientButtons_;
    QLabel *clientName_;
    QLabel *caseCaption_;
    QComboBox *cases_;
    QLabel *noCases_;
    QLabel *error_;
    // What was last drawn, as copies to compare with the row. They start empty like the lists of a
    // new row, so a fresh card builds nothing until there is a result.
    std::vector<BulkDocumentLinkController::Client> shownClients_;
    std::vector<BulkDocumentLinkController::Case> shownCases_;
    std::optional<QString> shownClient_;
};

// The controller is made a child of the page and is deleted with it.
BulkDocumentLinkPage::BulkDocumentLinkPage(
    const PageContext &context, BulkDocumentLinkOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new BulkDocumentLinkController(context, std::move(options), this))
{
    const bool a = context.isArabic();
    setObjectName(QStringLiteral("BulkDocumentLinkPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(a, "الربط الجماعي للمستندات", "Bulk document assignment"));
    const Theme &theme = Theme::of(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(10);
    auto *title = plainLabel(QString(), this, { .name = "bulk-title", .role = TextRole::titleLarge });
    title->setText(windowTitle());
    outer->addWidget(title);
    auto *note = plainLabel(QString(), this, { .name = "bulk-note", .role = TextRole::bodyMedium });
    note->setText(inlineText(a,
        "اختر ملفات جهازك بنفسك، ثم ابحث لكل مستند عن الموكل وحدد القضية. لا يفحص النظام بقية ملفات الجهاز.",
        "Select files explicitly; find a client and choose a case for each document. The rest of the "
        "device is not scanned."));
    outer->addWidget(note);
    choose_ = rowButton(this, outer, QStringLiteral("bulk-choose-files"),
        glyphIcon(outlinedIcon("library_add"), 18, theme.scheme.primary),
        inlineText(a, "اختيار عدة مستندات", "Choose multiple documents"), "outlined");
    connect(choose_, &QPushButton::clicked, this, [this] { controller_->chooseFiles(this); });
    summary_ = plainLabel(QString(), this, { .name = "bulk-summary", .role = TextRole::bodyMedium });
    outer->addWidget(summary_);
    error_ = plainLabel(QString(), this, { .name = "bulk-error", .role = TextRole::bodyMedium });
    tint(error_, theme.scheme.error);
    outer->addWidget(error_);

    const auto [scroll, content, rows] = scrollingPart(
        this, { .name = "bulk-scroll", .sideways = false, .margins = QMargins(0, 0, 0, 0), .spacing = 8 });
    rows_ = rows;
    empty_ = plainLabel(QString(), content, { .name = "bulk-empty", .role = TextRole::bodyMedium });
    empty_->setText(inlineText(a, "لم تختر ملفات بعد", "No files selected"));
    rows_->addWidget(empty_);
    // This stretch has to stay the last item, because refresh() inserts cards at the place just
    // before it.
    rows_->addStretch();
    outer->addWidget(scroll, 1);

    auto *bottom = new QHBoxLayout;
    upload_ = new QPushButton(glyphIcon(filledIcon("upload_file"), 18, theme.scheme.onPrimary),
        inlineText(a, "رفع وربط الملفات المحددة", "Upload assigned files"), this);
    upload_->setObjectName(QStringLiteral("bulk-upload"));
    setButtonVariant(upload_, "filled");
    connect(upload_, &QPushButton::clicked, controller_, &BulkDocumentLinkController::uploadAssigned);
    stop_ = new QPushButton(inlineText(a, "توقف بعد الملف الحالي", "Stop after this file"), this);
    stop_->setObjectName(QStringLiteral("bulk-stop"));
    setButtonVariant(stop_, "outlined");
    connect(stop_, &QPushButton::clicked, controller_, &BulkDocumentLinkController::requestStop);
    bottom->addWidget(upload_);
    bottom->addWidget(stop_);
    bottom->addStretch();
    outer->addLayout(bottom);

    // Connected after all widgets exist, since refresh() uses nearly all of them. The direct call
    // below sets the first state, before any signal has been sent.
    connect(controller_, &PageController::changed, this, &BulkDocumentLinkPage::refresh);
    refresh();
}

// Redraws the page from the controller's present state, without needing to know what has changed.
void BulkDocumentLinkPage::refresh()
{
    const bool a = context_.isArabic();
    const BulkDocumentLinkController &c = *controller_;
    const bool uploading = c.uploading();
    choose_->setEnabled(!uploading);
    const QString files = QString::number(c.rows().size());
    const QString attached = QString::number(c.attached());
    const QString assigned = QString::number(c.assigned());
    // With five files, two of them uploaded and one given a case, the line reads "Files: 5 ·
    // Completed: 2 · Assigned: 1"; the remaining two still need a case.
    summary_->setText(a ? QStringLiteral("الملفات: ") + files + QStringLiteral(" · تم الربط والرفع: ")
                + attached + QStringLiteral(" · جاهز للرفع: ") + assigned
                        : QStringLiteral("Files: ") + files + QStringLiteral(" · Completed: ") + attached
                + QStringLiteral(" · Assigned: ") + assigned);
    error_->setVisible(c.error().has_value());
    error_->setText(c.error().value_or(QString()));
    empty_->setVisible(c.rows().empty());
    // Rows are only ever added by the controller, so no card is removed here. If rows could be
    // removed, their cards and map entries would have to go in this step too.
    for (const auto &row : c.rows()) {
        auto found = cards_.find(row->key);
        if (found == cards_.end()) {
            auto *card = new BulkDocumentRowCard(context_, controller_, *row, rows_->parentWidget());
            // Before the stretch: the cards in the order the rows were added.
            rows_->insertWidget(rows_->count() - 1, card);
            found = cards_.emplace(row->key, card).first;
        }
        found->second->refresh(*row, uploading);
    }
    // The same two conditions that uploadAssigned() checks, so an enabled button does start a run.
    upload_->setEnabled(!uploading && c.assigned() > 0);
    stop_->setVisible(uploading);
    // Once pressed, the button stays in sight but disabled until the current file is done; the end
    // of the run clears the request and hides the button.
    stop_->setEnabled(!c.stopRequested());
}

} // namespace rarade::documents

#include "moc_bulk_document_link_page.cpp"
