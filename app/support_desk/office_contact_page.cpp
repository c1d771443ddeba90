/*
 * Builds the contact form and mirrors the controller in it. The controller's filled signal leads
 * to fill(), which writes the texts into the line edits, and changed leads to redraw(), which sets
 * the view, read-only state, refusal marks and error. What the user types lives in the line edits
 * alone until the save button hands all three texts to the controller. Because redraw() leaves the
 * texts alone, a refused or failed save does not lose the typing.
 */
#include "app/support_desk/office_contact_page.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {

OfficeContactPage::OfficeContactPage(const PageContext &context, bool arabic, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeContactController(context, arabic, this))
{
    setObjectName(QStringLiteral("OfficeContactPage"));
    setWindowTitle(inlineText(arabic, "بيانات التواصل مع المكتب", "Office contact details"));
    setLayoutDirection(readingDirection(arabic));
    // The form is added to this stack at the end of the constructor, after the loading view;
    // redraw() picks between them by index.
    stack_ = loadingStack(this, { .name = "contactLoading" });

    auto *formPage = new QWidget(stack_);
    QVBoxLayout *scrolled = scrollingColumn(formPage);
    auto *form = new QWidget(formPage);
    form->setObjectName(QStringLiteral("contactForm"));
    form->setMaximumWidth(600);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(tintedLabel(inlineText(arabic, "تُحفظ بيانات التواصل لجميع أجهزة المكتب.",
                                      "Contact details are shared across office devices."),
        Tint::muted, form, { .name = "contactShared" }));
    // labels, names, the controller's limits and its texts share one index, so all of them must
    // keep the order of the Field enum.
    const std::array<QString, OfficeContactController::fieldCount> labels {
        inlineText(arabic, "رقم هاتف المكتب", "Office phone"),
        inlineText(arabic, "البريد الإلكتروني للمكتب", "Office email"),
        inlineText(arabic, "رقم واتساب المكتب", "Office WhatsApp number"),
    };
    const std::array<const char *, OfficeContactController::fieldCount> names { "phone", "email",
        "whatsapp" };
    for (size_t i = 0; i < fields_.size(); ++i) {
        QLabel *label = plainLabel(labels[i], form);
        column->addWidget(label);
        auto *edit = new QLineEdit(form);
        edit->setObjectName(QLatin1String(names[i]));
        // The limit cuts text set by the program as well as typed text: a stored phone of 40
        // characters would show its first 32.
        edit->setMaxLength(OfficeContactController::limits[i]);
        // Numbers and addresses read left to right in both faces.
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setBuddy(edit);
        column->addWidget(edit);
        fields_[i] = edit;
        // The wording is set once here; redraw() merely shows or hides the line, according to the
        // controller's mark for the same index.
        refusals_[i] = errorLine(form, { .name = "refused" });
        refusals_[i]->setText(inlineText(arabic, "تحقق من القيمة المدخلة", "Check the entered value"));
        column->addWidget(refusals_[i]);
    }
    column->addWidget(
        tintedLabel(inlineText(arabic, "حفظ رقم واتساب لا يربط خدمة الإرسال أو يرسل رسائل تلقائيًا.",
                        "Saving a WhatsApp number does not connect a provider or send messages."),
            Tint::muted, form, { .name = "whatsappNote" }));
    error_ = errorLine(form, { .name = "contactError" });
    column->addWidget(error_);
    // Decided once, when the page is built. Others get no button at all, which is why redraw()
    // tests save_ before using it.
    if (controller_->owner()) {
        save_ = new QPushButton(Strings::forLanguage(arabic)(QStringLiteral("save")), form);
        save_->setObjectName(QStringLiteral("save"));
        // Reads the fields at the moment of the click. The texts go over untrimmed, since save()
        // trims and checks them itself.
        connect(save_, &QPushButton::clicked, this, [this] {
            OfficeContactController::Texts typed;
            for (size_t i = 0; i < fields_.size(); ++i) {
                typed[i] = fields_[i]->text();
            }
            controller_->save(std::move(typed));
        });
        column->addWidget(save_, 0, Qt::AlignLeading);
    }
    // As wide as the page allows up to 600, in the middle.
    auto *across = new QHBoxLayout;
    // The shares 1, 10 and 1 give the form about ten twelfths of the width: some 500 pixels out of
    // 600. Out of 1200 its share would be 1000, so its maximum width holds it at 600 and the two
    // stretches take the rest.
    across->addStretch(1);
    across->addWidget(form, 10);
    across->addStretch(1);
    scrolled->addLayout(across);
    scrolled->addStretch();
    stack_->addWidget(formPage);

    // Connected once the widgets exist, since both handlers write to them.
    connect(controller_, &OfficeContactController::filled, this, [this] { fill(); });
    connect(controller_, &PageController::changed, this, [this] { redraw(); });
    // An in-process office (the demo) may have answered while the controller was made.
    fill();
    redraw();
}

// Replaces whatever the fields hold. During a load it runs after each text that is read, but the
// loading view still covers the form then, so no typing is lost.
void OfficeContactPage::fill()
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->setText(controller_->texts()[i]);
    }
}

// Can run at any time and in any number, since it takes the whole state from the controller and
// keeps none of its own.
void OfficeContactPage::redraw()
{
    stack_->setCurrentIndex(controller_->loading() ? 0 : 1);
    const bool editable = controller_->editable();
    for (size_t i = 0; i < fields_.size(); ++i) {
        // Read-only rather than disabled, so people other than the owner can still select and copy
        // the details. The owner's fields are locked while a save runs.
        fields_[i]->setReadOnly(!editable);
        refusals_[i]->setVisible(controller_->refused()[i]);
    }
    // Without an error the line is emptied as well as hidden, so an old message cannot linger
    // after the next save starts.
    error_->setText(controller_->error().value_or(QString()));
    error_->setVisible(controller_->error().has_value());
    if (save_) {
        save_->setEnabled(!controller_->saving());
    }
}

} // namespace rarade

#include "moc_office_contact_page.cpp"
