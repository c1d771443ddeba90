/*
 * Shows the list of Word templates and passes what the user does on to
 * ManualWordTemplatesController, which holds all the state. The constructor builds the fixed
 * widgets once, wires the controller's changed signal to refresh and then opens the controller,
 * which loads the list. refresh copies the controller's flags onto the widgets and calls rebuild
 * when the rows have been replaced since they were last drawn. Taps go back to the controller as
 * row indexes, and the page finishes with true when the controller calls the callback given to
 * open.
 */
#include "app/templates/manual_word_templates_page.h"

#include "app/templates/manual_word_templates_controller.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/tappable.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade::templates {

// Whether there is a case, and whether the user may edit, is read once here. A button that doesn't
// apply is never created and its pointer stays null for the page's life, so code that touches
// chooseExisting_ or add_ must check it first.
ManualWordTemplatesPage::ManualWordTemplatesPage(const PageContext &context, std::optional<QString> caseId,
    std::optional<QString> clientId, QWidget *parent)
    : QWidget(parent)
    , controller_(new ManualWordTemplatesController(context, std::move(caseId), std::move(clientId), this))
    , arabic_(context.isArabic())
{
    setObjectName(QStringLiteral("ManualWordTemplatesPage"));
    const ManualWordTemplatesController &state = *controller_;
    setWindowTitle(state.officeMode()
            ? inlineText(arabic_, "قوالب Word للمكتب", "Office Word templates")
            : inlineText(arabic_, "إضافة نسخة من قالب إلى القضية", "Add template copy to case"));
    const Theme &theme = context.theme();
    QVBoxLayout *column = scrollingColumn(this);
    QWidget *content = column->parentWidget();

    auto *title = plainLabel(windowTitle(), TextStyle { .size = 20, .weight = 700 }, content);
    title->setObjectName(QStringLiteral("manual-word-templates-title"));
    column->addWidget(title);
    auto *note = plainLabel(
        inlineText(arabic_,
            "ملف Word يحفظ كما أعدّه المحامي، دون تعبئة أو تحليل أو إعادة صياغة. نسخة القضية مستقلة عن "
            "القالب الأصلي.",
            "Word is preserved exactly as prepared by the lawyer, without filling, analysis or rewriting. "
            "The case copy is independent."),
        TextStyle { .size = 14, .color = theme.scheme.onSurfaceVariant }, content);
    note->setObjectName(QStringLiteral("manual-word-templates-note"));
    column->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // A page opened with a client but no case gets neither button: this one needs a case, and
    // adding templates belongs to office mode, which needs both ids absent.
    if (state.hasCase()) {
        chooseExisting_ = new QPushButton(
            inlineText(arabic_, "اختيار من القوالب السابقة", "Choose an existing template"), content);
        chooseExisting_->setObjectName(QStringLiteral("choose-existing-template"));
        setButtonVariant(chooseExisting_, "text");
        connect(chooseExisting_, &QPushButton::clicked, controller_,
            &ManualWordTemplatesController::chooseExisting);
        buttons->addWidget(chooseExisting_);
    }
    if (state.canEdit()) {
        add_ = new QPushButton(glyphIcon(roundedIcon("upload_file"), 18, theme.scheme.onPrimary),
            inlineText(arabic_, "إضافة قالب Word", "Add Word template"), content);
        add_->setObjectName(QStringLiteral("add-manual-word-template"));
        setButtonVariant(add_, "filled");
        // Called without a row, which is how upload knows a new template from a revision. The
        // lambda also drops the checked flag that clicked carries, so it can't be taken for a row
        // number.
        connect(add_, &QPushButton::clicked, controller_, [this] { controller_->upload(); });
        buttons->addWidget(add_);
    }
    buttons->addStretch();
    column->addLayout(buttons);

    busy_ = new QProgressBar(content);
    busy_->setObjectName(QStringLiteral("manual-word-templates-busy"));
    // An empty range makes the bar run as an endless indicator, since no progress figure is
    // available.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(4);
    column->addWidget(busy_);
    error_ = plainLabel(QString(), TextStyle { .size = 14, .color = theme.scheme.error }, content);
    error_->setObjectName(QStringLiteral("manual-word-templates-error"));
    column->addWidget(error_);
    retry_ = new QPushButton(context.strings()(QStringLiteral("retry")), content);
    retry_->setObjectName(QStringLiteral("manual-word-templates-retry"));
    setButtonVariant(retry_, "text");
    connect(retry_, &QPushButton::clicked, controller_, &ManualWordTemplatesController::load);
    column->addWidget(retry_, 0, Qt::AlignLeading);
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(rowsLayout_);
    hint_ = plainLabel(inlineText(arabic_, "أضف قوالب Word من لوحة القوالب أولًا.",
                           "Add Word templates from the template panel first."),
        TextStyle { .size = 15 }, content);
    hint_->setObjectName(QStringLiteral("manual-word-templates-hint"));
    column->addWidget(hint_);
    column->addStretch();

    // Every widget that refresh touches unconditionally exists by now. The signal is connected and
    // the first state drawn before open starts the load, so changes raised by the load reach a
    // complete page.
    connect(controller_, &PageController::changed, this, &ManualWordTemplatesPage::refresh);
    refresh();
    controller_->open(this, [this] { finish(Json(true)); });
}

