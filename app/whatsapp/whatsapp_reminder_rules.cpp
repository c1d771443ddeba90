/*
 * Draws one rule set as a column of rows and turns clicks into controller calls. The constructor
 * builds the fixed frame, the first show event starts the load, and from then on the controller's
 * changed signal and the model's rowsChanged signal redraw the panel. Rows are discarded and built
 * anew on a redraw instead of being updated. A click does not settle a switch by itself: it goes
 * to the controller with the row number, and the new state comes back through the model.
 */
#include "app/whatsapp/whatsapp_reminder_rules.h"

#include "app/core/display_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/option_list_dialog.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/whatsapp_owner_settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

WhatsAppReminderRules::WhatsAppReminderRules(
    PageContext context, bool manual, std::vector<whatsapp::TemplateRow> templates, QWidget *parent)
    : QWidget(parent)
    , controller_(new WhatsAppReminderRulesController(context, manual, std::move(templates), this))
{
    setObjectName(
        manual ? QStringLiteral("whatsapp-manual-rules") : QStringLiteral("whatsapp-automatic-rules"));
    const bool arabic = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLabel(manual
            ? inlineText(arabic, u"تذكيرات الإرسال اليدوي للمحامين", u"Manual sending reminders for lawyers")
            : inlineText(
                arabic, u"التذكيرات الآلية من بيانات المكتب", u"Automatic reminders from office records"),
        this, { .name = "whatsapp-rules-heading", .role = TextRole::titleMedium }));
    column->addWidget(plainLabel(
        manual ? inlineText(arabic,
            u"تظهر الرسالة عند الموعد في الرئيسية للمحامي المختص ولمن لديه صلاحية القضية. القوالب الجاهزة لا "
            u"تحتاج اعتماد Meta؛ يمكنك اختيار قالب مكتبك وتعديله من صفحة القوالب.",
            u"Due cards appear on Home for the assigned lawyer and colleagues with case access. Ready manual "
            u"templates need no Meta approval; choose and edit office templates on the templates page.")
               : inlineText(arabic,
                   u"لا تعمل إلا بعد اختيار Meta أو الوضع المشترك وتفعيل الفئة وحد الرسائل. تُراجع الموافقة "
                   u"واللغة "
                   u"والموعد والسداد قبل الإرسال.",
                   u"Requires Meta or hybrid mode, selected category and a positive cap. Consent, language, "
                   u"schedule and payment are checked before sending."),
        this, { .name = "whatsapp-rules-explanation", .role = TextRole::bodySmall }));
    error_ = errorLine(this, { .name = "whatsapp-rules-error" });
    column->addWidget(error_);
    rows_ = new QVBoxLayout;
    column->addLayout(rows_);
    busy_ = busyBar(this, { .name = "whatsapp-rules-busy", .thin = true });
    column->addWidget(busy_);
    connect(controller_, &PageController::changed, this, [this] { showState(); });
    // The model has its own signal, so the rows also follow a reset of the rules that happens
    // before the controller emits changed.
    connect(&controller_->rules(), &RecordListModel::rowsChanged, this, [this] { rebuildRows(); });
    // No signal has come yet, so the first state is drawn by hand: without an error and not busy,
    // the error line and the bar start hidden.
    showState();
}

void WhatsAppReminderRules::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever the panel returns to view. The flag is set before the load
    // and stays set if the load fails, so showing the panel again does not repeat the request.
    if (!loaded_) {
        loaded_ = true;
        controller_->load();
    }
}

void WhatsAppReminderRules::showState()
{
    const auto &error = controller_->error();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    busy_->setVisible(controller_->busy());
    // The rows follow busy: nothing can be switched while a change runs.
    rebuildRows();
}

void WhatsAppReminderRules::rebuildRows()
{
    for (QWidget *row : rowWidgets_) {
        // Out of sight and nameless at once: a click may still be running on it.
        row->hide();
        row->setObjectName({});
        // Destroys the row only once control is back in the event loop; a plain delete could free
        // the button that is still emitting clicked.
        row->deleteLater();
    }
    // The next redraw walks this list again, so it must not keep pointers to rows already given up
    // for deletion.
    rowWidgets_.clear();
    const RecordListModel &rules = controller_->rules();
    const bool mayChange = controller_->mayChange();
    const bool busy = controller_->busy();
    const bool arabic = controller_->context().isArabic();
    for (int row = 0; row < rules.rowCount(); ++row) {
        const bool enabled = rules.value(row, "enabled").toBool();
        auto *line = new QWidget(this);
        line->setObjectName(QStringLiteral("whatsapp-rule-") + rules.value(row, "key").toString());
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        // Cells 0 and 1 are the title and the template line, in the order the controller's
        // constructor lists its columns; both places must change together.
        texts->addWidget(plainLabel(rules.cell(row, 0).toString(), line, { .name = "whatsapp-rule-title" }));
        texts->addWidget(tintedLabel(
            rules.cell(row, 1).toString(), Tint::muted, line, { .name = "whatsapp-rule-template" }));
        layout->addLayout(texts, 1);
        // Only an enabled rule gets this button, because its click sends enabled as true: on a
        // disabled rule, picking a template would also switch it on.
        if (mayChange && enabled) {
            auto *edit = new QPushButton(inlineText(arabic, u"تغيير القالب", u"Change template"), line);
            edit->setObjectName(QStringLiteral("whatsapp-rule-edit"));
            edit->setEnabled(!busy);
            // The row number is captured, not the rule. It stays right because a change of the
            // rows builds new buttons with new numbers.
            connect(edit, &QPushButton::clicked, this, [this, row] { controller_->change(row, true, true); });
            layout->addWidget(edit);
        }
        auto *toggle = new QCheckBox(line);
        toggle->setObjectName(QStringLiteral("whatsapp-rule-switch"));
        toggle->setChecked(enabled);
        toggle->setEnabled(mayChange && !busy);
        // setChecked does not emit clicked, so putting the mark back starts no second change. For
        // a rule that is off, a click gives checked as true, the box returns to off, and change is
        // called with true.
        connect(toggle, &QCheckBox::clicked, this, [this, toggle, row](bool checked) {
            // The row shows the server's state until the set is loaded again.
            toggle->setChecked(!checked);
            controller_->change(row, checked, false);
        });
        layout->addWidget(toggle);
        rows_->addWidget(line);
        rowWidgets_.push_back(line);
    }
}

} // namespace rarade

#include "moc_whatsapp_reminder_rules.cpp"
