/*
 * Draws the import review as one scrolling column of widgets, built from the controller's state
 * and row models. Clicks and ticks go straight to the controller, which does the work and emits
 * its changed signal; the page answers by throwing the column away and building it again. The
 * widgets therefore hold no state of their own that must survive: whatever has to last between two
 * rebuilds belongs in the controller. Statuses, counters and the busy flag decide which buttons
 * exist and which can be pressed.
 */
#include "app/documents/import/smart_import_review_page.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade::documents {

namespace {

// Makes the text lines of the page. The parent must be the widget whose layout will take the line,
// and size is in pixels, not points.
QLabel *label(const QString &text, QWidget *parent, int size = 14, bool bold = false)
{
    // File names and hints come from the server: one of megabytes is cut before it is laid out.
    auto *line = new QLabel(text_cut::shown(text), parent);
    // Gets the uncut text, not what the label shows, so the two arguments here differ for a long
    // name.
    text_cut::keepFull(line, text);
    // A long file name or hint breaks over several lines instead of forcing the column wider than
    // the viewport.
    line->setWordWrap(true);
    // File names are mostly Latin: without this they would sit at the left of an Arabic page.
    alignAtReadingStart(line);
    // Works on a copy of the label's own font, so family and other attributes stay as inherited
    // and just size and weight change.
    QFont font = line->font();
    font.setPixelSize(size);
    font.setBold(bold);
    line->setFont(font);
    return line;
}

// Builds a small card button that shows a bare glyph, so the tooltip is the one place where its
// meaning is put in words. The caller connects the click and adds the button to a layout. The
// object name repeats on each card that has the action, so a lookup by name must start from the
// card.
QToolButton *action(
    const QString &name, const QString &tip, const QString &glyph, bool enabled, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setText(glyph);
    button->setEnabled(enabled);
    return button;
}

} // namespace

