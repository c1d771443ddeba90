/*
 * Shows the packet as a scrolling form and passes clicks on to the controller, which holds the
 * packet itself. The constructor builds the fixed widgets once; after that the controller's
 * changed() signal leads to refresh(), which writes the whole state into them and builds the entry
 * cards anew. Two dialogs, one for case attachments and one for colour pages, are coroutines that
 * wait for the dialog to close and give an optional answer. The page awaits them through the
 * controller and hands a given answer back to it, which brings the next refresh.
 */
#include "app/documents/packet/case_print_packet_page.h"

#include "app/documents/view/pdf_preview.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/row_button.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade::documents {

namespace {

// Whatever is neither "memorandum" nor "other" is labelled as an appeal, so a kind added to
// print_packet::kinds needs its own branch here.
QString kindLabel(bool a, const char *kind)
{
    const QLatin1String k(kind);
    if (k == QLatin1String("memorandum")) {
        return inlineText(a, "مذكرة", "Memorandum");
    }
    if (k == QLatin1String("other")) {
        return inlineText(a, "مستند آخر", "Other document");
    }
    return inlineText(a, "استئناف", "Appeal");
}

// The button shows only an icon, so the tip is the only place its meaning stands in words.
QToolButton *entryButton(QWidget *parent, const char *name, const char *glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(glyphIcon(filledIcon(glyph), 20, Theme::of(parent).scheme.primary));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// A scrolling column of check boxes.
QVBoxLayout *checkColumn(QDialog *dialog, QVBoxLayout *outer)
{
    const auto [scroll, list, column]
        = scrollingPart(dialog, { .margins = std::nullopt, .spacing = std::nullopt });
    // The stretch gives the list the spare height, while the title and the buttons keep their own.
    outer->addWidget(scroll, 1);
    return column;
}

} // namespace

// Gives the ticked positions in names, counted from 0. Null means that nothing is to be added,
// whether the sheet was dismissed or Add was pressed with no box ticked.
Task<std::optional<std::vector<int>>> pickCaseAttachments(
    QWidget *parent, PageContext context, std::vector<QString> names)
{
    const bool a = context.isArabic();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("packet-case-sheet"));
    // The dialog deletes itself once closed, and the boxes go with it. The answer is therefore
    // kept in a shared vector outside the dialog instead of being read from the boxes after the
    // wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(inlineText(a, "اختر مرفقات القضية", "Select case attachments"));
    setWindowDirection(dialog, context);
    auto *outer = new QVBoxLayout(dialog);
    auto *title
        = plainLabel(QString(), dialog, { .name = "packet-case-title", .role = TextRole::titleMedium });
    title->setText(dialog->windowTitle());
    outer->addWidget(title);
    QVBoxLayout *column = checkColumn(dialog, outer);
    if (names.empty()) {
        // The packet takes PDFs and pictures only: say so rather than show an empty sheet.
        auto *none
            = plainLabel(QString(), dialog, { .name = "packet-case-none", .role = TextRole::bodyMedium });
        none->setWordWrap(true);
        none->setText(inlineText(a,
            "لا توجد مرفقات أخرى في هذه القضية يمكن طباعتها: تقبل الحقيبة ملفات PDF والصور فقط. أضف ملفًا من "
            "الكمبيوتر.",
            "This case has no other attachments to print: a packet takes PDF files and pictures only. Add a "
            "file from the computer."));
        column->addWidget(none);
    }
    std::vector<QCheckBox *> boxes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto *box = new QCheckBox(text_cut::shown(names[i]));
        text_cut::keepFull(box, names[i]);
        box->setObjectName(QStringLiteral("packet-case-") + QString::number(i));
        column->addWidget(box);
        // One box for each name, in the same order, so the index of a box is the position to
        // return. Two attachments with the same name stay apart this way.
        boxes.push_back(box);
    }
    column->addStretch();
    auto *add = new QPushButton(inlineText(a, "إضافة", "Add"), dialog);
    add->setObjectName(QStringLiteral("packet-case-add"));
    setButtonVariant(add, "filled");
    add->setEnabled(!names.empty());
    QObject::connect(add, &QPushButton::clicked, dialog, &QDialog::accept);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(add);
    outer->addLayout(row);
    // A sheet over the lower part of the window: its whole width, 65 % of its height.
    const QWidget *window = parent ? parent->window() : nullptr;
    if (window) {
        const QRect frame = window->geometry();
        // The height is cut to a whole number: a window 801 high gives 520. Without a parent
        // window the dialog keeps the size of its layout.
        const int height = int(frame.height() * 0.65);
        dialog->setFixedSize(frame.width(), height);
        dialog->move(frame.left(), frame.bottom() - height);
    }
    auto ticked = std::make_shared<std::vector<int>>();
    // Runs on Add alone, so a dismissed sheet leaves the vector empty. The dialog is the context
    // of the connection, which ends with it and with the boxes the lambda points to.
    QObject::connect(dialog, &QDialog::accepted, dialog, [boxes, ticked] {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->isChecked()) {
                ticked->push_back(int(i));
            }
        }
    });
    // open() returns at once; the coroutine then waits on the next line while the event loop keeps
    // running.
    dialog->open();
    co_await awaitDialog(dialog);
    if (ticked->empty()) {
        co_return std::nullopt;
    }
    co_return std::optional<std::vector<int>>(*ticked);
}

