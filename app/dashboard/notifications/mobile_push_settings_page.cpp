/*
 * Builds the push settings form and keeps it in step with its controller. The constructor lays out
 * the widgets once, gives the controller a file picker and a password prompt, connects the signals
 * and opens the controller last. Clicks go to the controller; its changed signal leads back to
 * refresh(), which sets the state-dependent widgets from the controller's getters. The page itself
 * holds only the typed text and the number of the load it last showed.
 */
#include "app/dashboard/notifications/mobile_push_settings_page.h"

#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

Task<std::vector<PickedFile>> pickJsonFile(QWidget *parent, bool arabic)
{
    // Not a coroutine: it hands back the picker's own task, and whoever called the picker awaits
    // that.
    return pickFilesOnDisk(parent,
        inlineText(arabic, "اختيار ملف حساب الخدمة", "Choose the service account file"),
        QStringLiteral("JSON (*.json)"), false);
}

Task<std::optional<QString>> askPassword(QWidget *parent, PageContext context)
{
    auto *dialog = new PushPasswordDialog(context, parent);
    dialog->setModal(true);
    // The dialog frees itself on close, so nothing after the await below may touch it. The answer
    // therefore travels through typed, which the lambda and this coroutine share.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes; the field is wiped then.
    auto typed = std::make_shared<std::optional<QString>>();
    // Runs on acceptance only, so a declined or dismissed dialog leaves typed empty and the prompt
    // answers none. The copy must happen before the finished handler clears the field, or it would
    // read an emptied one.
    QObject::connect(
        dialog, &QDialog::accepted, dialog, [dialog, typed] { *typed = dialog->field()->text(); });
    // finished follows a refusal as well as an acceptance, so a password that was typed and then
    // abandoned is cleared too.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->field()->clear(); });
    dialog->open();
    co_await awaitDialog(dialog);
    std::optional<QString> answer = std::move(*typed);
    // A moved-from optional still counts as filled, and the lambda keeps its reference to it for
    // as long as the connection lives. The reset drops that leftover instead of waiting for the
    // dialog to be destroyed.
    typed->reset();
    co_return answer;
}

} // namespace

// Supplies only the wording and the object name; the password field and its handling come from the
// base class.
PushPasswordDialog::PushPasswordDialog(const PageContext &context, QWidget *parent)
    : OwnerPasswordDialog(context, parent,
        OwnerPasswordLook {
            .title = inlineText(
                context.isArabic(), "تأكيد كلمة مرور مالك المنصة", "Confirm platform owner password"),
            .acceptText = context.text("حفظ الإعدادات", "Save settings"),
            .heading = true,
        })
{
    setObjectName(QStringLiteral("push-settings-password"));
}

