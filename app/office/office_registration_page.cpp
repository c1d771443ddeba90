/*
 * Builds the registration form and keeps it in step with an OfficeRegistrationController, which
 * holds the state and runs the flows. Clicks and edits call the controller, and submit() hands it
 * a snapshot of the inputs. State comes back through its changed signal, on which refresh()
 * repaints the widgets from the controller's getters. The purpose given at construction decides
 * which inputs exist, so code shared by both purposes tests a pointer before using it.
 * showOfficeRegistration() wraps the page in a coroutine that yields the completed answer, or
 * nothing when the page goes away without one.
 */
#include "app/office/office_registration_page.h"

#include "app/office/office_devices_summary.h"
#include "app/sign_in/account_form.h"
#include "app/sign_in/secret_field.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

using Field = OfficeRegistrationController::Field;

constexpr int columnWidth = 560;
// In logical pixels. On a screen of ratio 1.5, logo() scales the image to 150 rows and marks the
// pixmap with 1.5, so it is sharp and still takes up 100.
constexpr int logoHeight = 100;

// Works from the context rather than the controller because the base class takes the title before
// controller_ is constructed.
QString titleOf(const PageContext &context, bool allowNewOffice)
{
    const bool arabic = context.isArabic();
    return allowNewOffice
        ? inlineText(arabic, "إنشاء مكتب جديد أو ربط مكتب قائم", "Create or connect an office")
        : inlineText(arabic, "تسجيل مستخدم وجهاز جديد", "Register user and device");
}

