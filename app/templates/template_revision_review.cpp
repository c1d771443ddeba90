/*
 * Builds the page for one revision and keeps its widgets in step with the controller, which holds
 * all the state. Clicks and the checkbox go to the controller; its changed signal brings control
 * back to refresh(), which copies busy, reviewed and message onto the widgets. Which widgets exist
 * is settled once in the constructor, from canManage() and approved(). A successful approval
 * finishes the page with true as its result.
 */
#include "app/templates/template_revision_review.h"

#include "app/templates/template_revision_review_controller.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/page_context.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade::templates {

namespace {

// A button sized to its text, at the reading start.
void addButton(QVBoxLayout *column, QPushButton *button)
{
    // The stretch takes the rest of the row; added straight to the column, the button would be
    // laid out in the full width.
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch();
    column->addLayout(row);
}

} // namespace

TemplateRevisionReview::TemplateRevisionReview(const PageContext &context, Json revision, bool canManage,
    std::function<void()> editAction, QWidget *parent)
    : QWidget(parent)
    , controller_(new TemplateRevisionReviewController(context, std::move(revision), canManage, this))
    , editAction_(std::move(editAction))
{
    const bool arabic = context.isArabic();
    // Read back from the controller because the revision parameter has been moved into it and no
    // longer holds the record.
    const Json &record = controller_->revision();
    setObjectName(QStringLiteral("TemplateRevisionReview"));
    setWindowTitle(shownValue(record, "title") + QStringLiteral(" · ") + shownValue(record, "revision"));

    QVBoxLayout *column = scrollingColumn(this);
    // The layout's parent is the widget it is installed on, and the labels and buttons are created
    // as children of that widget rather than of the page.
    QWidget *content = column->parentWidget();

    const Theme &theme = context.theme();
    int index = 0;
    for (const QString &point : controller_->uncertainties()) {
        auto *line = plainLabel(
            point, TextStyle { .size = 14, .weight = 600, .color = theme.actions.ignoredMark }, content);
        // Names count from 0 in list order, so the first point is template-uncertainty-0.
        line->setObjectName(QStringLiteral("template-uncertainty-") + QString::number(index++));
        column->addWidget(line);
    }
    word_
        = new QPushButton(inlineText(arabic, "فتح نسخة القالب في Word", "Open template Word copy"), content);
    word_->setObjectName(QStringLiteral("open-template-word"));
    addButton(column, word_);

    auto *body = plainLabel(shownValue(record, "body"), TextStyle { .size = 18, .height = 1.8 }, content);
    body->setObjectName(QStringLiteral("template-body"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(body);

    preview_ = new QPushButton(
        inlineText(arabic, "فتح معاينة في نافذة مستقلة", "Open independent preview"), content);
    preview_->setObjectName(QStringLiteral("open-template-preview"));
    addButton(column, preview_);

    // Without canManage, edit_, reviewed_ and approve_ all stay null. On an approved revision a
    // manager gets edit_ and the note, while the other two stay null; refresh() therefore tests
    // each pointer.
    if (controller_->canManage()) {
        edit_ = new QPushButton(inlineText(arabic, "تحرير كإصدار جديد", "Edit as new revision"), content);
        edit_->setObjectName(QStringLiteral("edit-template-revision"));
        addButton(column, edit_);
        // editAction must hold a callable whenever canManage is true, because it is invoked here
        // without a test.
        connect(edit_, &QPushButton::clicked, this, [this] { editAction_(); });
        if (controller_->approved()) {
            auto *note = plainLabel(inlineText(arabic, "هذا الإصدار معتمد؛ التحرير يُنشئ مسودة جديدة.",
                                        "Approved. Editing creates a new draft."),
                TextStyle { .size = 14, .color = theme.scheme.secondary }, content);
            note->setObjectName(QStringLiteral("template-approved-note"));
            column->addWidget(note);
        } else {
            reviewed_ = new QCheckBox(
                inlineText(arabic, "راجعت الصياغة والحقول وأوافق على إتاحة هذا الإصدار للقضايا",
                    "I reviewed the wording/fields and approve this revision for case use"),
                content);
            reviewed_->setObjectName(QStringLiteral("template-reviewed"));
            column->addWidget(reviewed_);
            approve_ = new QPushButton(inlineText(arabic, "اعتماد القالب", "Approve template"), content);
            approve_->setObjectName(QStringLiteral("approve-template"));
            addButton(column, approve_);
            // The checkbox does not enable the approve button itself: setReviewed stores the tick
            // and emits changed, and refresh() then asks canApprove().
            connect(
                reviewed_, &QCheckBox::toggled, controller_, &TemplateRevisionReviewController::setReviewed);
            // The inner callback runs only after the server accepted the approval, so a failed
            // request leaves the page open with its message.
            connect(approve_, &QPushButton::clicked, controller_,
                [this] { controller_->approve([this] { finish(Json(true)); }); });
        }
    }
    message_ = plainLabel(QString(), TextStyle { .size = 14, .color = theme.scheme.error }, content);
    message_->setObjectName(QStringLiteral("template-review-message"));
    column->addWidget(message_);
    column->addStretch();

    connect(word_, &QPushButton::clicked, controller_, &TemplateRevisionReviewController::openWord);
    connect(preview_, &QPushButton::clicked, controller_, &TemplateRevisionReviewController::openPreview);
    // Connected after every widget has been created, since refresh() uses word_, preview_ and
    // message_ without a null test.
    connect(controller_, &PageController::changed, this, &TemplateRevisionReview::refresh);
    // No changed signal has been emitted to this page yet, so this call sets the starting state:
    // approval disabled until the tick, and the message line hidden.
    refresh();
}

void TemplateRevisionReview::refresh()
{
    const TemplateRevisionReviewController &state = *controller_;
    word_->setEnabled(!state.busy());
    preview_->setEnabled(!state.busy());
    if (edit_) {
        edit_->setEnabled(!state.busy());
    }
    if (reviewed_) {
        // setChecked would otherwise emit toggled and send the controller's own value back to
        // setReviewed.
        const QSignalBlocker quiet(reviewed_);
        reviewed_->setChecked(state.reviewed());
        reviewed_->setEnabled(!state.busy());
    }
    if (approve_) {
        approve_->setEnabled(state.canApprove());
    }
    message_->setText(state.message().value_or(QString()));
    // Hidden rather than left blank, so an absent message takes no space in the column.
    message_->setVisible(state.message().has_value());
}

} // namespace rarade::templates

#include "moc_template_revision_review.cpp"
