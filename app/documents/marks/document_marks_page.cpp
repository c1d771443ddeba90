/*
 * Draws the signature and stamp page from the controller's state and sends each user action back
 * to the controller. The page keeps widget pointers but no marks state of its own, so what is on
 * screen can be thrown away and built again. Three signals drive it: a general change rebuilds the
 * whole body, a source change refills only the PDF strip, and a placement change adjusts one card
 * in place, which lets a slider survive being dragged. The title row and the PDF strip sit outside
 * the rebuilt body and live as long as the page.
 */
#include "app/documents/marks/document_marks_page.h"

#include "app/documents/view/pdf_preview.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace rarade::documents {

namespace {

constexpr double sourceHeightShare = 0.43;
// Sliders hold whole numbers, so a fraction of the page is stored as ten-thousandths: 0.25 becomes
// 2500, and 2500 / 10,000 gives 0.25 back.
constexpr int sliderSteps = 10'000;
// Read by index together with fieldKeys and with the captions in placementCard, so the three lists
// must keep the same order; index 2 is the width in each.
constexpr std::array<MarkPlacement::Field, 4> fields { MarkPlacement::Field::x, MarkPlacement::Field::y,
    MarkPlacement::Field::width, MarkPlacement::Field::height };
constexpr std::array<const char *, 4> fieldKeys { "x", "y", "width", "height" };

QLabel *label(const QString &text, QWidget *parent, int size = 14, bool bold = false)
{
    auto *line = new QLabel(text, parent);
    // Document and member names pass through here; as plain text, a name containing "<b>" is shown
    // as typed and not read as markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    QFont font = line->font();
    font.setPixelSize(size);
    font.setBold(bold);
    line->setFont(font);
    // Names and roles start where the reader starts, whatever script they are in.
    alignAtReadingStart(line);
    return line;
}

// Builds the object names of the widgets that belong to one mark: a kind of "k" with the suffix
// "row" gives "marks-k-row", and without a suffix just "marks-k".
QString keyOf(Mark mark, const char *suffix = nullptr)
{
    QString key = QStringLiteral("marks-") + markKind(mark);
    if (suffix) {
        key += QLatin1Char('-') + QLatin1String(suffix);
    }
    return key;
}

// Rounds rather than truncates, so a product that lands a hair under a whole number does not lose
// a step.
int step(double value)
{
    return int(std::lround(value * sliderSteps));
}

// For display only and coarser than the slider: 0.256 shows as 26%, and one percent spans 100
// slider steps.
QString percent(double value)
{
    return QString::number(std::lround(value * 100)) + QLatin1Char('%');
}

} // namespace

