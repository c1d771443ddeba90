/*
 * Shows the form for an office's directory entry and leaves the decisions to its controller. Edits
 * and clicks go to the controller; its signals bring back the loaded server address, clear the
 * password and call refresh(), which sets what is enabled, checked and visible. The password field
 * is made only when the controller asks for one, so password_ is tested before each later use.
 */
#include "app/platform/office_directory_settings.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace rarade {

OfficeDirectorySettings::OfficeDirectorySettings(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , controller_(new OfficeDirectorySettingsController(context, this))
{
    setObjectName(QStringLiteral("office-directory-settings"));
    setWindowTitle(QString::fromUtf8("اتصال المكاتب من أي شبكة"));
    // The page's texts are Arabic in both faces, and read so.
    setLayoutDirection(Qt::RightToLeft);
    QVBoxLayout *column = scrollingColumn(this);

    column->addWidget(
        plainLabel(QString::fromUtf8("الدليل يحدد عنوان خادم المكتب من رقمه فقط؛ لا يستقبل كلمات المرور "
                                     "ولا يعتمد الأجهزة. يحتاج HTTPS مستضافًا وضبط عنوان الدليل عند "
                                     "بناء التطبيق."),
            this, "office-directory-note"));

    // Adds a label with an edit below it and returns the edit. Widgets join the column as they are
    // made, so the order of these calls is the order on the page.
    const auto field = [&](const char *label, const char *name) {
        column->addWidget(plainLabel(QString::fromUtf8(label), this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        column->addWidget(edit);
        return edit;
    };
    number_ = field("رقم المكتب", "office-directory-number");
    // Numbers and addresses read left to right inside the Arabic page.
    number_->setLayoutDirection(Qt::LeftToRight);
    load_ = new QPushButton(QString::fromUtf8("تحميل إعداد المكتب"), this);
    load_->setObjectName(QStringLiteral("office-directory-load"));
    column->addWidget(load_);
    server_ = field("عنوان HTTPS الخارجي للمكتب", "office-directory-server");
    server_->setLayoutDirection(Qt::LeftToRight);
    server_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    enabled_ = new QCheckBox(QString::fromUtf8("إتاحة العثور على المكتب"), this);
    enabled_->setObjectName(QStringLiteral("office-directory-enabled"));
    // Set before toggled is connected, so the starting value is not sent back to the controller as
    // an edit.
    enabled_->setChecked(controller_->enabled());
    column->addWidget(enabled_);
    if (controller_->asksPassword()) {
        password_ = field("كلمة مرور مالك المنصة لتأكيد الحفظ", "office-directory-password");
        password_->setEchoMode(QLineEdit::Password);
        password_->setInputMethodHints(
            Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    }
    save_ = new QPushButton(QString::fromUtf8("حفظ"), this);
    save_->setObjectName(QStringLiteral("office-directory-save"));
    column->addWidget(save_);
    busy_ = busyBar(this, { .name = "office-directory-busy" });
    column->addWidget(busy_);
    message_ = plainLabel(QString(), this, "office-directory-message");
    column->addWidget(message_);
    column->addStretch(1);

    connect(number_, &QLineEdit::textChanged, controller_, &OfficeDirectorySettingsController::numberEdited);
    connect(load_, &QPushButton::clicked, this, [this] { controller_->load(number_->text()); });
    connect(enabled_, &QCheckBox::toggled, controller_, &OfficeDirectorySettingsController::setEnabled);
    // The texts are read at the moment of the click. Without a password field an empty string is
    // passed in its place.
    connect(save_, &QPushButton::clicked, this, [this] {
        controller_->save(number_->text(), server_->text(), password_ ? password_->text() : QString());
    });
    // A loaded address replaces whatever stands in the server field, including text typed there
    // before.
    connect(controller_, &OfficeDirectorySettingsController::serverLoaded, server_, &QLineEdit::setText);
    connect(controller_, &OfficeDirectorySettingsController::passwordSpent, this, [this] {
        if (password_) {
            password_->clear();
        }
    });
    connect(controller_, &PageController::changed, this, &OfficeDirectorySettings::refresh);
    // Called once by hand for the starting state. It touches the buttons, the check box, the busy
    // bar and the message, so it must come after all of them are made.
    refresh();
}

void OfficeDirectorySettings::refresh()
{
    const bool busy = controller_->busy();
    load_->setEnabled(!busy);
    enabled_->setEnabled(!busy);
    {
        // setChecked() would otherwise emit toggled and call the controller's setEnabled() from
        // within its own change signal. The braces end the blocking here, so the user's next click
        // is heard again.
        const QSignalBlocker quiet(enabled_);
        enabled_->setChecked(controller_->enabled());
    }
    // The controller decides with the number as it stands in the field now, so this must run again
    // after an edit for the button to match.
    save_->setEnabled(controller_->canSave(number_->text()));
    busy_->setVisible(busy);
    message_->setText(controller_->message().value_or(QString()));
    // Without a message the label is hidden as well as emptied, so it takes no room in the column.
    message_->setVisible(controller_->message().has_value());
}

} // namespace rarade

#include "moc_office_directory_settings.cpp"