// Works on its own copy of the ticked pages and gives it back only on Apply. An empty set is a
// real answer here, no colour at all, while null means that the dialog was left without applying.
Task<std::optional<std::set<int>>> pickColourPages(
    QWidget *parent, PageContext context, qint64 pagesPerCopy, std::set<int> ticked)
{
    const bool a = context.isArabic();
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("packet-color-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(inlineText(a, "تخصيص الملون", "Select colored pages"));
    setWindowDirection(dialog, context);
    dialog->setFixedSize(340, 380);
    auto *outer = new QVBoxLayout(dialog);
    auto *title
        = plainLabel(QString(), dialog, { .name = "packet-color-title", .role = TextRole::titleMedium });
    title->setText(dialog->windowTitle());
    outer->addWidget(title);
    QVBoxLayout *column = checkColumn(dialog, outer);
    // Shared between the coroutine and the handlers of the boxes, so it can still be read after
    // the dialog has gone. A set keeps the pages ascending whatever the order of the clicks:
    // ticking 5 and then 2 gives 2, 5.
    auto working = std::make_shared<std::set<int>>(std::move(ticked));
    // One box for each page of a single copy, not of the whole PDF: 3 copies of 4 pages show 4
    // boxes.
    for (int page = 1; page <= pagesPerCopy; ++page) {
        auto *box = new QCheckBox(inlineText(a, "صفحة ", "Page ") + QString::number(page));
        box->setObjectName(QStringLiteral("packet-color-page-") + QString::number(page));
        // Ticked before the signal is connected, so the starting state does not run the handler.
        box->setChecked(working->count(page) > 0);
        QObject::connect(box, &QCheckBox::toggled, dialog, [working, page](bool on) {
            if (on) {
                working->insert(page);
            } else {
                working->erase(page);
            }
        });
        column->addWidget(box);
    }
    column->addStretch();
    auto *buttons = new QDialogButtonBox(dialog);
    auto *cancel
        = buttons->addButton(context.strings()(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("packet-color-cancel"));
    auto *apply = buttons->addButton(inlineText(a, "تطبيق", "Apply"), QDialogButtonBox::AcceptRole);
    apply->setObjectName(QStringLiteral("packet-color-apply"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    outer->addWidget(buttons);
    // Needed besides the set, which cannot tell Apply with nothing ticked from Cancel.
    auto accepted = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::accepted, dialog, [accepted] { *accepted = true; });
    dialog->open();
    co_await awaitDialog(dialog);
    if (!*accepted) {
        co_return std::nullopt;
    }
    co_return std::optional<std::set<int>>(*working);
}

// The controller is a child of the page and is deleted with it. The context is copied twice, once
// for the page's texts and once for the controller.
CasePrintPacketPage::CasePrintPacketPage(const PageContext &context, QString caseId,
    std::optional<Json> document, CasePrintPacketOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new CasePrintPacketController(
          context, std::move(caseId), std::move(document), std::move(options), this))
{
    const bool a = context.isArabic();
    const Theme &theme = Theme::of(this);
    setObjectName(QStringLiteral("CasePrintPacketPage"));
    setLayoutDirection(context.direction());
    setWindowTitle(inlineText(a, "حزمة الطباعة الذكية", "Smart print packet"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    spinner_ = new QProgressBar(this);
    spinner_->setObjectName(QStringLiteral("packet-loading"));
    // An equal minimum and maximum make the bar show activity without a percentage.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedWidth(160);
    outer->addWidget(spinner_, 1, Qt::AlignCenter);

    const auto [scroll, content, column] = scrollingPart(this,
        { .name = "packet-scroll", .sideways = false, .margins = QMargins(16, 16, 16, 16), .spacing = 10 });
    // The whole scrolling part is kept as one widget, so that refresh() can show either it or the
    // spinner.
    body_ = scroll;
    outer->addWidget(scroll, 1);

    auto *hint = plainLabel(QString(), content, { .name = "packet-hint", .role = TextRole::bodyMedium });
    hint->setText(inlineText(a, "المرفقات المقترحة اختيارية؛ راجع ترتيب المستندات.",
        "Suggestions are optional; verify attachments and order."));
    column->addWidget(hint);
    kind_ = new QComboBox(content);
    kind_->setObjectName(QStringLiteral("packet-kind"));
    for (const char *kind : print_packet::kinds) {
        // The visible text follows the language; the item data holds the kind itself, which is
        // what the controller compares and sends.
        kind_->addItem(kindLabel(a, kind), QLatin1String(kind));
    }
    // activated comes only from a choice by the user. refresh() sets the index from code, and with
    // currentIndexChanged that would call back into the controller.
    connect(kind_, &QComboBox::activated, controller_,
        [this](int index) { controller_->chooseKind(kind_->itemData(index).toString()); });
    auto *kindRow = new QHBoxLayout;
    kindRow->addWidget(kind_);
    kindRow->addStretch();
    column->addLayout(kindRow);

    fromCase_ = new QPushButton(inlineText(a, "من القضية +", "From case +"), content);
    fromCase_->setObjectName(QStringLiteral("packet-from-case"));
    setButtonVariant(fromCase_, "outlined");
    // Started through the controller's run(), like the controller's own tasks, because the dialog
    // has to be awaited.
    connect(fromCase_, &QPushButton::clicked, controller_, [this] { controller_->run(addFromCase()); });
    fromComputer_ = new QPushButton(inlineText(a, "من الكمبيوتر +", "From computer +"), content);
    fromComputer_->setObjectName(QStringLiteral("packet-from-computer"));
    setButtonVariant(fromComputer_, "outlined");
    connect(fromComputer_, &QPushButton::clicked, controller_, [this] { controller_->addLocal(this); });
    auto *adds = new QHBoxLayout;
    adds->addWidget(fromCase_);
    adds->addWidget(fromComputer_);
    adds->addStretch();
    column->addLayout(adds);
    auto *note = plainLabel(QString(), content, { .name = "packet-note", .role = TextRole::bodySmall });
    note->setText(inlineText(a, "ملفات الكمبيوتر للطباعة فقط ولا تحفظ في القضية؛ PDF والصور مدعومة.",
        "Computer files are temporary; PDF/images supported."));
    column->addWidget(note);

    // Only the layout is made here; rebuildEntries() fills it, and its place between the note and
    // the copies row stays fixed.
    entries_ = new QVBoxLayout;
    entries_->setSpacing(6);
    column->addLayout(entries_);

    auto *copiesRow = new QHBoxLayout;
    auto *copiesLabel
        = plainLabel(QString(), content, { .name = "packet-copies-label", .role = TextRole::bodyMedium });
    copiesLabel->setWordWrap(false);
    copiesLabel->setText(inlineText(a, "عدد النسخ", "Copies"));
    copies_ = new QComboBox(content);
    copies_->setObjectName(QStringLiteral("packet-copies"));
    for (int n = 1; n <= print_packet::maxCopies; ++n) {
        // The number is stored as item data too, so refresh() can find the row by the controller's
        // value. setCopies() keeps that value between 1 and maxCopies, so there is a row for it.
        copies_->addItem(QString::number(n), n);
    }
    connect(copies_, &QComboBox::activated, controller_,
        [this](int index) { controller_->setCopies(copies_->itemData(index).toInt()); });
    colour_ = new QPushButton(glyphIcon(outlinedIcon("palette"), 18, theme.scheme.primary),
        inlineText(a, "تخصيص الملون", "Color pages"), content);
    colour_->setObjectName(QStringLiteral("packet-color"));
    setButtonVariant(colour_, "text");
    connect(colour_, &QPushButton::clicked, controller_, [this] {
        // The controller decides first: without a page count from a preview it sets the error and
        // no dialog opens.
        if (controller_->chooseColor()) {
            controller_->run(chooseColourPages());
        }
    });
    copiesRow->addWidget(copiesLabel);
    copiesRow->addWidget(copies_);
    copiesRow->addWidget(colour_);
    copiesRow->addStretch();
    column->addLayout(copiesRow);
    colourLine_
        = plainLabel(QString(), content, { .name = "packet-color-line", .role = TextRole::bodyMedium });
    column->addWidget(colourLine_);

    prepare_ = rowButton(content, column, QStringLiteral("packet-prepare"),
        glyphIcon(filledIcon("visibility"), 18, theme.scheme.onPrimary),
        inlineText(a, "تجهيز ومعاينة", "Prepare preview"), "filled");
    connect(prepare_, &QPushButton::clicked, controller_, &CasePrintPacketController::assemble);
    progress_ = new QProgressBar(content);
    progress_->setObjectName(QStringLiteral("packet-progress"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(4);
    column->addWidget(progress_);
    error_ = plainLabel(QString(), content, { .name = "packet-error", .role = TextRole::bodyMedium });
    tint(error_, theme.scheme.error);
    column->addWidget(error_);

    // Holds the answer, the print hint, the preview and the print button, so that they appear and
    // disappear together.
    result_ = new QWidget(content);
    result_->setObjectName(QStringLiteral("packet-result"));
    auto *resultColumn = new QVBoxLayout(result_);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    answer_ = plainLabel(QString(), result_, { .name = "packet-answer", .role = TextRole::titleSmall });
    resultColumn->addWidget(answer_);
    auto *printHint
        = plainLabel(QString(), result_, { .name = "packet-print-hint", .role = TextRole::bodySmall });
    printHint->setText(
        inlineText(a, "اضبط عدد نسخ الطابعة على 1؛ الحزمة تحتوي على كل النسخ. فعّل خيار الألوان بالطابعة.",
            "Set printer copies to 1; all copies are already collated in this PDF."));
    resultColumn->addWidget(printHint);
    // A layout of its own keeps the preview's place between the hint and the print button each
    // time the preview is replaced.
    previewHolder_ = new QVBoxLayout;
    resultColumn->addLayout(previewHolder_);
    print_ = rowButton(result_, resultColumn, QStringLiteral("packet-print"),
        glyphIcon(filledIcon("print"), 18, theme.scheme.onPrimary),
        inlineText(a, "طباعة النسخ المرتبة", "Print collated copies"), "filled");
    connect(print_, &QPushButton::clicked, controller_, [this] { controller_->printNow(this); });
    column->addWidget(result_);
    column->addStretch();

    // Connected before start(), whose read signals changed() when it begins and when it ends. The
    // refresh() in between gives the widgets their first state without waiting for a signal.
    connect(controller_, &PageController::changed, this, &CasePrintPacketPage::refresh);
    refresh();
    controller_->start();
}

// Writes each widget from the controller's state and relies on nothing from the previous call
// except shownPages_ and preview_, so it can run after any change, however small.
void CasePrintPacketPage::refresh()
{
    const bool a = context_.isArabic();
    const CasePrintPacketController &c = *controller_;
    const bool busy = c.busy();
    spinner_->setVisible(c.loading());
    body_->setVisible(!c.loading());
    // kindOf() and chooseKind() give only kinds from print_packet::kinds, so the row is found.
    kind_->setCurrentIndex(kind_->findData(c.kind()));
    // The controller ignores a choice while busy. An enabled box would then show a kind that the
    // controller does not hold; the same goes for the copies box below.
    kind_->setEnabled(!busy);
    fromCase_->setEnabled(!busy);
    fromComputer_->setEnabled(!busy);
    rebuildEntries();
    copies_->setCurrentIndex(copies_->findData(c.copies()));
    copies_->setEnabled(!busy);
    colour_->setEnabled(!busy);
    // The set is ascending, so pages 2 and 5 read "Color pages in each copy: 2, 5".
    QStringList pages;
    for (int page : c.colourPages()) {
        pages.append(QString::number(page));
    }
    colourLine_->setText(a ? QStringLiteral("الصفحات الملونة في كل نسخة: ")
                + (pages.isEmpty() ? QStringLiteral("لا توجد") : pages.join(QStringLiteral("، ")))
                           : QStringLiteral("Color pages in each copy: ")
                + (pages.isEmpty() ? QStringLiteral("None") : pages.join(QStringLiteral(", "))));
    // The same two conditions as in assemble(), so an enabled button is one that does something.
    prepare_->setEnabled(!busy && !c.packet().empty());
    progress_->setVisible(busy);
    error_->setVisible(c.error().has_value());
    error_->setText(c.error().value_or(QString()));

    const bool assembled = c.assembled().has_value() && c.pages();
    result_->setVisible(assembled);
    // Compared by pointer: a change that leaves the PDF alone, such as the start of printing,
    // keeps the open preview and where the reader is in it. A new assembly brings another pointer,
    // and a reset brings null, which only removes the old preview.
    if (c.pages() != shownPages_) {
        shownPages_ = c.pages();
        if (preview_) {
            // Hidden at once because deleteLater() acts only when control is back in the event
            // loop; until then the old preview would still take up room beside the new one.
            preview_->hide();
            preview_->deleteLater();
            preview_ = nullptr;
        }
        if (shownPages_) {
            // The page prints through its own button: the preview offers no print action.
            auto *preview = new PdfPreview(shownPages_, context_, {}, result_);
            preview->setObjectName(QStringLiteral("packet-preview"));
            preview->setFixedHeight(380);
            previewHolder_->addWidget(preview);
            preview_ = preview;
        }
    }
    // All three numbers are shown as the controller holds them, the total being the server's and
    // not a product made here: 3 copies of 4 pages read "3 copies, 4 pages each, 12 total".
    if (assembled) {
        const QString copies = QString::number(c.copies());
        const QString each = QString::number(c.pagesPerCopy());
        const QString total = QString::number(c.totalPages());
        answer_->setText(a
                ? copies + QStringLiteral(" نسخة، ") + each + QStringLiteral(" صفحة للنسخة، المجموع ") + total
                : copies + QStringLiteral(" copies, ") + each + QStringLiteral(" pages each, ") + total
                    + QStringLiteral(" total"));
    }
    print_->setEnabled(!busy && !c.printing());
}

// Builds all cards anew instead of moving them, because the buttons and the position number of a
// card depend on its index. After a move or a removal the old indexes would point at other
// entries.
void CasePrintPacketPage::rebuildEntries()
{
    while (QLayoutItem *item = entries_->takeAt(0)) {
        // Out of the tree at once, deleted later: the button being clicked may be among them.
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it does not delete the widget it
        // held, which is why the widget is dealt with separately above.
        delete item;
    }
    const bool a = context_.isArabic();
    const CasePrintPacketController &c = *controller_;
    const bool busy = c.busy();
    const int count = int(c.packet().size());
    // A nested layout answers with the widget its outermost layout is set on, here the content of
    // the scrolling part.
    QWidget *parent = entries_->parentWidget();
    for (int i = 0; i < count; ++i) {
        const auto &entry = c.packet()[i];
        auto *card = new QFrame(parent);
        card->setObjectName(QStringLiteral("packet-entry-") + QString::number(i));
        card->setFrameShape(QFrame::StyledPanel);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(10, 6, 10, 6);
        // Counted from 1 for the reader, while the object name of the card counts from 0: the
        // first card is packet-entry-0 and shows 1.
        auto *position = new QLabel(QString::number(i + 1), card);
        position->setObjectName(QStringLiteral("packet-position"));
        position->setAlignment(Qt::AlignCenter);
        position->setFixedSize(26, 26);
        position->setFrameShape(QFrame::Box);
        row->addWidget(position);
        auto *name = plainLabel(QString(), card, { .name = "packet-name", .role = TextRole::bodyMedium });
        name->setText(text_cut::shown(entry.name));
        text_cut::keepFull(name, entry.name);
        row->addWidget(name, 1);
        if (entry.local) {
            auto *local = new QLabel(card);
            local->setObjectName(QStringLiteral("packet-local"));
            local->setPixmap(
                glyphIcon(outlinedIcon("upload_file"), 18, Theme::of(card).scheme.onSurfaceVariant)
                    .pixmap(18, 18));
            local->setToolTip(inlineText(a, "من الكمبيوتر", "From the computer"));
            row->addWidget(local);
        }
        auto *up = entryButton(card, "packet-up", "arrow_upward", inlineText(a, "إلى الأعلى", "Up"));
        // The first entry cannot go up nor the last one down, the same limits that move() checks.
        // With a single entry both buttons are off.
        up->setEnabled(!busy && i > 0);
        // The index is captured by value and fits the packet as drawn. The click changes the
        // packet, and the changed() signal that follows replaces this card and its index.
        connect(up, &QToolButton::clicked, controller_, [this, i] { controller_->move(i, -1); });
        auto *down = entryButton(card, "packet-down", "arrow_downward", inlineText(a, "إلى الأسفل", "Down"));
        down->setEnabled(!busy && i + 1 < count);
        connect(down, &QToolButton::clicked, controller_, [this, i] { controller_->move(i, 1); });
        auto *remove = entryButton(card, "packet-remove", "close", inlineText(a, "إزالة", "Remove"));
        remove->setEnabled(!busy);
        connect(remove, &QToolButton::clicked, controller_, [this, i] { controller_->remove(i); });
        row->addWidget(up);
        row->addWidget(down);
        row->addWidget(remove);
        entries_->addWidget(card);
    }
}

// The names are copied in the order of others(), so the positions that come back are the ones
// addCase() expects. Without an answer nothing is called, and an existing preview stays.
Task<> CasePrintPacketPage::addFromCase()
{
    std::vector<QString> names;
    for (const auto &entry : controller_->others()) {
        names.push_back(entry.name);
    }
    auto chosen = co_await controller_->untilClosed(pickCaseAttachments(this, context_, std::move(names)));
    if (chosen) {
        controller_->addCase(*chosen);
    }
}

// The dialog gets a copy of the present colour pages, so leaving it changes nothing. Applying,
// even with the same pages, drops the assembled PDF, and the preview has to be prepared again.
Task<> CasePrintPacketPage::chooseColourPages()
{
    auto chosen = co_await controller_->untilClosed(
        pickColourPages(this, context_, controller_->pagesPerCopy(), controller_->colourPages()));
    if (chosen) {
        controller_->applyColourPages(std::move(*chosen));
    }
}

} // namespace rarade::documents

#include "moc_case_print_packet_page.cpp"