MobilePushSettingsPage::MobilePushSettingsPage(const PageContext &context, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new MobilePushSettingsController(context, this))
{
    const bool arabic = context_.isArabic();
    setObjectName(QStringLiteral("MobilePushSettingsPage"));
    setWindowTitle(inlineText(arabic, "إعداد إشعارات الهاتف — Firebase", "Mobile notifications — Firebase"));
    // Both lambdas are called long after this constructor has returned, so they capture by value.
    // A reference to the context parameter could dangle by then.
    controller_->setFilePicker([arabic](QWidget *over) { return pickJsonFile(over, arabic); });
    controller_->setPasswordPrompt([context](QWidget *over) { return askPassword(over, context); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const ScrollingPart part = scrollingPart(this);
    outer->addWidget(part.scroll);
    QWidget *column = part.content;
    QVBoxLayout *layout = part.column;

    auto *status = new PlainCard(column);
    status->setObjectName(QStringLiteral("push-settings-status"));
    auto *statusLayout = new QVBoxLayout(status);
    statusLayout->setContentsMargins(22, 14, 22, 22);
    statusLayout->addWidget(
        plainLabel(inlineText(arabic, "بانتظار الإعداد — الإشعارات خارج التطبيق غير مفعلة حاليًا.",
                       "Setup pending — external notifications are not enabled."),
            TextStyle { .size = 14, .weight = 700 }, status));
    layout->addWidget(status);
    layout->addWidget(
        plainLabel(inlineText(arabic,
                       "لإشعارات Android وiPhone: أضف مشروع Firebase، وسجّل تطبيقي الهاتف، واربط APNs "
                       "للآيفون. بعدها نبني الحزم ونطلب موافقة المستخدم ونختبر الوصول الفعلي.",
                       "Add a Firebase project, register Android/iPhone apps and configure APNs for "
                       "iPhone. Then build native packages, request user permission and test actual "
                       "delivery."),
            TextStyle { .size = 13 }, column));

    auto *form = new QFormLayout;
    // The index ties everything together: i = 1 gives the key "sender_id", its label and object
    // name, fields_[1] here, and slot 1 of the Fields array in both save and refresh. Reordering
    // kFields moves all of them at once.
    for (size_t i = 0; i < fields_.size(); ++i) {
        const QString key = QString::fromLatin1(MobilePushSettingsController::kFields.at(i));
        auto *field = new QLineEdit(column);
        field->setObjectName(key);
        field->setAccessibleName(key);
        // Identifiers are Latin whatever the language.
        field->setLayoutDirection(Qt::LeftToRight);
        auto *label = new UserText(key, TextStyle { .size = 13 }, column);
        label->setTextFormat(Qt::PlainText);
        form->addRow(label, field);
        fields_.at(i) = field;
    }
    layout->addLayout(form);

    import_ = new QPushButton(inlineText(arabic, "استيراد حساب الخدمة محليًا (اختياري لاحقًا)",
                                  "Import service account locally (optional later)"),
        column);
    import_->setObjectName(QStringLiteral("import-service-account"));
    layout->addWidget(import_, 0, Qt::AlignLeading);
    // Created without text; refresh() picks one of three sentences for it before the page is first
    // shown.
    account_ = plainLabel(QString(), TextStyle { .size = 13, .weight = 600 }, column);
    account_->setObjectName(QStringLiteral("service-account-state"));
    layout->addWidget(account_);
    clear_ = new QCheckBox(
        inlineText(arabic, "مسح حساب الخدمة المحفوظ", "Clear stored service account"), column);
    clear_->setObjectName(QStringLiteral("clear-service-account"));
    layout->addWidget(clear_);
    layout->addWidget(
        plainLabel(inlineText(arabic,
                       "لن تتضمن الإشعارات الخارجية نصوص القضايا أو المستندات؛ التفاصيل تفتح داخل "
                       "التطبيق بعد التحقق من الصلاحية.",
                       "External alerts must exclude legal texts and documents; details open only "
                       "after authorization."),
            TextStyle { .size = 12 }, column));
    error_ = plainLabel(QString(), TextStyle { .size = 13, .color = context_.theme().scheme.error }, column);
    error_->setObjectName(QStringLiteral("push-settings-error"));
    layout->addWidget(error_);
    busyBar_ = busyBar(column, { .name = "push-settings-busy", .thin = true });
    layout->addWidget(busyBar_);
    save_ = new QPushButton(inlineText(arabic, "حفظ الإعدادات للتحضير", "Save setup settings"), column);
    save_->setObjectName(QStringLiteral("save-push-settings"));
    save_->setDefault(true);
    layout->addWidget(save_, 0, Qt::AlignLeading);
    layout->addStretch();

    connect(import_, &QPushButton::clicked, controller_, &MobilePushSettingsController::importAccount);
    connect(clear_, &QCheckBox::toggled, controller_, &MobilePushSettingsController::setClearChoice);
    // The fields are read at the click, not tracked while typing, so the controller knows nothing
    // of unsaved text until then. The text is passed on exactly as typed.
    connect(save_, &QPushButton::clicked, controller_, [this] {
        MobilePushSettingsController::Fields typed;
        for (size_t i = 0; i < fields_.size(); ++i) {
            typed.at(i) = fields_.at(i)->text();
        }
        controller_->save(std::move(typed));
    });
    connect(controller_, &PageController::changed, this, &MobilePushSettingsPage::refresh);
    // The first paint: shownLoad_ is -1 and the controller's generation 0, so the fields are
    // filled once from its empty values. Opening comes last, so that whatever the load reports
    // finds the widgets built and the signal connected.
    refresh();
    controller_->open(this);
}

// Runs on every change, and may be repeated freely: apart from the refill of the fields, it
// derives each widget's state afresh from the controller.
void MobilePushSettingsPage::refresh()
{
    const MobilePushSettingsController &state = *controller_;
    const bool arabic = context_.isArabic();
    // Filled from the server after each load only, so that a refused save keeps what was typed.
    if (shownLoad_ != state.loadGeneration()) {
        // With shownLoad_ at 1 and the generation still 1, a busy or error change leaves the typed
        // text alone; at generation 2 all the fields are overwritten, edited or not.
        shownLoad_ = state.loadGeneration();
        for (size_t i = 0; i < fields_.size(); ++i) {
            fields_.at(i)->setText(state.fields().at(i));
        }
    }
    for (QLineEdit *field : fields_) {
        field->setEnabled(!state.busy());
    }
    import_->setEnabled(!state.busy());
    // A freshly imported file takes precedence over a stored account: with both present, the line
    // speaks of the file still waiting to be saved.
    if (state.imported()) {
        account_->setText(inlineText(
            arabic, "ملف جديد جاهز للحفظ — لا تعرض محتوياته", "New file ready to save — contents hidden"));
    } else if (state.stored()) {
        account_->setText(
            inlineText(arabic, "بيانات حساب الخدمة محفوظة بتشفير", "Service account stored encrypted"));
    } else {
        account_->setText(inlineText(arabic, "لا توجد بيانات حساب خدمة بعد", "No service account yet"));
    }
    // With no account on the server there is nothing to clear, so the choice is hidden, not merely
    // disabled.
    clear_->setVisible(state.stored());
    {
        // Without the blocker, setChecked() would emit toggled and call setClearChoice() from
        // inside a refresh, as if the user had clicked. The braces end the blocking right after
        // that call.
        const QSignalBlocker quiet(clear_);
        clear_->setChecked(state.clearChoice());
    }
    clear_->setEnabled(!state.busy());
    error_->setText(state.errorText().value_or(QString()));
    // Hidden when there is no error, so that the empty label takes up no room in the column.
    error_->setVisible(state.errorText().has_value());
    busyBar_->setVisible(state.busy());
    save_->setEnabled(!state.busy());
}

} // namespace rarade

#include "moc_mobile_push_settings_page.cpp"