void ManualWordTemplatesPage::refresh()
{
    const ManualWordTemplatesController &state = *controller_;
    const bool busy = state.busy();
    // A read of the list shows the bar but doesn't lock anything; only busy disables the buttons
    // and the rows below.
    busy_->setVisible(busy || state.loading());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    retry_->setVisible(state.loadFailed());
    // Until the list has answered nobody knows that there is no template.
    hint_->setVisible(state.loaded() && state.rows().rowCount() == 0);
    if (chooseExisting_) {
        chooseExisting_->setEnabled(!busy);
    }
    if (add_) {
        add_->setEnabled(!busy);
    }
    // Changes of the busy, loading or error state leave the generation alone and keep the existing
    // row widgets. builtGeneration_ starts at -1 and the controller at 0, so the first refresh
    // goes through rebuild too, with no rows to draw yet.
    if (builtGeneration_ != state.rowsGeneration()) {
        rebuild();
    }
    // Comes after the rebuild so that rows just created are locked as well when the controller is
    // busy.
    if (rows_) {
        rows_->setEnabled(!busy);
    }
}

void ManualWordTemplatesPage::rebuild()
{
    builtGeneration_ = controller_->rowsGeneration();
    if (rows_) {
        // The tap that led here may have come from one of its rows.
        retire(rows_);
        rows_ = nullptr;
    }
    // With no templates rows_ stays null, and refresh decides separately whether the hint may
    // show.
    if (controller_->rows().rowCount() == 0) {
        return;
    }
    // Rows are made through this callback, which may run after rebuild has returned, so it reads
    // the controller's current rows through this and captures no row data.
    rows_ = new PagedResultRows(
        controller_->rows().rowCount(), quintptr(builtGeneration_),
        [this](int index, QWidget *under) { return row(index, under); }, this);
    rows_->setObjectName(QStringLiteral("manual-word-templates-rows"));
    rowsLayout_->addWidget(rows_);
    // A child created once its parent is on screen stays hidden until it is shown.
    rows_->show();
}

QWidget *ManualWordTemplatesPage::row(int index, QWidget *parent)
{
    const RecordListModel &rows = controller_->rows();
    const QString templateId = rows.value(index, "template_id").toString();
    const Theme &theme = Theme::of(parent);
    // The index is captured by value and stays right because a load that replaces the rows raises
    // the generation, and rebuild then discards these widgets. Replacing rows without raising it
    // would make a tap act on another template.
    auto *body = new Tappable<QWidget>([this, index] { controller_->choose(index); }, parent);
    body->setObjectName(QStringLiteral("manual-word-template-") + templateId);
    auto *line = new QHBoxLayout(body);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        plainLabel(rows.value(index, "title").toString(), TextStyle { .size = 15, .weight = 700 }, body));
    auto *revision = plainLabel(
        inlineText(arabic_, "الإصدار", "Revision") + u' ' + rows.value(index, "revision").toString(),
        TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }, body);
    revision->setObjectName(QStringLiteral("manual-word-template-revision"));
    texts->addWidget(revision);
    // The stretch gives the texts all spare width, which pushes the button or icon to the trailing
    // edge.
    line->addLayout(texts, 1);
    if (controller_->canEdit()) {
        auto *upload = new QPushButton(inlineText(arabic_, "رفع إصدار معدّل", "Upload edited revision"), body);
        upload->setObjectName(QStringLiteral("upload-manual-word-revision-") + templateId);
        setButtonVariant(upload, "text");
        connect(upload, &QPushButton::clicked, controller_, [this, index] { controller_->upload(index); });
        line->addWidget(upload);
    } else {
        auto *icon = new GlyphIcon(roundedIcon("open_in_new"), 22, theme.scheme.onSurfaceVariant, body);
        icon->setObjectName(QStringLiteral("manual-word-template-open"));
        line->addWidget(icon);
    }
    return body;
}

} // namespace rarade::templates

#include "moc_manual_word_templates_page.cpp"