QLabel *logo(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("registrationLogo"));
    label->setAccessibleName(QStringLiteral("ZIRORE VAVOZ logo"));
    const QImage image(QStringLiteral(":/assets/brand/zirore_vavoz_logo.png"));
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap
        = QPixmap::fromImage(image.scaledToHeight(int(logoHeight * ratio), Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
    label->setFixedHeight(logoHeight);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The two segments share no button group. refresh() calls showChoice() on both with opposite
// values, and that leaves exactly one of them checked.
QPushButton *segment(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    return button;
}

// The chosen segment is filled: its icon takes the colour that reads on the fill.
void showChoice(QPushButton *button, const char *icon, bool chosen)
{
    button->setChecked(chosen);
    account::setVariant(button, chosen ? "filled" : "outlined");
    const ColorScheme &scheme = Theme::of(button).scheme;
    button->setIcon(glyphIcon(outlinedIcon(icon), 20, chosen ? scheme.onPrimary : scheme.primary));
}

// The three connection modes; the two flows word the automatic one apart.
QComboBox *modeChoice(const QString &automatic, const char *name, bool arabic, QWidget *parent)
{
    auto *choice = new QComboBox(parent);
    choice->setObjectName(QLatin1String(name));
    // The item data is the mode string the controller takes, and a refresh finds the row again by
    // it with findData(). The three values must therefore stay those the controller uses, while
    // the labels are free to change.
    choice->addItem(automatic, QStringLiteral("auto"));
    choice->addItem(
        inlineText(arabic, "تفضيل الشبكة السلكية LAN", "Prefer wired LAN"), QStringLiteral("ethernet"));
    choice->addItem(inlineText(arabic, "تفضيل Wi-Fi", "Prefer Wi-Fi"), QStringLiteral("wifi"));
    return choice;
}

// A field that reads left to right in either language (a number, an address).
void leftToRight(QLineEdit *edit)
{
    // Qt mirrors AlignLeft in a right-to-left layout, so the alignment alone would land on the
    // right under Arabic. With the direction set on the edit itself, left stays left.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

// Builds both the creation and the existing office section for an owner, of which refresh() shows
// one, or the joining section alone. The sections come first because the code after them depends
// on them: the Return key loop needs the inputs to exist, and the closing refresh() needs each
// widget it touches. The controller is a child of the page and goes with it.
OfficeRegistrationPage::OfficeRegistrationPage(
    const PageContext &context, bool allowNewOffice, QWidget *parent)
    : SignInSubPage(context.strings(), titleOf(context, allowNewOffice), columnWidth, parent)
    , controller_(new OfficeRegistrationController(context, allowNewOffice, this, this))
{
    setObjectName(QStringLiteral("officeRegistrationPage"));
    const bool arabic = context.isArabic();
    QVBoxLayout *page = column();
    page->addWidget(logo(this));

    // Lays out one labelled input and files its error label in errors_ under the field, where
    // showError() looks it up. It returns the edit so that the caller can keep the pointer.
    auto addField
        = [this](const QString &label, QLineEdit *edit, Field field, const char *name, QVBoxLayout *to) {
              const account::FieldRow row = account::fieldRow(label, edit, QLatin1String(name), to);
              errors_.insert(field, row.error);
              return edit;
          };
    // This and the next two helpers serve both purposes. Each runs once per page, because the two
    // branches below exclude each other, so one member per input is enough. The existing office
    // section gets neither email nor passwords.
    auto emailField = [&](QVBoxLayout *to) {
        email_
            = addField(inlineText(arabic, "بريدك الإلكتروني لاستعادة الحساب", "Your account recovery email"),
                new QLineEdit(), Field::email, "recoveryEmail", to);
        email_->setInputMethodHints(email_->inputMethodHints() | Qt::ImhEmailCharactersOnly);
        leftToRight(email_);
        account::textLine(TextRole::bodySmall, QStringLiteral("recoveryEmailHint"), to)
            ->setText(inlineText(arabic,
                "وثّق بريدك من أمان الحساب بعد التسجيل. تُرسل الرموز عبر خدمة البريد المركزي.",
                "Verify in account security after registration. Codes are sent by the central mail "
                "service."));
    };
    auto serialField = [&](QVBoxLayout *to) {
        serial_ = addField(inlineText(arabic, "رقم المكتب التسلسلي — 5 أرقام", "Office serial — 5 digits"),
            new QLineEdit(), Field::serial, "officeSerial", to);
        // The hint only steers on-screen keyboards. A hardware keyboard or a paste can still put
        // in other characters, so the text passed to the controller may hold anything.
        serial_->setInputMethodHints(serial_->inputMethodHints() | Qt::ImhDigitsOnly);
        leftToRight(serial_);
    };
    auto passwordFields = [&](QVBoxLayout *to) {
        // SecretField is a QLineEdit, so the loop that connects the Return key covers both
        // password inputs too.
        password_ = new SecretField(context.strings());
        addField(inlineText(arabic, "كلمة المرور — 12 إلى 256 حرفًا", "Password — 12 to 256 characters"),
            password_, Field::password, "password", to);
        confirmation_ = new SecretField(context.strings());
        addField(inlineText(arabic, "تأكيد كلمة المرور", "Confirm password"), confirmation_,
            Field::confirmation, "confirmPassword", to);
    };

    if (allowNewOffice) {
        auto *choice = new QHBoxLayout();
        choice->setSpacing(0);
        newOffice_ = segment(inlineText(arabic, "إنشاء مكتب جديد", "New office"), "newOfficeChoice", this);
        existingOffice_
            = segment(inlineText(arabic, "ربط مكتب قائم", "Existing office"), "existingOfficeChoice", this);
        choice->addWidget(newOffice_, 1);
        choice->addWidget(existingOffice_, 1);
        page->addLayout(choice);
        // With the controller as context object, the connection ends when the controller is
        // destroyed, so the lambda cannot call a dead one.
        connect(
            newOffice_, &QPushButton::clicked, controller_, [this] { controller_->chooseNewOffice(true); });
        connect(existingOffice_, &QPushButton::clicked, controller_,
            [this] { controller_->chooseNewOffice(false); });

        QVBoxLayout *creation = account::section(QStringLiteral("newOfficeSection"), page);
        // section() hands back a layout. Its parent widget is kept as well, since that is what
        // refresh() shows or hides as a whole.
        newSection_ = creation->parentWidget();
        account::textLine(TextRole::bodyMedium, QStringLiteral("newOfficeIntro"), creation)
            ->setText(inlineText(arabic,
                "أنشئ حساب المالك أولًا. سيصدر النظام رقم المكتب تلقائيًا بعد تسجيله في المنصة؛ لا "
                "تحتاج إلى معرفة الرقم مسبقًا.",
                "Set up the owner account. The platform will assign an office number; you do not need one in "
                "advance."));
        account::caption(inlineText(arabic, "طريقة ربط أجهزة المكتب", "Office device connection"),
            QStringLiteral("connectionModeLabel"), creation);
        connectionMode_ = modeChoice(inlineText(arabic, "تلقائي — LAN / Wi-Fi", "Automatic — LAN / Wi-Fi"),
            "connectionMode", arabic, newSection_);
        creation->addWidget(connectionMode_);
        // activated is sent when the person picks an entry, not when refresh() calls
        // setCurrentIndex(). With currentIndexChanged, repainting would call back into the
        // controller.
        connect(connectionMode_, &QComboBox::activated, controller_,
            [this] { controller_->setConnectionMode(connectionMode_->currentData().toString()); });
        account::textLine(TextRole::bodySmall, QStringLiteral("connectionModeHint"), creation)
            ->setText(inlineText(arabic,
                "تبحث الأجهزة تلقائيًا عن خادم المكتب المحلي عبر LAN أو Wi-Fi. عند تعذر البحث، يمكن "
                "إدخال عنوانه المحلي يدويًا.",
                "Devices discover the local office server over LAN or Wi-Fi. If discovery fails, enter "
                "its local "
                "address manually."));
        officeNameInput_ = addField(inlineText(arabic, "اسم المكتب", "Office name"), new QLineEdit(),
            Field::officeName, "officeName", creation);
        userName_ = addField(inlineText(arabic, "اسم المستخدم للمالك", "Owner username"), new QLineEdit(),
            Field::userName, "userName", creation);
        personName_ = addField(inlineText(arabic, "اسم مالك المكتب", "Owner name"), new QLineEdit(),
            Field::personName, "personName", creation);
        emailField(creation);
        passwordFields(creation);

        QVBoxLayout *existing = account::section(QStringLiteral("existingOfficeSection"), page);
        // Has to be set before the two build functions run: they use it as the parent of their
        // widgets and read the theme from it.
        existingSection_ = existing->parentWidget();
        buildConnectionSection(existing);
        serialField(existing);
        // textChanged also fires on setText(), so a serial that arrives through serialFilled is
        // reported back and the controller's copy matches the input. It ends there, because
        // setSerialInput() only stores the text.
        connect(serial_, &QLineEdit::textChanged, controller_,
            [this](const QString &typed) { controller_->setSerialInput(typed); });
        connect(controller_, &OfficeRegistrationController::serialFilled, serial_, &QLineEdit::setText);
        buildManualAddress(existing);
    } else {
        QVBoxLayout *joining = account::section(QStringLiteral("joinSection"), page);
        account::textLine(TextRole::bodyMedium, QStringLiteral("joinIntro"), joining)
            ->setText(inlineText(arabic,
                "أدخل رقم مكتبك وبيانات الحساب الجديد. يتحقق التطبيق من هوية المكتب ثم يرسل طلبك إلى "
                "المالك للموافقة.",
                "Enter the office number and new account details. RARADE verifies the office identity "
                "and sends "
                "the request to the owner for approval."));
        // No textChanged connection here: joining has no search section on the page, and the
        // controller gets this serial with submit().
        serialField(joining);
        emailField(joining);
        userName_ = addField(inlineText(arabic, "اسم المستخدم", "Username"), new QLineEdit(), Field::userName,
            "userName", joining);
        personName_ = addField(inlineText(arabic, "اسم المحامي / الموظف — جميع اللغات",
                                   "Lawyer / employee name — all languages"),
            new QLineEdit(), Field::personName, "personName", joining);
        passwordFields(joining);
    }

    status_ = account::textLine(TextRole::bodyMedium, QStringLiteral("registrationStatus"), page);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status_->hide();
    submit_ = new QPushButton(this);
    submit_->setObjectName(QStringLiteral("registrationSubmit"));
    setButtonVariant(submit_, "filled");
    page->addWidget(submit_);
    page->addStretch();

    connect(submit_, &QPushButton::clicked, this, &OfficeRegistrationPage::submit);
    // findChildren() sees only the edits that exist by now, so an input created after this loop
    // would not submit on Return. Return also works while submit_ is disabled, which leaves it to
    // the controller to ignore a submission while busy or after a join request was sent.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        connect(edit, &QLineEdit::returnPressed, this, &OfficeRegistrationPage::submit);
    }
    // The signal does not say what changed, so refresh() repaints the whole form and has to be
    // harmless when nothing differs.
    connect(controller_, &PageController::changed, this, &OfficeRegistrationPage::refresh);
    // Needs no null check: both purposes create the two password inputs.
    connect(controller_, &OfficeRegistrationController::secretsUsed, this, [this] {
        password_->clear();
        confirmation_->clear();
    });
    // The answer has to be out before close(). showOfficeRegistration() collects it from this
    // signal, and its wait on a page shown as a window ends with the page's destruction.
    connect(controller_, &OfficeRegistrationController::completed, this, [this](const Json &answer) {
        Q_EMIT completed(answer);
        close();
    });
    // Paints the first state by hand. Until this runs, the submit button has no text and an
    // owner's page has both sections showing.
    refresh();
}

// Only lays out the widgets; refreshConnection() fills them. The rows that depend on a search
// therefore start hidden or empty.
void OfficeRegistrationPage::buildConnectionSection(QVBoxLayout *section)
{
    const bool arabic = controller_->context().isArabic();
    account::caption(inlineText(arabic, "طريقة ربط المكتب", "Office connection"),
        QStringLiteral("officeConnectionLabel"), section);
    connectionChoice_
        = modeChoice(inlineText(arabic, "تلقائي — الاتصال المتاح", "Automatic — available connection"),
            "officeConnection", arabic, existingSection_);
    section->addWidget(connectionChoice_);
    // Both mode boxes show the same controller mode, but this one goes through selectConnection(),
    // which drops older runs and searches again. The new office's box only sets the mode.
    connect(connectionChoice_, &QComboBox::activated, controller_,
        [this] { controller_->selectConnection(connectionChoice_->currentData().toString()); });
    account::textLine(TextRole::bodySmall, QStringLiteral("officeConnectionHint"), section)
        ->setText(inlineText(arabic,
            "يستخدم التطبيق اتصال النظام المتاح إلى خادم المكتب؛ إذا لم تتوفر الطريقة المفضلة "
            "يستخدم الاتصال الآخر. تغيير اتصال الجهاز يتم من إعدادات النظام.",
            "Uses the system connection to the office. Falls back when the preferred connection is "
            "unavailable. Change the device connection in system settings."));
    facts_ = account::textLine(TextRole::bodySmall, QStringLiteral("networkFacts"), section);
    facts_->hide();
    // An empty layout that holds the place of the devices panel. refreshConnection() deletes and
    // recreates that panel, and adding it here keeps it above the found office instead of at the
    // end of the section.
    devices_ = new QVBoxLayout();
    devices_->setContentsMargins(0, 0, 0, 0);
    section->addLayout(devices_);

    officeFound_ = new QWidget(existingSection_);
    officeFound_->setObjectName(QStringLiteral("officeFound"));
    auto *found = new QHBoxLayout(officeFound_);
    found->setContentsMargins(0, 0, 0, 0);
    auto *foundLabel
        = new QLabel(inlineText(arabic, "تم العثور على مكتبك: ", "Office found: "), officeFound_);
    officeName_ = new QLabel(officeFound_);
    officeName_->setObjectName(QStringLiteral("verifiedOfficeName"));
    // The name is data from an office. QLabel's default format would render a name that looks like
    // HTML as rich text.
    officeName_->setTextFormat(Qt::PlainText);
    QFont bold = officeName_->font();
    bold.setBold(true);
    officeName_->setFont(bold);
    found->addWidget(foundLabel);
    found->addWidget(officeName_, 1);
    section->addWidget(officeFound_);
    officeFound_->hide();

    candidates_ = account::textLine(TextRole::bodySmall, QStringLiteral("officeCandidates"), section);
    searchAgain_ = new QPushButton(inlineText(arabic, "إعادة البحث", "Search again"), existingSection_);
    searchAgain_->setObjectName(QStringLiteral("searchAgain"));
    setButtonVariant(searchAgain_, "outlined");
    searchAgain_->setIcon(glyphIcon(outlinedIcon("refresh"), 20, Theme::of(existingSection_).scheme.primary));
    section->addWidget(searchAgain_, 0, Qt::AlignLeading);
    connect(searchAgain_, &QPushButton::clicked, controller_, [this] { controller_->discover(); });
}

// Offers the address by hand or from a file, for when the search does not lead to the office.
// Expects existingSection_ to be set. The switch itself hides nothing: it tells the controller,
// and refreshConnection() then shows or hides the section.
void OfficeRegistrationPage::buildManualAddress(QVBoxLayout *section)
{
    const bool arabic = controller_->context().isArabic();
    manualSwitch_ = new QCheckBox(
        inlineText(arabic, "إدخال عنوان خادم المكتب المحلي يدويًا", "Enter the local office server manually"),
        existingSection_);
    manualSwitch_->setObjectName(QStringLiteral("manualAddressSwitch"));
    section->addWidget(manualSwitch_);
    QLabel *second = account::textLine(TextRole::bodySmall, QStringLiteral("manualAddressHint"), section);
    second->setText(QStringLiteral("Office-Connection.json / HTTPS"));
    // clicked, unlike toggled, is not sent by setChecked(), so refreshConnection() can set the box
    // from the state without calling back.
    connect(manualSwitch_, &QCheckBox::clicked, controller_,
        [this](bool on) { controller_->setManualAddressOn(on); });

    QVBoxLayout *manual = account::section(QStringLiteral("manualAddressSection"), section);
    manualSection_ = manual->parentWidget();
    importFallback_ = new QPushButton(
        inlineText(arabic, "استيراد Office-Connection.json", "Import Office-Connection.json"),
        manualSection_);
    importFallback_->setObjectName(QStringLiteral("importFallback"));
    setButtonVariant(importFallback_, "outlined");
    importFallback_->setIcon(
        glyphIcon(outlinedIcon("folder_open"), 20, Theme::of(existingSection_).scheme.primary));
    manual->addWidget(importFallback_, 0, Qt::AlignLeading);
    connect(importFallback_, &QPushButton::clicked, controller_, [this] { controller_->importFallback(); });
    manualAddress_ = new QLineEdit();
    const account::FieldRow row = account::fieldRow(
        inlineText(arabic, "عنوان HTTPS لخادم المكتب المحلي", "HTTPS address from fallback configuration"),
        manualAddress_, QStringLiteral("manualAddress"), manual);
    // Kept apart from errors_ because this notice does not come from a submission:
    // refreshConnection() works it out from the text at each edit, and Field has no entry for it.
    manualError_ = row.error;
    leftToRight(manualAddress_);
    // setManualAddress() stores the text without emitting changed, so the notice is refreshed from
    // here. The text must be stored first: refreshConnection() compares the input with the stored
    // address and would otherwise put the old one back over what was just typed.
    connect(manualAddress_, &QLineEdit::textChanged, this, [this](const QString &typed) {
        controller_->setManualAddress(typed);
        refreshConnection();
    });
}

// Repaints the existing office section, on each refresh() and on each edit of the manual address.
// Call it only on an owner's page, since a joining page never creates these widgets.
void OfficeRegistrationPage::refreshConnection()
{
    const OfficeRegistrationController &state = *controller_;
    const bool arabic = state.context().isArabic();
    const bool busy = state.busy();
    const bool discovering = state.discovering();
    connectionChoice_->setEnabled(!busy);
    // Turns the mode into its row by the item data: "auto" gives 0, "ethernet" 1 and "wifi" 2.
    connectionChoice_->setCurrentIndex(connectionChoice_->findData(state.connectionMode()));

    const std::optional<OfficeNetworkHints> &hints = state.networkHints();
    facts_->setVisible(hints.has_value());
    if (hints) {
        const bool wired = hints->ethernetPossible;
        const bool wifi = hints->wifiPossible;
        // The hints speak of what is possible, so the Arabic word for false says "not confirmed"
        // rather than "no".
        auto arabicWord = [](bool yes) { return yes ? QStringLiteral("نعم") : QStringLiteral("غير مؤكد"); };
        auto englishWord = [](bool yes) { return yes ? QStringLiteral("true") : QStringLiteral("false"); };
        facts_->setText(arabic ? QStringLiteral("سلكي محتمل: ") + arabicWord(wired)
                    + QStringLiteral(" • Wi-Fi محتمل: ") + arabicWord(wifi)
                               : QStringLiteral("Wired possible: ") + englishWord(wired)
                    + QStringLiteral(" • Wi-Fi possible: ") + englishWord(wifi));
    }
    const bool shown = !discovering && state.networkDevices().has_value();
    // Rebuilds the panel only when the inventory's version or the panel's presence has to change;
    // otherwise each keystroke in the address would recreate it. Say version 1 is on show and a
    // search starts: shown turns false while a panel exists, so it is deleted. If the search ends
    // with version 1 still current, shown is true with no panel, so it is built again although the
    // version never moved.
    if (state.networkDevicesVersion() != devicesShown_ || (devicesPanel_ != nullptr) != shown) {
        // Deleting the widget also takes it out of the layout, and deleting null does nothing. The
        // pointer must be reset at once because the condition above reads it as whether a panel
        // exists.
        delete devicesPanel_;
        devicesPanel_ = nullptr;
        devicesShown_ = state.networkDevicesVersion();
        if (shown) {
            devicesPanel_ = new OfficeDevicesSummary(*state.networkDevices(), arabic, existingSection_);
            devices_->addWidget(devicesPanel_);
        }
    }

    officeFound_->setVisible(state.verifiedOfficeName().has_value());
    officeName_->setText(state.verifiedOfficeName().value_or(QString()));
    if (discovering) {
        candidates_->setText(inlineText(arabic, "جارٍ اكتشاف خادم المكتب…", "Discovering office server…"));
    } else {
        const QString count = QString::number(state.candidates().size());
        candidates_->setText(arabic
                ? QStringLiteral("خوادم مرشحة: ") + count + QStringLiteral(" — لم يتم التحقق من هويتها بعد")
                : count + QStringLiteral(" candidates — identity not yet verified"));
    }
    searchAgain_->setEnabled(!busy && !discovering);
    manualSwitch_->setEnabled(!busy);
    manualSwitch_->setChecked(state.manualAddressOn());
    manualSection_->setVisible(state.manualAddressOn());
    importFallback_->setEnabled(!busy);
    manualAddress_->setEnabled(!busy);
    // Writes only on a difference, because setText() moves the cursor to the end and would disturb
    // typing in the middle of the address. A write fires textChanged, which runs this function
    // again from within; that inner pass finds both texts equal, so it goes no deeper.
    if (manualAddress_->text() != state.manualAddress()) {
        manualAddress_->setText(state.manualAddress());
    }
    const QString typed = manualAddress_->text();
    account::showText(manualError_,
        typed.isEmpty() || typed.startsWith(QLatin1String("https://"))
            ? std::nullopt
            : std::optional<QString>(QStringLiteral("HTTPS")));
}

// Sends each input as typed, untrimmed, including those in a hidden section; the controller checks
// the ones its present flow shows. An input this page never created, such as the office name when
// joining, goes as an empty string.
void OfficeRegistrationPage::submit()
{
    auto typed = [](const QLineEdit *edit) { return edit ? edit->text() : QString(); };
    controller_->submit({ .serial = typed(serial_),
        .userName = typed(userName_),
        .personName = typed(personName_),
        .officeName = typed(officeNameInput_),
        .password = typed(password_),
        .confirmation = typed(confirmation_),
        .email = typed(email_) });
}

// Shows the field's refusal from the last submission, or clears the label when there is none. A
// field without a row on this page has no label and is skipped.
void OfficeRegistrationPage::showError(Field field)
{
    QLabel *label = errors_.value(field);
    if (!label) {
        return;
    }
    const auto &errors = controller_->errors();
    const auto found = errors.find(field);
    account::showText(label, found == errors.end() ? std::nullopt : std::optional<QString>(*found));
}

// Runs on each change the controller reports, so it should only read the state. A setter whose
// signal leads back to a controller call that emits changed would start another refresh from
// inside this one.
void OfficeRegistrationPage::refresh()
{
    const OfficeRegistrationController &state = *controller_;
    const bool arabic = state.context().isArabic();
    const bool busy = state.busy();
    const bool creating = state.newOffice();
    // newOffice_ stands for the whole owner purpose: both sections and their widgets are created
    // together with it, and a joining page has none of them.
    if (newOffice_) {
        showChoice(newOffice_, "add_business", creating);
        showChoice(existingOffice_, "link", !creating);
        newOffice_->setEnabled(!busy);
        existingOffice_->setEnabled(!busy);
        newSection_->setVisible(creating);
        existingSection_->setVisible(!creating);
        connectionMode_->setEnabled(!busy);
        connectionMode_->setCurrentIndex(connectionMode_->findData(state.connectionMode()));
        refreshConnection();
    }
    for (const Field field : { Field::serial, Field::userName, Field::personName, Field::officeName,
             Field::password, Field::confirmation, Field::email }) {
        showError(field);
    }

    // Read before showText() replaces it. The alert below goes out only when the text differs from
    // what was on screen, so a refresh for another reason does not repeat it. A hidden label
    // counts as empty, so the same message is announced again if the label was hidden in between.
    const QString previous = status_->isHidden() ? QString() : status_->text();
    account::showText(status_, state.status());
    const QString now = state.status().value_or(QString());
    if (!now.isEmpty() && now != previous) {
        // A live region: assistive technology reads each new status as it comes.
        status_->setAccessibleName(now);
        // The accessible name is set first because a screen reader may ask the label for it when
        // the alert arrives.
        QAccessibleEvent announcement(status_, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
    }

    // newOffice() is false on a joining page as well as for an existing office, so
    // allowNewOffice() is what tells those two apart.
    if (busy) {
        submit_->setText(inlineText(arabic, "جارٍ التحقق…", "Verifying…"));
    } else if (!state.allowNewOffice()) {
        submit_->setText(
            inlineText(arabic, "مراجعة الاتفاقية وإرسال الطلب", "Review agreement and request approval"));
    } else if (creating) {
        submit_->setText(inlineText(arabic, "متابعة إنشاء المكتب", "Continue office creation"));
    } else {
        submit_->setText(inlineText(arabic, "التحقق وحفظ اتصال المالك", "Verify and save owner connection"));
    }
    // Also off while a search runs, when the text above does not read as busy, and once a join
    // request was sent.
    submit_->setEnabled(state.submitEnabled());
}

namespace {

// Waits for the page's destruction, not merely for it to be hidden, so the pointer is dead once
// this returns.
Task<> shownAsWindow(QWidget *page)
{
    page->show();
    co_await untilDestroyed(page);
}

} // namespace

// Shows the page through present, or as a window of its own when present is empty, and resumes
// when that wait is over. The parameters are taken by value because the coroutine outlives the
// call expression, and references to temporaries would dangle after the first suspension.
Task<std::optional<Json>> showOfficeRegistration(
    FullPagePresenter present, PageContext context, bool allowNewOffice)
{
    auto *page = new OfficeRegistrationPage(context, allowNewOffice);
    // Starts empty, which is the result when completed never comes. The lambda shares ownership,
    // so the signal has a valid place to write whatever happens to this coroutine, and the answer
    // can be read after the page is gone.
    auto answer = std::make_shared<std::optional<Json>>();
    QObject::connect(
        page, &OfficeRegistrationPage::completed, [answer](const Json &made) { *answer = made; });
    if (present) {
        co_await present(page);
    } else {
        co_await shownAsWindow(page);
    }
    co_return std::optional<Json>(*answer);
}

} // namespace rarade

#include "moc_office_registration_page.cpp"