// The controller is a child of the page and goes with it. The order in the body matters: widgets
// and layouts first, then the connections, then the first drawing, and the controller's start
// last.
DocumentMarksPage::DocumentMarksPage(
    const PageContext &context, std::optional<Json> document, DocumentMarksOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(new DocumentMarksController(context, std::move(document), std::move(options), this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("DocumentMarksPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic_, "التوقيع وختم المكتب", "Signature and office stamp"));
    QVBoxLayout *column = scrollingColumn(
        this, { .name = "marks-scroll", .margins = QMargins(16, 16, 16, 16), .spacing = 10 });
    content_ = column->parentWidget();

    auto *titleRow = new QHBoxLayout;
    QLabel *title = label(windowTitle(), content_, 20, true);
    title->setObjectName(QStringLiteral("marks-title"));
    titleRow->addWidget(title, 1);
    auto *refresh = new QPushButton(inlineText(arabic_, "تحديث", "Refresh"), content_);
    refresh->setObjectName(QStringLiteral("marks-refresh"));
    connect(refresh, &QPushButton::clicked, controller_, &DocumentMarksController::reload);
    titleRow->addWidget(refresh);
    column->addLayout(titleRow);
    // Whether there is a PDF strip is settled once, here. Without a document sourceBox_ stays
    // null, and both fitSource and showSource test for that.
    if (controller_->document()) {
        sourceBox_ = new QWidget(content_);
        sourceBox_->setObjectName(QStringLiteral("marks-source"));
        auto *box = new QVBoxLayout(sourceBox_);
        box->setContentsMargins(0, 0, 0, 0);
        column->addWidget(sourceBox_);
    }
    // Holds everything that rebuild discards. Keeping the PDF strip out of it means an unrelated
    // change does not recreate the preview.
    body_ = new QVBoxLayout;
    body_->setSpacing(10);
    column->addLayout(body_);
    column->addStretch();

    connect(controller_, &PageController::changed, this, &DocumentMarksPage::rebuild);
    connect(controller_, &DocumentMarksController::sourceChanged, this, &DocumentMarksPage::showSource);
    connect(controller_, &DocumentMarksController::placementChanged, this, &DocumentMarksPage::updateCard);
    // The shell's overlay goes with the page.
    connect(controller_, &DocumentMarksController::closing, this, &QObject::deleteLater);
    // Draws the state as it is before starting, with the signals already connected, so nothing
    // emitted by start is missed. The PDF strip is not filled here; it stays empty until the first
    // sourceChanged.
    rebuild();
    controller_->start(this);
}

void DocumentMarksPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSource();
}

// While hidden, the page may not yet sit in its final window, so the height taken on an earlier
// resize can be out of date.
void DocumentMarksPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitSource();
}

// Uses the height of the whole window and not of the page, which keeps the strip in proportion to
// what the user sees: a window 1000 high gives 430.
void DocumentMarksPage::fitSource()
{
    if (sourceBox_) {
        sourceBox_->setFixedHeight(int(std::lround(window()->height() * sourceHeightShare)));
    }
}

// Empties the strip and fills it for the current source state. After takeAt the layout item
// belongs to this loop and is deleted here; deleting it does not delete its widget, so that goes
// through retire first. If retrySource reports its new state at once, this runs inside the retry
// button's own click, so the button must not be destroyed on the spot.
void DocumentMarksPage::showSource()
{
    if (!sourceBox_) {
        return;
    }
    QLayout *box = sourceBox_->layout();
    while (QLayoutItem *item = box->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
    switch (controller_->source()) {
    case DocumentMarksController::Source::none:
        // The strip keeps its fixed height and is simply blank.
        break;
    case DocumentMarksController::Source::loading: {
        auto *waiting = new QProgressBar(sourceBox_);
        waiting->setObjectName(QStringLiteral("marks-source-loading"));
        // A range of 0 to 0 makes Qt show a moving busy bar, as there is no progress figure to
        // give.
        waiting->setRange(0, 0);
        waiting->setTextVisible(false);
        box->addWidget(waiting);
        break;
    }
    case DocumentMarksController::Source::ready:
        // The pages are asked for only in the ready state. The options stay at their defaults, so
        // no print job or desktop is passed along.
        box->addWidget(new PdfPreview(controller_->sourcePages(), controller_->context(), {}, sourceBox_));
        break;
    case DocumentMarksController::Source::failed: {
        auto *retry = new QPushButton(inlineText(arabic_, "تعذر فتح صفحات المستند · إعادة المحاولة",
                                          "Could not open document pages · Retry"),
            sourceBox_);
        retry->setObjectName(QStringLiteral("marks-source-retry"));
        connect(retry, &QPushButton::clicked, controller_, &DocumentMarksController::retrySource);
        box->addWidget(retry);
        break;
    }
    }
}

// Discards the body and builds it again from the controller's state. Input that has not reached
// the controller by then is lost, so each control reports its change at once instead of waiting
// for a save. Until there is a workspace, only a busy bar or a retry button is drawn.
void DocumentMarksPage::rebuild()
{
    while (QLayoutItem *item = body_->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
    // The cards hold bare pointers to the sliders and labels just retired. Clearing them here
    // keeps a later placement change from reaching those widgets; cards still in use are
    // registered again further down.
    cards_.clear();
    DocumentMarksController *c = controller_;
    const auto &s = c->marks();
    const bool a = arabic_;
    QWidget *p = content_;
    const auto add = [this](QWidget *w, const QString &name) {
        w->setObjectName(name);
        body_->addWidget(w);
        return w;
    };
    // The enabled argument can only narrow the result: while the controller is busy the button is
    // off whatever is passed.
    const auto button = [&](const QString &key, const QString &text, bool enabled) {
        auto *made = new QPushButton(text, p);
        made->setEnabled(enabled && !s.busy);
        add(made, key);
        return made;
    };
    // This button is outside the rebuilt body, so its state has to be adjusted on the existing
    // widget.
    if (auto *refresh = content_->findChild<QPushButton *>(QStringLiteral("marks-refresh"))) {
        refresh->setEnabled(!s.busy);
    }

    if (!s.workspace) {
        if (s.busy) {
            auto *waiting = new QProgressBar(p);
            waiting->setRange(0, 0);
            waiting->setTextVisible(false);
            add(waiting, QStringLiteral("marks-loading"));
        } else {
            // The error text itself becomes the button's caption, with the plain word for retry
            // when there is none.
            QPushButton *retry = button(QStringLiteral("marks-retry"),
                s.error.value_or(Strings::forLanguage(a)(QStringLiteral("retry"))), true);
            connect(retry, &QPushButton::clicked, c, &DocumentMarksController::reload);
        }
        // The rest of the page needs a loaded workspace.
        return;
    }

    add(label(
            inlineText(a,
                "توقيع وختم بصري على PDF. تُحفظ النسخة الأصلية. لا تُحفظ أو تُطبع النسخة النهائية إلا بعد "
                "اعتماد المحامي؛ هذه الميزة لا تنشئ شهادة توقيع رقمي.",
                "Visible signature/stamp on PDF. The original is retained. Final saving and printing require "
                "lawyer approval; this feature does not create a certificate signature."),
            p),
        QStringLiteral("marks-explanation"));
    // With a workspace present, an error does not replace the page: it appears above the content,
    // which stays usable.
    if (s.error) {
        QLabel *error = label(*s.error, p);
        tint(error, Theme::of(this).scheme.error);
        add(error, QStringLiteral("marks-error"));
    }
    // Work in progress leaves the content readable under a thin bar, while the controls below are
    // disabled one by one.
    if (s.busy) {
        auto *bar = new QProgressBar(p);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(4);
        add(bar, QStringLiteral("marks-busy"));
    }

    const QString registered = inlineText(a, "مسجّل", "Registered");
    const auto pictureRow = [&](Mark mark, const QString &title, const QString &status) {
        auto *row = new QWidget(p);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(label(title, row, 14, true));
        QLabel *state = label(status, row, 13);
        state->setObjectName(keyOf(mark, "status"));
        texts->addWidget(state);
        line->addLayout(texts, 1);
        auto *upload = new QPushButton(inlineText(a, "رفع / استبدال", "Upload / replace"), row);
        upload->setObjectName(keyOf(mark, "upload"));
        upload->setEnabled(!s.busy);
        // The controller pointer and the mark are captured by value, because the click comes long
        // after this function's locals are gone.
        connect(upload, &QPushButton::clicked, c, [c, mark] { c->uploadAsset(mark); });
        line->addWidget(upload);
        add(row, keyOf(mark, "row"));
    };
    // The lawyer and owner tests are independent: a user who passes both gets all three picture
    // rows, and one who passes neither goes straight on to the parts below.
    if (c->isLawyer()) {
        pictureRow(Mark::signature, inlineText(a, "توقيعي الشخصي", "My personal signature"),
            c->flag("has_signature") ? registered
                                     : inlineText(a, "أضف صورة PNG لتوقيعك", "Add your PNG signature"));
        pictureRow(Mark::personalStamp, inlineText(a, "ختمي الشخصي", "My personal stamp"),
            c->flag("has_personal_stamp") ? registered : QStringLiteral("PNG"));
    }
    if (c->isOwner()) {
        pictureRow(Mark::stamp, inlineText(a, "ختم المكتب", "Office stamp"),
            c->flag("has_stamp") ? registered : inlineText(a, "غير مسجّل", "Not registered"));
        add(label(
                inlineText(a, "الموظفون المصرح لهم باستخدام الختم", "Employees authorized to use the stamp"),
                p, 15, true),
            QStringLiteral("marks-grants-heading"));
        for (const DocumentMarksController::Member &member : c->members()) {
            // Owners get no checkbox, so this list cannot change a grant for them.
            if (member.role == QLatin1String("OFFICE_OWNER")) {
                continue;
            }
            const QString id = member.id;
            auto *row = new QWidget(p);
            auto *lines = new QVBoxLayout(row);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(0);
            auto *grant = new QCheckBox(member.name, row);
            grant->setObjectName(QStringLiteral("marks-grant-") + id);
            // Set before the connection is made; otherwise drawing an existing grant would emit
            // toggled and send it back to the controller as if the user had just given it.
            grant->setChecked(c->granted(id));
            grant->setEnabled(!s.busy);
            connect(grant, &QCheckBox::toggled, c, [c, id](bool on) { c->setGrant(id, on); });
            lines->addWidget(grant);
            lines->addWidget(label(member.role, row, 12));
            add(row, QStringLiteral("marks-member-") + id);
        }
    }
    // The section reads the document without testing it again, so this check must stay in front of
    // the call.
    if (c->document()) {
        addDocumentSection(p);
    }
    add(label(inlineText(a, "طلبات بانتظار اعتماد المحامي", "Pending lawyer reviews"), p, 15, true),
        QStringLiteral("marks-reviews-heading"));
    const std::vector<DocumentMarksController::Review> reviews = c->pendingReviews();
    if (reviews.empty()) {
        add(label(inlineText(a, "لا توجد طلبات معلّقة", "No pending reviews"), p),
            QStringLiteral("marks-no-reviews"));
    }
    for (const DocumentMarksController::Review &review : reviews) {
        const QString id = review.id;
        auto *row = new QFrame(p);
        row->setFrameShape(QFrame::StyledPanel);
        auto *lines = new QVBoxLayout(row);
        lines->addWidget(label(review.documentName, row, 14, true));
        lines->addWidget(
            label(inlineText(a, "تُلغى صلاحية المعاينة بعد 30 دقيقة أو عند تغيير المستند أو التصريح.",
                      "Review expires after 30 minutes or a document/authorization change."),
                row, 12));
        auto *open = new QPushButton(inlineText(a, "معاينة واعتماد", "Review and approve"), row);
        open->setObjectName(QStringLiteral("marks-review-") + id);
        open->setEnabled(!s.busy);
        // The request is opened by its id and not by its row, so a list that has changed since the
        // drawing cannot lead to a different request.
        connect(open, &QPushButton::clicked, c, [c, id] { c->openReview(id); });
        lines->addWidget(open, 0, Qt::AlignLeading);
        add(row, QStringLiteral("marks-request-") + id);
    }
}

// Adds the framed controls for the open document. The frame joins body_ as one widget, so rebuild
// removes it whole, and the add helper here fills the frame's own column instead of the page body.
void DocumentMarksPage::addDocumentSection(QWidget *p)
{
    DocumentMarksController *c = controller_;
    const auto &s = c->marks();
    const bool a = arabic_;
    auto *section = new QFrame(p);
    section->setObjectName(QStringLiteral("marks-document"));
    section->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(section);
    body_->addWidget(section);
    const auto add = [column](QWidget *w, const QString &name) {
        w->setObjectName(name);
        column->addWidget(w);
        return w;
    };

    if (s.canRemoveSignature) {
        auto *remove = new QPushButton(
            inlineText(a, "إزالة توقيعي وحفظ نسخة جديدة", "Remove my signature and save a new version"),
            section);
        remove->setEnabled(!s.busy);
        connect(remove, &QPushButton::clicked, c, &DocumentMarksController::removeSignature);
        add(remove, QStringLiteral("marks-remove-signature"));
    }
    add(label(forms::recordTitle(*c->document()), section, 15, true), QStringLiteral("marks-document-name"));

    add(label(inlineText(a, "المحامي المعتمد", "Approving lawyer"), section, 13),
        QStringLiteral("marks-lawyer-label"));
    auto *lawyer = new QComboBox(section);
    lawyer->setPlaceholderText(inlineText(a, "المحامي المعتمد", "Approving lawyer"));
    for (const DocumentMarksController::Member &member : c->lawyers()) {
        lawyer->addItem(member.name, member.id);
    }
    // No chosen lawyer, or an id that is not among the lawyers, gives index -1, and the box then
    // shows its placeholder.
    lawyer->setCurrentIndex(s.lawyerId ? lawyer->findData(*s.lawyerId) : -1);
    lawyer->setEnabled(!s.busy);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so restoring
    // the selection above does not report back. Choosing the same entry again does report.
    connect(lawyer, &QComboBox::activated, c,
        [c, lawyer](int index) { c->setLawyer(lawyer->itemData(index).toString()); });
    add(lawyer, QStringLiteral("marks-lawyer"));

    const QStringList names = c->templateNames();
    if (!names.isEmpty()) {
        add(label(inlineText(a, "استخدام قالب محفوظ", "Use saved template"), section, 13),
            QStringLiteral("marks-template-label"));
        auto *chooser = new QComboBox(section);
        chooser->setPlaceholderText(inlineText(a, "استخدام قالب محفوظ", "Use saved template"));
        chooser->addItems(names);
        // A name that matches no saved template gives -1, which shows the placeholder instead of
        // marking a wrong entry.
        chooser->setCurrentIndex(int(names.indexOf(s.templateName)));
        chooser->setEnabled(!s.busy);
        connect(chooser, &QComboBox::activated, c,
            [c, chooser](int index) { c->chooseTemplate(chooser->itemText(index)); });
        add(chooser, QStringLiteral("marks-template"));
    }

    // The box is checked before it is connected, so only a later change reaches setSwitch. As in
    // rebuild, the enabled argument cannot override busy.
    const auto toggle = [&](Mark mark, const QString &text, bool on, bool enabled) {
        auto *box = new QCheckBox(text, section);
        box->setChecked(on);
        box->setEnabled(enabled && !s.busy);
        connect(box, &QCheckBox::toggled, c, [c, mark](bool checked) { c->setSwitch(mark, checked); });
        add(box, keyOf(mark));
    };
    toggle(Mark::signature, inlineText(a, "توقيع المحامي", "Lawyer signature"), s.signatureOn, true);
    if (s.signatureOn) {
        column->addWidget(
            placementCard(Mark::signature, inlineText(a, "موضع التوقيع", "Signature position"), section));
    }
    // Of the three boxes, only this one also depends on a flag. If stampOn is set while the flag
    // is off, the box appears checked but locked; the card further down depends on stampOn alone.
    toggle(Mark::stamp, inlineText(a, "ختم المكتب", "Office stamp"), s.stampOn, c->flag("can_stamp"));
    toggle(Mark::personalStamp, inlineText(a, "الختم الشخصي", "Personal stamp"), s.personalStampOn, true);
    if (s.personalStampOn) {
        column->addWidget(placementCard(
            Mark::personalStamp, inlineText(a, "موضع الختم الشخصي", "Personal stamp position"), section));
    }
    if (s.stampOn) {
        column->addWidget(placementCard(Mark::stamp, inlineText(a, "موضع الختم", "Stamp position"), section));
    }

    add(label(inlineText(a, "اسم قالب نوع الطلب", "Request template name"), section, 13),
        QStringLiteral("marks-template-name-label"));
    auto *name = new QLineEdit(s.templateName, section);
    name->setMaxLength(DocumentMarksController::maxTemplateName);
    name->setEnabled(!s.busy);
    // The textEdited signal fires for typing only, so a name filled in by code is not reported as
    // an edit.
    connect(name, &QLineEdit::textEdited, c, &DocumentMarksController::setTemplateName);
    add(name, QStringLiteral("marks-template-name"));

    auto *actions = new QWidget(section);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto *save = new QPushButton(
        inlineText(a, "حفظ طريقة التوقيع والختم", "Save signature/stamp template"), actions);
    save->setObjectName(QStringLiteral("marks-save-template"));
    save->setEnabled(!s.busy);
    connect(save, &QPushButton::clicked, c, &DocumentMarksController::saveTemplate);
    row->addWidget(save);
    auto *prepare = new QPushButton(
        inlineText(a, "تجهيز المعاينة لاعتماد المحامي", "Prepare preview for lawyer approval"), actions);
    prepare->setObjectName(QStringLiteral("marks-prepare"));
    // Unlike its neighbours, this button has no busy test of its own: canPrepare alone decides.
    prepare->setEnabled(c->canPrepare());
    connect(prepare, &QPushButton::clicked, c, &DocumentMarksController::prepare);
    row->addWidget(prepare);
    row->addStretch();
    add(actions, QStringLiteral("marks-actions"));
}

// Builds the frame and its controls without any position, records them in cards_ and lets
// updateCard fill in the values, so first drawing and later changes share one path. The caller
// places the returned card in a layout.
QWidget *DocumentMarksPage::placementCard(Mark mark, const QString &title, QWidget *parent)
{
    DocumentMarksController *c = controller_;
    const bool a = arabic_;
    const bool busy = c->marks().busy;
    auto *card = new QFrame(parent);
    card->setObjectName(keyOf(mark, "card"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->addWidget(label(title, card, 14, true));
    column->addWidget(label(inlineText(a, "الموضع يُقاس من أعلى الصفحة، ويُحفظ مع القالب.",
                                "Position is measured from the top of the page and saved in the template."),
        card, 12));
    Card parts;
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(label(inlineText(a, "الصفحة", "Page"), card, 13));
    parts.page = new QComboBox(card);
    parts.page->setObjectName(keyOf(mark, "page"));
    // The item data is the page value given to the controller: -2 for all pages, -1 for the last,
    // and from 0 upwards for a numbered page. The captions count from one, so the entry "3"
    // carries 2 and the list ends at "50", which carries 49.
    parts.page->addItem(inlineText(a, "كل الصفحات", "All pages"), qint64(-2));
    parts.page->addItem(inlineText(a, "الصفحة الأخيرة", "Last page"), qint64(-1));
    for (qint64 page = 0; page < 50; ++page) {
        parts.page->addItem(QString::number(page + 1), page);
    }
    parts.page->setEnabled(!busy);
    QComboBox *pages = parts.page;
    connect(pages, &QComboBox::activated, c, [c, mark, pages](int index) {
        const QVariant value = pages->itemData(index);
        // An entry without data counts as -1, the last page.
        c->setPage(mark, value.isValid() ? value.toLongLong() : -1);
    });
    pageRow->addWidget(parts.page, 1);
    column->addLayout(pageRow);
    const std::array<QString, 4> labels { inlineText(a, "أفقي", "Horizontal"),
        inlineText(a, "رأسي", "Vertical"), inlineText(a, "العرض", "Width"),
        inlineText(a, "الارتفاع", "Height") };
    for (size_t i = 0; i < fields.size(); ++i) {
        auto *line = new QHBoxLayout;
        line->addWidget(label(labels.at(i), card, 13));
        line->addStretch();
        // Left empty on purpose; updateCard writes the percentage.
        parts.values.at(i) = label(QString(), card, 13);
        parts.values.at(i)->setObjectName(keyOf(mark, fieldKeys.at(i)) + QStringLiteral("-value"));
        line->addWidget(parts.values.at(i));
        column->addLayout(line);
        auto *slider = new QSlider(Qt::Horizontal, card);
        slider->setObjectName(keyOf(mark, fieldKeys.at(i)));
        // An arrow key moves by 0.01 percent of the page and a page step by one percent.
        slider->setSingleStep(1);
        slider->setPageStep(100);
        slider->setEnabled(!busy);
        const MarkPlacement::Field field = fields.at(i);
        // Connected while the slider still has Qt's default range and value. That does no harm,
        // because updateCard sets the real ones with the slider's signals blocked.
        connect(slider, &QSlider::valueChanged, c,
            [c, mark, field](int value) { c->setValue(mark, field, double(value) / sliderSteps); });
        parts.sliders.at(i) = slider;
        column->addWidget(slider);
    }
    // Must come before updateCard, which finds the card through this map and would otherwise
    // return without filling it.
    cards_[mark] = parts;
    updateCard(mark);
    return card;
}

// Copies one mark's placement into its existing widgets. Having no card is normal: a mark that is
// switched off has none, and neither does a page whose workspace has not loaded.
void DocumentMarksPage::updateCard(Mark mark)
{
    const auto found = cards_.find(mark);
    if (found == cards_.end()) {
        return;
    }
    const Card &card = found->second;
    const MarkPlacement &placement = controller_->placement(mark);
    // Does not emit activated, so the choice is not sent back. A page value absent from the list
    // leaves the box without a selection, and the placement itself is untouched.
    card.page->setCurrentIndex(card.page->findData(placement.page));
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto [low, high] = placement.range(fields.at(i));
        QSlider *slider = card.sliders.at(i);
        // Ranges follow the other values; the stored value is kept as it is.
        const QSignalBlocker quiet(slider);
        // The range goes first, because setValue clamps to the range in force and an old one could
        // cut off a valid value. Both calls can emit valueChanged, which would write the slider's
        // rounded figure over the stored one: 0.33333 sits at step 3333 and would come back as
        // 0.3333. The blocker above prevents that, and also keeps a drag from looping through
        // setValue and back here.
        slider->setRange(step(low), step(high));
        slider->setValue(step(placement.value(fields.at(i))));
        // Taken from the placement and not from the slider, so rounding or clamping there does not
        // show in the text.
        card.values.at(i)->setText(percent(placement.value(fields.at(i))));
    }
}

} // namespace rarade::documents

#include "moc_document_marks_page.cpp"
