/*
 * Lays out a template's card from a ready view value and opens its preview dialog on demand. The
 * constructor builds all widgets once and wires the buttons to the two given callbacks or to
 * showPreview(). The view is kept as a member because the preview reads its name and sample long
 * after construction. Nothing here updates a card in place, so changed template data needs a new
 * card.
 */
#include "app/whatsapp/whatsapp_template_card.h"

#include "app/ui/kit/wrapping_row.h"
#include "app/whatsapp/whatsapp_card.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Changes one role in a copy of the widget's own palette and sets it back, so the other roles keep
// their colours.
void tint(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

// An empty edit or approve function leaves its button out. The view is moved into view_, so the
// body must read view_ and not the parameter.
WhatsAppTemplateCard::WhatsAppTemplateCard(assistant::TemplateCardView view, std::function<void()> edit,
    std::function<void()> approve, QWidget *parent)
    : QWidget(parent)
    , view_(std::move(view))
{
    setObjectName(QStringLiteral("wa-template-card"));
    // The office's templates are Arabic: the card reads right to left on either face.
    setLayoutDirection(Qt::RightToLeft);
    const WhatsAppAssistantColours c = assistant::colours(parent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);

    const QString &status = view_.status;
    // Only the exact status "approved" gives the approved tag; any other value, an empty one
    // included, is shown as manual use.
    const bool approved = status == u"approved";
    auto *head = new QHBoxLayout();
    head->addWidget(new GlyphIcon(outlinedIcon("chat_bubble_outline"), 20, c.accent, frame));
    auto *name = assistant::label({}, frame, 18, true);
    name->setObjectName(QStringLiteral("wa-template-name-label"));
    name->setText(view_.name);
    head->addWidget(name, 1);
    head->addWidget(
        assistant::tag(approved ? u"معتمد من Meta"_qs : u"يدوي • الآلي يحتاج اعتماداً"_qs, approved, frame));
    column->addLayout(head);

    auto *revision = assistant::label(u"العربية · الإصدار "_qs + QString::number(view_.revision), frame, 12);
    revision->setObjectName(QStringLiteral("wa-template-revision"));
    tint(revision, QPalette::WindowText, c.muted);
    column->addWidget(revision);

    auto *body = assistant::label(view_.readable, frame, 13);
    body->setObjectName(QStringLiteral("wa-template-readable"));
    body->setLayoutDirection(Qt::RightToLeft);
    // A label does not paint its Window colour by itself; without this the tint below would not
    // show.
    body->setAutoFillBackground(true);
    body->setContentsMargins(12, 10, 12, 10);
    tint(body, QPalette::Window, c.bodyGround);
    column->addWidget(body);

    auto *chips = new QHBoxLayout();
    // One chip per entry in the view's order, and the stretch after them keeps them together at
    // the reading start. With no variables only the stretch remains.
    for (const QString &variable : view_.variables) {
        auto *chip = assistant::tag(variable, true, frame);
        chip->setObjectName(QStringLiteral("wa-template-chip"));
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    // The three buttons wrap on a narrow card.
    auto *buttons = new WrappingRow(8, frame);
    auto *preview = assistant::button(u"معاينة الرسالة"_qs, outlinedIcon("visibility"), false, frame);
    preview->setObjectName(QStringLiteral("wa-template-preview-button"));
    connect(preview, &QPushButton::clicked, this, &WhatsAppTemplateCard::showPreview);
    buttons->add(preview);
    // Tested before the button is made, since calling an empty std::function throws. The lambda
    // keeps its own copy, as the parameter is gone by the time of a click.
    if (edit) {
        auto *editButton = assistant::button(u"تحرير القالب"_qs, outlinedIcon("edit"), false, frame);
        editButton->setObjectName(QStringLiteral("wa-template-edit"));
        connect(editButton, &QPushButton::clicked, this, [edit] { edit(); });
        buttons->add(editButton);
    }
    if (approve) {
        // A "draft" asks for approval; every other status, "approved" among them, gets the wording
        // for refreshing it. Both run the same callback.
        const QString label = status == u"draft" ? u"طلب اعتماد Meta"_qs : u"تحديث الاعتماد"_qs;
        auto *approval = assistant::button(label, outlinedIcon("verified"), false, frame);
        approval->setObjectName(QStringLiteral("wa-template-approve"));
        connect(approval, &QPushButton::clicked, this, [approve] { approve(); });
        buttons->add(approval);
    }
    column->addWidget(buttons);
}

// Each call makes a new dialog. open() returns at once, so the dialog lives on the heap and
// deletes itself on closing; if the card goes first, it takes the dialog along as its child.
void WhatsAppTemplateCard::showPreview()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("wa-template-preview-dialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setWindowTitle(view_.name);
    auto *column = new QVBoxLayout(dialog);
    auto *sample = assistant::label({}, dialog, 14);
    sample->setObjectName(QStringLiteral("wa-template-sample"));
    sample->setText(view_.sample);
    sample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sample->setLayoutDirection(Qt::RightToLeft);
    column->addWidget(sample);
    auto *note = assistant::label(u"بيانات توضيحية للمعاينة فقط؛ لم تُرسل أي رسالة."_qs, dialog, 12);
    note->setObjectName(QStringLiteral("wa-template-sample-note"));
    column->addWidget(note);
    auto *close = new QPushButton(u"إغلاق"_qs, dialog);
    close->setObjectName(QStringLiteral("wa-template-preview-close"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignLeading);
    // The width is fixed and the height comes from the layout's hint, so this must follow the last
    // added widget.
    dialog->resize(480, dialog->sizeHint().height());
    dialog->open();
}

} // namespace rarade

#include "moc_whatsapp_template_card.cpp"
