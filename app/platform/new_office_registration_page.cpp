/*
 * Builds the form's widgets once, in the constructor, and leaves all state to a controller it
 * owns. Edits and clicks go straight to the controller, and its changed signal brings redraw,
 * which copies errors, confirmation, message and busy state back to the labels and buttons. Typed
 * text travels one way: redraw does not write to the line edits or move the source choice. When
 * the controller reports a registered office, the page finishes with true.
 */
#include "app/platform/new_office_registration_page.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

NewOfficeRegistrationPage::NewOfficeRegistrationPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new NewOfficeRegistrationController(context, this))
{
    setObjectName(QStringLiteral("NewOfficeRegistrationPage"));
    const bool ar = context.isArabic();
    setWindowTitle(inlineText(ar, u"تسجيل مكتب جديد", u"Register a new office"));
    auto *outer = new QHBoxLayout(this);
    outer->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    outer->addLayout(column, 3);
    outer->addStretch(1);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("new-office-logo"));
    logo->setAccessibleName(QStringLiteral("ZIRORE VAVOZ"));
    const QImage image(QStringLiteral(":/assets/brand/zirore_vavoz_logo.png"));
    const qreal dpr = devicePixelRatioF();
    // The image is scaled to physical pixels and the pixmap is then given the same ratio, so it
    // still draws 90 logical pixels high. At a ratio of 1.5 it gets 135 rows; without the ratio it
    // would overflow the fixed height below.
    QPixmap pixmap = QPixmap::fromImage(image.scaledToHeight(qRound(90 * dpr), Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(dpr);
    logo->setPixmap(pixmap);
    logo->setFixedHeight(90);
    logo->setAlignment(Qt::AlignCenter);
    column->addWidget(logo);

    column->addWidget(
        plainLabel(inlineText(ar, u"اسم المكتب", u"Office name"), this, "new-office-name-label"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("new-office-name"));
    column->addWidget(name_);
    nameError_ = errorLine(this, { .name = "new-office-name-error" });
    column->addWidget(nameError_);

    column->addWidget(
        plainLabel(inlineText(ar, u"كيف عرفت ZIRORE VAVOZ؟", u"How did you hear about ZIRORE VAVOZ?"), this,
            "new-office-source-label"));
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("new-office-source"));
    // The item data, not the translated text, is what the controller receives. This item must stay
    // first: an empty combo box selects the first item added, and that has to agree with the
    // controller's starting source, "advertisements".
    source_->addItem(
        inlineText(ar, u"عن طريق الإعلانات", u"Advertisements"), QStringLiteral("advertisements"));
    source_->addItem(inlineText(ar, u"عن طريق مكتب آخر", u"Another office"),
        QString::fromLatin1(new_office_registration::referringSource));
    column->addWidget(source_);

    // One container holds the number, its error, the lookup button and the confirmation, so that
    // redraw can show or hide them together.
    referralPart_ = new QWidget(this);
    referralPart_->setObjectName(QStringLiteral("new-office-referral"));
    auto *referral = new QVBoxLayout(referralPart_);
    referral->setContentsMargins(0, 0, 0, 0);
    referral->addWidget(
        plainLabel(inlineText(ar, u"رقم المكتب الذي عرّفك بالبرنامج", u"Referring office number"),
            referralPart_, "new-office-referral-label"));
    referral_ = new QLineEdit(referralPart_);
    referral_->setObjectName(QStringLiteral("new-office-referral-number"));
    // A number reads left to right in both faces.
    referral_->setLayoutDirection(Qt::LeftToRight);
    referral_->setAlignment(Qt::AlignLeft);
    referral->addWidget(referral_);
    referralError_ = errorLine(referralPart_, { .name = "new-office-referral-error" });
    referral->addWidget(referralError_);
    lookup_ = new QPushButton(
        inlineText(ar, u"عرض اسم المكتب وتأكيده", u"Look up and confirm office"), referralPart_);
    lookup_->setObjectName(QStringLiteral("new-office-lookup"));
    referral->addWidget(lookup_, 0, Qt::AlignLeading);
    confirmed_ = plainLabel(QString(), referralPart_, "new-office-confirmed");
    tint(confirmed_, Tint::success);
    referral->addWidget(confirmed_);
    column->addWidget(referralPart_);

    message_ = plainLabel(QString(), this, "new-office-message");
    tint(message_, Tint::error);
    column->addWidget(message_);
    register_ = new QPushButton(inlineText(ar, u"تسجيل المكتب", u"Register office"), this);
    register_->setObjectName(QStringLiteral("new-office-register"));
    column->addWidget(register_);
    column->addStretch(1);

    NewOfficeRegistrationController *controller = controller_;
    connect(name_, &QLineEdit::textChanged, controller, &NewOfficeRegistrationController::setName);
    connect(referral_, &QLineEdit::textChanged, controller, &NewOfficeRegistrationController::setReferral);
    // Connected after both items were added, so filling the box does not call setSource and the
    // controller keeps its own starting value.
    connect(source_, &QComboBox::currentIndexChanged, controller,
        [this, controller] { controller->setSource(source_->currentData().toString()); });
    connect(lookup_, &QPushButton::clicked, controller, &NewOfficeRegistrationController::lookup);
    connect(register_, &QPushButton::clicked, controller, &NewOfficeRegistrationController::submit);
    connect(controller, &NewOfficeRegistrationController::registered, this, [this] { finish(Json(true)); });
    connect(controller, &PageController::changed, this, &NewOfficeRegistrationPage::redraw);
    // No change has been signalled yet, so this first call is what hides the empty message labels
    // and the referral part.
    redraw();
}

void NewOfficeRegistrationPage::redraw()
{
    const NewOfficeRegistrationController &controller = *controller_;
    const bool ar = controller.context().isArabic();
    const bool busy = controller.busy();
    // An empty text hides its label, so a field without an error leaves no gap in the column.
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    show(nameError_, controller.nameError());
    source_->setEnabled(!busy);
    // Compares with the same constant that is the second item's data, so the part shows for
    // "Another office" and stays hidden for "Advertisements".
    referralPart_->setVisible(controller.source() == QLatin1String(new_office_registration::referringSource));
    show(referralError_, controller.referralError());
    lookup_->setEnabled(!busy);
    // Without a confirmation the text is empty and the label hides. Since editing the number drops
    // the confirmation, an old office name does not stay beside a new number.
    show(confirmed_,
        controller.confirmed()
            ? inlineText(ar, u"المكتب المؤكد: ", u"Confirmed office: ") + *controller.confirmed()
            : QString());
    show(message_, controller.message());
    register_->setEnabled(!busy);
}

} // namespace rarade

#include "moc_new_office_registration_page.cpp"