// The order in the body matters: the column must exist before rebuild() fills it, and the changed
// signal is connected before start(), so that no change made while starting is missed. The first
// rebuild() shows the controller's initial state before any batch has been read. The controller is
// a child of the page and goes away with it.
SmartImportReviewPage::SmartImportReviewPage(
    const PageContext &context, SmartImportReviewOptions options, QWidget *parent)
    : QWidget(parent)
    , controller_(new SmartImportReviewController(context, std::move(options), this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("SmartImportReviewPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(arabic_, "مراجعة الاستيراد الأولي", "Initial import review"));
    column_ = scrollingColumn(
        this, { .name = "smart-import-scroll", .margins = QMargins(16, 16, 16, 16), .spacing = 10 });
    // The widget inside the scroll area that owns the column; new widgets get it as parent, not
    // the page itself.
    content_ = column_->parentWidget();
    connect(controller_, &PageController::changed, this, &SmartImportReviewPage::rebuild);
    rebuild();
    controller_->start(this);
}

// Empties the column and fills it again from the current state. It runs on each change of the
// controller, often from inside a click on one of the widgets it removes. Widgets appear in the
// order they are added, so moving a block here moves it on screen.
void SmartImportReviewPage::rebuild()
{
    // takeAt() hands over the layout item, which must be deleted here; deleting it does not delete
    // the widget it held. The stretch at the end has no widget and just goes with its item.
    while (QLayoutItem *item = column_->takeAt(0)) {
        // Out of the tree at once, deleted later: the button being clicked may be among them.
        if (QWidget *widget = item->widget()) {
            // Hidden and detached now, so that a search of the page by object name finds the new
            // widget and not its predecessor, which lives on until the event loop runs. Children,
            // such as the buttons of a card, go with their parent.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            while (QLayoutItem *child = inner->takeAt(0)) {
                if (child->widget()) {
                    child->widget()->hide();
                    child->widget()->deleteLater();
                }
                delete child;
            }
        }
        delete item;
    }
    SmartImportReviewController *c = controller_;
    // A reference to the controller's live state, not a copy: nothing called while building may
    // change it, or the upper and lower parts of the page would disagree.
    const auto &s = c->review();
    const bool a = arabic_;
    // Read at each rebuild, so a changed theme shows from the next one on.
    const QColor errorColour = Theme::of(this).scheme.error;
    QWidget *p = content_;
    // Names a widget and appends it to the column. Pieces made of several widgets are wrapped in
    // one parent first, so that they count as a single column item when the column is emptied.
    const auto add = [this](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        column_->addWidget(w);
        return w;
    };

    add(label(windowTitle(), p, 20, true), "smart-import-title");
    add(label(inlineText(a,
                  "هذه الخطوة تفهرس أسماء وبصمات الملفات التي تختارها فقط. لا تنقل المستندات ولا تنشئ قضايا "
                  "ولا تفحص بقية الجهاز.",
                  "Only explicitly chosen file metadata is staged. No case is created or file content "
                  "uploaded."),
            p),
        "smart-import-note");
    if (c->owner()) {
        auto *approved
            = new QCheckBox(inlineText(a, "استيراد أولي بموافقة المالك", "Owner-approved initial import"), p);
        // Set before the signal is connected: otherwise restoring a ticked box would itself call
        // the controller's setter in the middle of a rebuild. The other two boxes keep the same
        // order.
        approved->setChecked(s.ownerApproved);
        approved->setEnabled(!s.busy);
        connect(approved, &QCheckBox::toggled, c, &SmartImportReviewController::setOwnerApproved);
        add(approved, "smart-import-owner-approved");
    }
    auto *consent = new QCheckBox(inlineText(a, "أوافق على فحص الملفات التي سأختارها فقط",
                                      "I consent to checking only the files I explicitly select"),
        p);
    consent->setChecked(s.consent);
    consent->setEnabled(!s.busy);
    connect(consent, &QCheckBox::toggled, c, &SmartImportReviewController::setConsent);
    add(consent, "smart-import-consent");
    if (c->owner()) {
        auto *ocr = new QCheckBox(inlineText(a, "السماح بقراءة الصور محليًا إذا كان محرك العربية مثبتًا",
                                      "Allow local scan OCR when Arabic engine is installed"),
            p);
        ocr->setChecked(s.allowOcr);
        ocr->setEnabled(!s.busy);
        connect(ocr, &QCheckBox::toggled, c, &SmartImportReviewController::setAllowOcr);
        add(ocr, "smart-import-allow-ocr");
        auto *poa = new QPushButton(
            inlineText(a, "فحص ملف PDF للوكالات بموافقتي", "Inspect selected POA PDF with consent"), p);
        // Consent gates the buttons that open a file or folder. Unticking the box disables them
        // once the controller reports the change and the page is rebuilt.
        poa->setEnabled(!s.busy && s.consent);
        connect(poa, &QPushButton::clicked, c, &SmartImportReviewController::inspectPoaPdf);
        add(poa, "smart-import-inspect-poa");
        if (c->desktop()) {
            auto *folder = new QPushButton(c->resumesFolder()
                    ? inlineText(a, "استئناف فحص المجلد المحدد", "Resume a selected folder review")
                    : inlineText(a, "اختيار مجلد المكتب بالكامل", "Select an office folder"),
                p);
            folder->setEnabled(!s.busy && s.consent);
            connect(folder, &QPushButton::clicked, c, &SmartImportReviewController::selectOfficeFolder);
            add(folder, "smart-import-folder");
        }
    }
    // Needs a selected batch as well as consent, since the transfer works on candidates already
    // staged there. Without these the button is left out, not greyed.
    if (s.batchId && s.consent && c->desktop()) {
        auto *transfer = new QPushButton(inlineText(a, "رفع المستندات المرتبطة المعتمدة من المجلد",
                                             "Upload approved assigned files from folder"),
            p);
        transfer->setEnabled(!s.busy && !s.transferRunning);
        connect(transfer, &QPushButton::clicked, c, &SmartImportReviewController::uploadReviewedFolder);
        add(transfer, "smart-import-transfer");
    }
    if (s.transferRunning) {
        auto *bar = new QProgressBar(p);
        // The maximum is at least 1 because a range of 0 to 0 turns a QProgressBar into a busy
        // indicator. Failed files count as done: with 8 approved, 5 completed and 1 failed, the
        // bar stands at 6 of 8.
        bar->setRange(0, int(qMax<qint64>(s.approved, 1)));
        bar->setValue(int(s.completed + s.failed));
        add(bar, "smart-import-transfer-progress");
        add(label(inlineText(a, "مستندات مكتملة: ", "Completed: ") + QString::number(s.completed)
                    + inlineText(a, " · متعثرة: ", " · Failed: ") + QString::number(s.failed)
                    + inlineText(a, " · معتمدة: ", " · Approved: ") + QString::number(s.approved),
                p),
            "smart-import-transfer-counts");
        auto *stop = new QPushButton(inlineText(a, "إيقاف بعد الملف الحالي", "Stop after current file"), p);
        connect(stop, &QPushButton::clicked, c, &SmartImportReviewController::stopTransfer);
        add(stop, "smart-import-stop-transfer");
    }
    // Unlike most buttons here, this one must stay enabled while busy, as that is when stopping
    // has a use. It disappears with the busy flag.
    if (s.busy && s.batchId) {
        auto *stop = new QPushButton(inlineText(a, "إيقاف فحص المجلد بعد الملف الحالي",
                                         "Stop folder inventory after the current file"),
            p);
        connect(stop, &QPushButton::clicked, c, &SmartImportReviewController::stopInventory);
        add(stop, "smart-import-stop-inventory");
    }
    auto *select = new QPushButton(inlineText(a, "اختيار ملفات ومراجعة الربط", "Select files for review"), p);
    select->setEnabled(!s.busy && s.consent);
    connect(select, &QPushButton::clicked, c, &SmartImportReviewController::chooseAndStage);
    add(select, "smart-import-select-files");
    if (s.busy) {
        auto *bar = new QProgressBar(p);
        // An empty range on purpose: the bar moves without showing a share, as the work has no
        // known length here.
        bar->setRange(0, 0);
        add(bar, "smart-import-progress");
    }
    // Depends on the count and not on the busy flag, so the result can stay on the page after the
    // work has ended.
    if (s.selected > 0) {
        add(label(inlineText(a, "تمت معالجة ", "Processed ") + QString::number(s.processed)
                    + inlineText(a, " من ", " of ") + QString::number(s.selected)
                    + inlineText(a, " ملف محدد", " selected files"),
                p),
            "smart-import-processed");
    }
    if (s.error) {
        QLabel *error = label(*s.error, p);
        error->setStyleSheet(QStringLiteral("color: %1").arg(errorColour.name()));
        add(error, "smart-import-error");
    }
    // The page count tells that a PDF was inspected. With pages but no candidates the heading and
    // a count of 0 still appear, so an empty result is not mistaken for no inspection.
    if (s.poaPages > 0) {
        add(label(inlineText(a, "مراجعة بيانات الوكالات غير المعتمدة", "Review unverified POA fields"), p, 16,
                true),
            "smart-import-poa-heading");
        add(label(inlineText(a, "عدد الصفحات: ", "Pages: ") + QString::number(s.poaPages)
                    + inlineText(a, " · المرشحات: ", " · Candidates: ")
                    + QString::number(c->poaCandidates().rowCount()),
                p),
            "smart-import-poa-summary");
        const RecordListModel &poas = c->poaCandidates();
        // At most poaRowsShown rows become widgets. With 40 candidates, 25 rows and the note below
        // are shown; with exactly 25, all rows and no note. The summary above still gives the full
        // count.
        for (int row = 0; row < std::min(poas.rowCount(), SmartImportReviewController::poaRowsShown); ++row) {
            const QString reference = poas.value(row, "reference").toString();
            const qint64 principals = poas.value(row, "principals").toLongLong();
            auto *shown = new QWidget(p);
            auto *rowLayout = new QVBoxLayout(shown);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            // A dash stands in for an empty reference, so the row keeps a visible heading.
            rowLayout->addWidget(
                label(QStringLiteral("⚠ ") + (reference.isEmpty() ? QStringLiteral("—") : reference), shown,
                    14, true));
            QLabel *line = label(QStringLiteral("Pages ") + poas.value(row, "start_page").toString()
                    + QStringLiteral("–") + poas.value(row, "end_page").toString() + QStringLiteral(" · ")
                    + QString::number(principals) + QStringLiteral(" principals"),
                shown);
            line->setObjectName(QStringLiteral("smart-import-poa-line"));
            rowLayout->addWidget(line);
            add(shown, "smart-import-poa-row");
        }
        if (c->poaCandidates().rowCount() > SmartImportReviewController::poaRowsShown) {
            // The number 25 is written out in both texts and must be changed together with
            // poaRowsShown.
            add(label(inlineText(a, "تظهر أول 25 وكالة فقط هنا. يحتاج الاستيراد الكبير إلى مراجعة مجزأة.",
                          "First 25 shown. Full-scale batching/review is a separate release gate."),
                    p),
                "smart-import-poa-more");
        }
    }
    add(label(inlineText(a, "مجموعات مراجعة محفوظة", "Saved review batches"), p, 16, true),
        "smart-import-batches-heading");
    const RecordListModel &batches = c->batches();
    for (int row = 0; row < batches.rowCount(); ++row) {
        auto *shown = new QPushButton(text_cut::shown(batches.value(row, "mode").toString())
                + QStringLiteral("\n") + text_cut::shown(batches.value(row, "created_at").toString()),
            p);
        shown->setFlat(true);
        shown->setEnabled(!s.busy);
        // Copied into the lambda, since the click comes long after this loop and the model's rows
        // may have been replaced by then.
        const QString id = batches.value(row, "id").toString();
        connect(shown, &QPushButton::clicked, c, [c, id] { c->openBatch(id); });
        add(shown, "smart-import-batch");
    }
    if (s.batchId) {
        add(label(inlineText(a, "الملفات المقترحة للمراجعة", "Candidates requiring review"), p, 16, true),
            "smart-import-candidates-heading");
        const RecordListModel &candidates = c->candidates();
        for (int row = 0; row < candidates.rowCount(); ++row) {
            // The record goes back to the controller with the action; the card reads none of it.
            const Json candidate = candidates.record(row);
            auto *card = new QFrame(p);
            card->setFrameShape(QFrame::StyledPanel);
            auto *cardLayout = new QVBoxLayout(card);
            cardLayout->addWidget(label(candidates.value(row, "display_name").toString(), card, 14, true));
            cardLayout->addWidget(label(candidates.value(row, "details").toString(), card));
            auto *actions = new QHBoxLayout;
            const QString status = candidates.value(row, "status").toString();
            if (status == QStringLiteral("ASSIGNED")) {
                QToolButton *upload = action(QStringLiteral("smart-import-upload-matched"),
                    inlineText(
                        a, "رفع الملف المطابق وتأكيد إضافته", "Upload exact reviewed file and confirm"),
                    QStringLiteral("⇧"), !s.busy, card);
                // The lambda holds its own copy of the record, so the click acts on the candidate
                // drawn on this card even if the controller's list has changed since. The other
                // card actions do the same.
                connect(upload, &QToolButton::clicked, c, [c, candidate] { c->uploadMatched(candidate); });
                actions->addWidget(upload);
                QToolButton *confirm = action(QStringLiteral("smart-import-confirm"),
                    inlineText(a, "التحقق من مستند سبق رفعه", "Confirm an already uploaded case document"),
                    QStringLiteral("✓"), !s.busy, card);
                connect(confirm, &QToolButton::clicked, c, [c, candidate] { c->confirmExisting(candidate); });
                actions->addWidget(confirm);
            }
            // Discarded and imported are final and leave the card without buttons. An assigned
            // candidate passes both tests and gets four, so it can still be moved to another case
            // or dropped; a status not named here gets these two.
            if (status != QStringLiteral("DISCARDED") && status != QStringLiteral("IMPORTED")) {
                QToolButton *assign = action(QStringLiteral("smart-import-assign"),
                    inlineText(a, "اختيار القضية الصحيحة", "Select correct case"), QStringLiteral("⚖"),
                    !s.busy, card);
                connect(assign, &QToolButton::clicked, c, [c, candidate] { c->assign(candidate); });
                actions->addWidget(assign);
                QToolButton *discard = action(QStringLiteral("smart-import-discard"),
                    inlineText(a, "إلغاء الترشيح دون حذف الأصل", "Discard hint, preserve original"),
                    QStringLiteral("✕"), !s.busy, card);
                connect(discard, &QToolButton::clicked, c, [c, candidate] { c->discard(candidate); });
                actions->addWidget(discard);
            }
            actions->addStretch();
            cardLayout->addLayout(actions);
            add(card, "smart-import-candidate");
        }
        auto *pager = new QWidget(p);
        auto *pagerLayout = new QHBoxLayout(pager);
        // The glyphs swap in Arabic because the row is mirrored there: the previous button then
        // sits on the right and has to point right.
        auto *previous = new QPushButton(a ? QStringLiteral("›") : QStringLiteral("‹"), pager);
        previous->setObjectName(QStringLiteral("smart-import-previous"));
        previous->setEnabled(!s.busy && s.page > 1);
        connect(previous, &QPushButton::clicked, c, &SmartImportReviewController::previousPage);
        auto *pageText = new QLabel(
            QString::number(s.page) + QStringLiteral(" / ") + QString::number(c->pageCount()), pager);
        pageText->setObjectName(QStringLiteral("smart-import-page"));
        auto *next = new QPushButton(a ? QStringLiteral("‹") : QStringLiteral("›"), pager);
        next->setObjectName(QStringLiteral("smart-import-next"));
        // True while candidates remain beyond this page. With 250 in total, page 2 gives 200 < 250
        // and can go on, page 3 gives 300 and cannot; with exactly 200, page 2 is the last.
        next->setEnabled(!s.busy && s.page * SmartImportReviewController::candidatePage < s.total);
        connect(next, &QPushButton::clicked, c, &SmartImportReviewController::nextPage);
        pagerLayout->addWidget(previous);
        pagerLayout->addWidget(pageText);
        pagerLayout->addWidget(next);
        pagerLayout->addStretch();
        add(pager, "smart-import-pager");
        add(label(inlineText(a,
                      "الربط هنا خطة مراجعة فقط. لا تعتبر الملفات مضافة للقضية قبل إتمام الرفع والتحقق.",
                      "Assignment is a review plan only. Files are not yet uploaded to cases."),
                p, 12),
            "smart-import-plan-note");
    }
    // Takes up the spare height, so that a short page stays packed at the top instead of being
    // spread over the viewport.
    column_->addStretch();
}

} // namespace rarade::documents
