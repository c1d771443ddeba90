/*
 * Builds the dialog once from the entry's facts, then redraws only its changing parts. Header,
 * notices, citations and the set of action buttons are fixed in the constructor; progress, error,
 * text, position and button states are set in refresh. A click calls the controller, the
 * controller emits changed, and refresh reads its state anew, so the dialog keeps no copy of the
 * text's state beyond the last offset drawn. The constructor must create the widgets first, then
 * connect changed, and start the first load last.
 */
#include "app/library/collected_text_dialog.h"

#include "app/library/library_anchor.h"
#include "app/library/zeziv_jurisdiction_notice.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rarade::library {

CollectedTextDialog::CollectedTextDialog(
    const PageContext &context, Json entry, LibraryReadOptions options, QWidget *parent)
    : QDialog(parent)
    , controller_(new CollectedTextController(context, std::move(entry), std::move(options), this))
    , arabic_(context.isArabic())
{
    // The reference points into the controller, which is a child of this dialog, so it stays valid
    // throughout the constructor.
    const CollectedTextFacts &facts = controller_->facts();
    const auto t
        = [this](const char *arabic, const char *english) { return inlineText(arabic_, arabic, english); };
    setObjectName(QStringLiteral("collected-text-dialog"));
    setWindowTitle(text_cut::shown(facts.title, text_cut::lineLength));
    setWindowDirection(this, context);
    resize(1000, 600);

    auto *layout = new QVBoxLayout(this);
    auto *title = plainLabel(text_cut::shown(facts.title, text_cut::lineLength), this, "text-title");
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    title->setFont(bold);
    layout->addWidget(title);

    auto *head = new QWidget(this);
    auto *column = new QVBoxLayout(head);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLabel(facts.publisher, head, "text-publisher"));
    column->addWidget(new ZezivJurisdictionNotice(facts.notice, head));
    // Tests the kind of entry, not whether there is metadata: a book with none of the fields still
    // gets the row, only empty.
    if (facts.described) {
        auto *row = new WrappingRow(12, head);
        row->setObjectName(QStringLiteral("text-metadata"));
        for (const QString &line : facts.metadata) {
            // The line is kept beside its label so that metadataItems can return it without
            // searching the widgets.
            metadata_.append(line);
            auto *item = plainLabel(line, row);
            // Keeps an item such as "Edition: 2" on one line instead of breaking it between label
            // and value.
            item->setWordWrap(false);
            row->add(item);
        }
        column->addWidget(row);
    }
    if (facts.generatedPdf) {
        column->addWidget(plainLabel(t("ملف PDF مولّد من النص المنشور، وليس صورة الجريدة الرسمية.",
                                         "PDF generated from published text, not an official gazette scan."),
            head, "text-generated"));
    }
    if (facts.announcementOnly) {
        column->addWidget(
            plainLabel(t("إعلان صدور موثق. النص الكامل والملحقات بانتظار إتاحتها من المصدر الرسمي؛ "
                         "يمكنك فتح إعلان المصدر أدناه.",
                           "Verified issuance announcement. Complete text and annexes are pending official "
                           "availability; open the published source below."),
                head, "text-announcement"));
    }
    // Unlike the two notices above, this one depends on no flag and stands over every entry's
    // text.
    column->addWidget(
        plainLabel(t("نص مستخرج من الأصل؛ راجع PDF عند اختلاف التنسيق أو الأرقام. حالة النفاذ "
                     "والتعديلات قيد المراجعة.",
                       "Extracted text; compare PDF for formatting and numbers. Currency and amendments "
                       "require review."),
            head, "text-extracted"));
    for (const QString &line : facts.citations) {
        citations_.append(line);
        column->addWidget(plainLabel(line, head, "text-citation"));
    }
    layout->addWidget(head);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("text-progress"));
    // A range of 0 to 0 makes Qt show a moving busy bar, as the load reports no progress to
    // measure.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(6);
    layout->addWidget(progress_);
    error_ = errorLine(this, PlainLabelOptions { .name = "text-error" });
    layout->addWidget(error_);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("text-scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget below hands the label to the scroll area, which then
    // owns it.
    text_ = plainLabel(QString(), nullptr, "text-body");
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The scroll area stretches the label to its full height, so a short text needs AlignTop to
    // start at the top. AlignLeading follows the layout direction: left in English, right in
    // Arabic.
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    scroll_->setWidget(text_);
    // The only item with a stretch factor, so extra height goes to the text and not to the header
    // or the buttons.
    layout->addWidget(scroll_, 1);

    auto *pager = new QHBoxLayout;
    previous_ = new QPushButton(t("السابق", "Previous"), this);
    previous_->setObjectName(QStringLiteral("text-previous"));
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("text-position"));
    position_->setAlignment(Qt::AlignCenter);
    next_ = new QPushButton(t("التالي", "Next"), this);
    next_->setObjectName(QStringLiteral("text-next"));
    pager->addWidget(previous_);
    pager->addStretch();
    pager->addWidget(position_);
    pager->addStretch();
    pager->addWidget(next_);
    layout->addLayout(pager);
    // Connected straight to the controller, whose methods test canGoPrevious and canGoNext again
    // before they move.
    connect(previous_, &QPushButton::clicked, controller_, &CollectedTextController::previous);
    connect(next_, &QPushButton::clicked, controller_, &CollectedTextController::next);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Adds the button to the row and to actions_ together, so the order of the calls below is the
    // order actions() returns. A stored entry that is also original-only gets reference, official,
    // download, close; one that is neither gets close alone. The lambda captures locals by
    // reference and must be called only within the constructor; the slots passed to it capture
    // just this.
    const auto action = [&](const char *name, const QString &label, auto slot) {
        auto *button = new QPushButton(label, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        actions_.append(button);
        return button;
    };
    // preview_ stays null for an entry that is not stored, so refresh must test it before use.
    if (facts.stored) {
        preview_ = action("text-open-reference", t("فتح المرجع داخل التطبيق", "Open reference in app"),
            [this] { controller_->preview(); });
        preview_->setIcon(glyphIcon(filledIcon("menu_book"), 18, palette().color(QPalette::ButtonText)));
    }
    if (facts.originalOnly) {
        action("text-official", t("فتح الأصل لدى الوزارة", "Open official original"),
            [this] { controller_->openOfficial(); });
    }
    if (facts.stored) {
        action("text-download", t("تنزيل PDF", "Download PDF"), [this] { controller_->download(); });
    }
    action("text-close", context.strings()(QStringLiteral("close")), [this] { reject(); });
    layout->addLayout(buttons);

    // Connected before reload so that the changed sent at the start of the load is not missed. The
    // refresh in between draws the controller's first state, which is already busy.
    connect(controller_, &PageController::changed, this, [this] { refresh(); });
    refresh();
    controller_->reload();
}

QStringList CollectedTextDialog::citationLines() const
{
    return citations_;
}

QStringList CollectedTextDialog::metadataItems() const
{
    return metadata_;
}

QList<QPushButton *> CollectedTextDialog::actions() const
{
    return actions_;
}

void CollectedTextDialog::refresh()
{
    const bool busy = controller_->busy();
    progress_->setVisible(busy);
    error_->setText(controller_->errorText().value_or(QString()));
    error_->setVisible(controller_->errorText().has_value());
    // The sentence waits until the controller is idle; shown earlier, it would claim the text is
    // not ready while the first window is still loading. During later loads the previous window
    // stays readable.
    if (controller_->text().isEmpty() && !busy) {
        text_->setText(inlineText(arabic_, "النص المكتوب غير جاهز بعد؛ يمكنك تنزيل الأصل PDF.",
            "Written text is not ready; download the original PDF."));
    } else {
        text_->setText(controller_->text());
    }
    // shownOffset_ starts at -1, so the first call sets the scroll bar to the top. After that only
    // a moved offset does, for example 0 to 12000; a changed sent for a preview or an error at the
    // same offset keeps the reader's place.
    if (controller_->offset() != shownOffset_) {
        shownOffset_ = controller_->offset();
        scroll_->verticalScrollBar()->setValue(0);
    }
    position_->setText(controller_->position());
    previous_->setEnabled(controller_->canGoPrevious());
    next_->setEnabled(controller_->canGoNext());
    // Only the preview button follows busy; the official link, the download and close stay usable
    // during a load.
    if (preview_) {
        preview_->setEnabled(!busy);
    }
}

} // namespace rarade::library

#include "moc_collected_text_dialog.cpp"
