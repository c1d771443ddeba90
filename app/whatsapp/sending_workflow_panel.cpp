/*
 * Draws the sending workflow as a header, a row of tabs and the chosen page, and hands clicks and
 * choices to the controller. Each changed signal from the controller runs showState(), which
 * builds the tabs and page anew from its state, so an edit goes to the controller first and comes
 * back as a redraw. The linking page is the exception: it is kept, and just the part under the
 * lawyer's own mode is replaced. The first load waits until the panel is first shown.
 */
#include "app/whatsapp/sending_workflow_panel.h"

#include "app/net/session/app_session.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/sending_workflow.h"
#include "app/whatsapp/whatsapp_owner_settings.h"
#include "app/whatsapp/whatsapp_personal_choice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>

namespace rarade {

namespace {

// A case row: label, method and template side by side from 720 pixels, stacked below.
class CaseRow : public PlainCard {
public:
    // Compared with the card's own width, not the window's: at 719 pixels the parts are stacked,
    // at 720 they stand in a row.
    static constexpr int sideBySideFrom = 720;

    explicit CaseRow(QWidget *parent)
        : PlainCard(parent)
        , row_(new QBoxLayout(QBoxLayout::TopToBottom, this))
    {
        row_->setSpacing(10);
    }
    QBoxLayout *row() const { return row_; }

protected:
    // The layout starts stacked and is corrected by the first resize. It is touched only when the
    // width crosses the limit. LeftToRight is mirrored by Qt itself when the widget's layout
    // direction is right to left, so no separate branch is needed for that.
    void resizeEvent(QResizeEvent *event) override
    {
        PlainCard::resizeEvent(event);
        const auto direction = width() >= sideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (row_->direction() != direction) {
            row_->setDirection(direction);
        }
    }

private:
    QBoxLayout *row_;
};

// The framed card that holds the capacity block, a route row or a library entry.
PlainCard *box(QWidget *parent, const char *name, QVBoxLayout **column)
{
    // The card is returned for placing and its layout goes out through column for filling. The
    // layout belongs to the card, so both are deleted together.
    auto *card = new PlainCard(parent);
    card->setObjectName(QLatin1String(name));
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(14, 12, 14, 12);
    (*column)->setSpacing(6);
    return card;
}

// Takes over a field that may have been made without a parent. The combo boxes in routing() are
// created that way and get their owner here, so they are deleted with the row.
QWidget *labelled(QWidget *parent, const QString &caption, QWidget *field)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(plainLabel(caption, holder, { .role = TextRole::labelMedium }));
    field->setParent(holder);
    column->addWidget(field);
    return holder;
}

QCheckBox *ownerSwitch(QWidget *parent, QVBoxLayout *column, const char *name, const QString &title,
    const QString &subtitle, bool on, bool enabled)
{
    auto *check = new QCheckBox(title, parent);
    check->setObjectName(QLatin1String(name));
    // Set before the box is returned, so callers that connect to toggled afterwards do not receive
    // the initial value as if the user had changed it.
    check->setChecked(on);
    check->setEnabled(enabled);
    column->addWidget(check);
    // The joined name is a temporary that lives until the end of this statement, long enough for
    // the call but not for keeping the pointer.
    column->addWidget(plainLabel(subtitle, parent,
        { .name = (QByteArray(name) + "-subtitle").constData(), .role = TextRole::bodySmall }));
    return check;
}

} // namespace

// Builds the frame that stays for the panel's lifetime: header, tab row, progress bar, error line
// and the layout for the page. The controller is a child of the panel and so ends with it. The
// context is copied into context_ and passed on, not moved, because the body below still reads it.
WhatsAppWorkflowPanel::WhatsAppWorkflowPanel(PageContext context, std::function<Task<>()> onChanged,
    std::function<void()> onPlatformSetup, WhatsAppWorkflowSeams seams, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , onPlatformSetup_(std::move(onPlatformSetup))
    , controller_(new WhatsAppWorkflowController(context, std::move(onChanged), std::move(seams), this))
{
    setObjectName(QStringLiteral("whatsapp-workflow-panel"));
    const bool ar = context.isArabic();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout();
    auto *tuning = new QLabel(this);
    tuning->setPixmap(glyphIcon(filledIcon("settings"), 22, context.theme().scheme.primary).pixmap(22, 22));
    header->addWidget(tuning);
    header->addWidget(
        plainLabel(inlineText(ar, u"إدارة الإرسال والقوالب والربط", u"Sending, templates and connection"),
            this, { .name = "workflow-title", .role = TextRole::titleMedium }),
        1);
    refresh_ = new QPushButton(this);
    refresh_->setObjectName(QStringLiteral("workflow-refresh"));
    refresh_->setIcon(glyphIcon(filledIcon("refresh"), 20, context.theme().scheme.primary));
    refresh_->setToolTip(inlineText(ar, u"تحديث", u"Refresh"));
    refresh_->setAutoDefault(false);
    connect(refresh_, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::load);
    header->addWidget(refresh_);
    column->addLayout(header);

    chips_ = new QVBoxLayout();
    chips_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(chips_);
    progress_ = busyBar(this, { .name = "workflow-progress", .thin = true });
    column->addWidget(progress_);
    error_ = errorLine(this, { .name = "workflow-error" });
    column->addWidget(error_);
    // Holds the page on show and, once it has been opened, the hidden linking page.
    content_ = new QVBoxLayout();
    content_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(content_);
    column->addStretch();
    connect(controller_, &PageController::changed, this, [this] { showState(); });
    // Drawn once by hand, as no signal has come yet. The controller starts in its loading state,
    // so this gives the tabs and the progress bar without a page.
    showState();
}

// A show event comes each time the panel reappears, for instance after its host switched pages.
// started_ limits the load to the first one; later shows keep the data and any unsaved choices.
void WhatsAppWorkflowPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

QPushButton *WhatsAppWorkflowPanel::button(
    QWidget *parent, const char *name, const QString &text, bool enabled)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    // Matters when the panel sits in a dialog, where Enter would otherwise press one of these
    // buttons.
    made->setAutoDefault(false);
    made->setEnabled(enabled);
    return made;
}

// The chosen chip is fixed when the chips are made, so a change of tab needs a new row. A chip's
// click gets here through setTab() and the changed signal while its own handler is still running;
// deleting the old row on the spot would destroy the chip under that call, hence retire().
void WhatsAppWorkflowPanel::showTabs()
{
    const bool ar = context_.isArabic();
    if (tabs_) {
        retire(tabs_);
    }
    auto *row = new WrappingRow(8, this);
    row->setObjectName(QStringLiteral("workflow-tabs"));
    tabs_ = row;
    const struct {
        const char *key;
        const char *icon;
        const char16_t *arabic;
        const char16_t *english;
    } tabs[] = {
        { "routing", "send", u"خيارات الإرسال", u"Sending choices" },
        { "templates", "description", u"مكتبة القوالب", u"Template library" },
        { "linking", "link", u"الربط والتفعيل", u"Connection & activation" },
    };
    for (const auto &tab : tabs) {
        // The click handler keeps this copy, because the table is a local that is gone by the time
        // a chip is clicked.
        const QString key = QLatin1String(tab.key);
        auto *chip = new ReferenceChoice(
            inlineText(ar, tab.arabic, tab.english), filledIcon(tab.icon), controller_->tab() == key,
            [this, key](bool) { controller_->setTab(key); }, tabs_);
        chip->setObjectName(QStringLiteral("workflow-tab-") + key);
        row->add(chip);
    }
    chips_->addWidget(tabs_);
}

// Runs on each changed signal, in a fixed order: tabs and status lines first, then the old page is
// put away, then the new one is built. It may be called at any time, as it depends on nothing but
// the controller's state and the pages kept here.
void WhatsAppWorkflowPanel::showState()
{
    const WhatsAppWorkflowController &state = *controller_;
    showTabs();
    // Refresh stays usable while loading and is blocked during an action, which ends with a reload
    // of its own.
    refresh_->setEnabled(!state.busy());
    progress_->setVisible(state.loading() || state.busy());
    error_->setText(state.error().value_or(QString()));
    error_->setVisible(state.error().has_value());
    // The linking page stays: the lawyer's own mode inside it loads once.
    if (shownTab_ && shownTab_ != linkingPage_) {
        retire(shownTab_);
    }
    // Cleared before the early return below; otherwise a redraw while loading would leave a
    // pointer to a retired page, and the next one would retire it a second time.
    shownTab_ = nullptr;
    if (linkingPage_) {
        linkingPage_->hide();
    }
    // True before the first load and after a change of user. A failed load has ended too, so its
    // page is drawn under the error line from whatever data the controller holds.
    if (state.loading()) {
        return;
    }
    if (state.tab() == u"routing") {
        shownTab_ = routing();
    } else if (state.tab() == u"templates") {
        shownTab_ = templateLibrary();
    } else {
        shownTab_ = linking();
    }
    // routing() and templateLibrary() return a new widget on each call, while linking() returns
    // the same one, which is in the layout from its second showing on.
    if (content_->indexOf(shownTab_) < 0) {
        content_->addWidget(shownTab_);
    }
    // The linking page was hidden explicitly above, and being in a layout does not undo that;
    // without this call it would stay blank.
    shownTab_->show();
}

// Builds the whole page from the controller's present state, including choices not saved yet. Each
// edit on it signals changed and so replaces the page, which is why the handlers read their
// widget's value before calling the controller.
QWidget *WhatsAppWorkflowPanel::routing()
{
    WhatsAppWorkflowController &state = *controller_;
    const bool ar = context_.isArabic();
    const bool busy = state.busy();
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("workflow-routing"));
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    QVBoxLayout *capacity = nullptr;
    column->addWidget(box(tab, "workflow-capacity", &capacity));
    // box() returned the card straight into the column; the layout's parent widget is that same
    // card.
    QWidget *card = capacity->parentWidget();
    capacity->addWidget(plainLabel(
        inlineText(ar, u"حد Meta الفعلي", u"Actual Meta capacity"), card, { .role = TextRole::titleSmall }));
    capacity->addWidget(plainLabel(state.capacity(), card, "workflow-meta-capacity"));
    capacity->addWidget(plainLabel(
        inlineText(ar,
            u"يحدده Meta ولا يُعدّل هنا. ليس رصيد رسائل مجاني أو حداً شهرياً. المتبقي غير معروض ما لم يقدمه Meta "
            u"بشكل موثوق.",
            u"Controlled by Meta, not editable here. It is not a free message balance or monthly cap. "
            u"Remaining "
            u"capacity is not shown without reliable Meta data."),
        card, { .role = TextRole::bodySmall }));
    // Empty when the policy carries no check time, and then the line is left out rather than shown
    // without a value.
    if (const QString checked = state.checkedAt(); !checked.isEmpty()) {
        capacity->addWidget(plainLabel(checked, card, "workflow-checked-at"));
    }
    if (state.owner()) {
        // Needs a ready connection, as the new figure is fetched from Meta; the limit already
        // known is shown either way.
        QPushButton *refresh = button(card, "workflow-refresh-capacity",
            inlineText(ar, u"تحديث من Meta", u"Refresh from Meta"), !busy && state.connectionReady());
        connect(refresh, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::refreshCapacity);
        capacity->addWidget(refresh, 0, Qt::AlignLeading);
    }

    // The switches depend on ownership and on no action running, not on the connection: choices
    // can be prepared beforehand, and just the subtitle tells whether sending still waits for it.
    // Other users get a note in their place.
    if (state.owner()) {
        QCheckBox *automation = ownerSwitch(tab, column, "workflow-auto-master",
            inlineText(ar, u"السماح بالإرسال الآلي عبر Meta", u"Allow automatic sending through Meta"),
            state.connectionReady() ? inlineText(
                ar, u"الاختيار لكل حالة أدناه؛ قد تُحتسب رسوم", u"Choose per case below; charges may apply")
                                    : inlineText(ar, u"يمكن تجهيز الخيارات؛ الإرسال ينتظر اكتمال الربط",
                                        u"Configure now; sending awaits connection"),
            state.automation(), !busy);
        connect(automation, &QCheckBox::toggled, controller_, &WhatsAppWorkflowController::setAutomation);
        QCheckBox *fallback = ownerSwitch(tab, column, "workflow-fallback-master",
            inlineText(ar, u"تحويل غير المرسل إلى بطاقات عند رفض Meta بسبب السعة",
                u"Convert unsent messages to cards on definite Meta capacity rejection"),
            inlineText(ar,
                u"يعمل فقط للحالات المختارة «آلي ثم يدوي». القبول الغامض أو قيود مكافحة الإزعاج تتطلب "
                u"مراجعة.",
                u"Only for “automatic then manual” cases. Ambiguous acceptance and anti-spam restrictions "
                u"require review."),
            state.fallback(), !busy);
        connect(fallback, &QCheckBox::toggled, controller_, &WhatsAppWorkflowController::setFallback);
    } else {
        column->addWidget(
            plainLabel(inlineText(ar, u"خياراتك لا تتجاوز سماح المالك بالأتمتة أو حد Meta الفعلي.",
                           u"Your choices remain subject to owner automation permission and actual "
                           u"Meta capacity."),
                tab, "workflow-owner-note"));
    }
    // Shown to owners and others alike. With the fallback switch off, setting one case to
    // "automatic_then_manual" brings it up on the redraw that follows, before anything is saved;
    // turning the switch on removes it the same way.
    if (state.handoffAwaitsOwner()) {
        QLabel *warning = plainLabel(inlineText(ar,
                                         u"التحويل لليدوي ينتظر سماح المالك بالمفتاح أعلاه. الردود تخضع أيضاً "
                                         u"لمفاتيح المالك في قسم الردود.",
                                         u"Manual handoff awaits the owner switch above. Replies also follow "
                                         u"the owner controls in the "
                                         u"replies section."),
            tab, "workflow-handoff-warning");
        tint(warning, context_.theme().actions.ignored);
        column->addWidget(warning);
    }

    // One row for each entry of workflowCases, in that order. The key names the row's widgets and
    // tells the controller which route an edit belongs to.
    for (const WorkflowChoice &workCase : workflowCases) {
        const QString key = QLatin1String(workCase.key);
        auto *row = new CaseRow(tab);
        row->setObjectName(QStringLiteral("workflow-row-") + key);
        row->row()->setContentsMargins(14, 10, 14, 10);
        // Label, method and template carry the stretch factors 2, 3 and 3: out of 800 pixels to
        // share they get 200, 300 and 300, as far as their minimum sizes allow.
        row->row()->addWidget(plainLabel(inlineText(ar, workCase.arabic, workCase.english), row,
                                  { .role = TextRole::titleSmall }),
            2);
        auto *delivery = new QComboBox();
        delivery->setObjectName(QStringLiteral("workflow-route-") + key);
        for (const WorkflowChoice &way : workflowDeliveries) {
            delivery->addItem(inlineText(ar, way.arabic, way.english), QLatin1String(way.key));
        }
        // Done before the connection below. findData() gives -1 for a key that is not in the list,
        // which would leave the box blank; workflowRoutes() reads an unknown delivery as "manual",
        // so a route from the policy has its entry.
        delivery->setCurrentIndex(delivery->findData(state.delivery(key)));
        delivery->setEnabled(!busy);
        // activated comes from the user's choice and not from setCurrentIndex(), so drawing the
        // row does not count as an edit. currentData() is evaluated before setDelivery() starts
        // the redraw that retires this very box.
        connect(delivery, &QComboBox::activated, controller_,
            [this, delivery, key] { controller_->setDelivery(key, delivery->currentData().toString()); });
        row->row()->addWidget(
            labelled(row, inlineText(ar, u"طريقة الإرسال", u"Sending method"), delivery), 3);
        auto *choice = new QComboBox();
        choice->setObjectName(QStringLiteral("workflow-template-") + key);
        // Carries an empty value, so choosing it stores "" as the template key and takes the
        // template off the case.
        choice->addItem(inlineText(ar, u"بلا قالب", u"No template"), QString());
        for (const ListOption &option : state.templateOptions(key)) {
            choice->addItem(option.label, option.value);
        }
        // A kept key outside the options shows no choice; it is saved back unchanged.
        const QString kept = state.templateKey(key);
        // An empty key skips findData(), which would match the "No template" entry, so a case
        // without a template shows a blank box until the user picks something.
        choice->setCurrentIndex(kept.isEmpty() ? -1 : choice->findData(kept));
        choice->setEnabled(!busy);
        connect(choice, &QComboBox::activated, controller_,
            [this, choice, key] { controller_->setTemplate(key, choice->currentData().toString()); });
        row->row()->addWidget(labelled(row, inlineText(ar, u"قالب الحالة", u"Case template"), choice), 3);
        column->addWidget(row);
    }

    // Enabled under the same two conditions save() tests. After a failed first load the rows show
    // default choices, and the missing policy keeps them from being saved over the office's own.
    QPushButton *save = button(tab, "workflow-save",
        inlineText(ar, u"حفظ خيارات الإرسال", u"Save sending choices"), !busy && state.policyRead());
    connect(save, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::save);
    column->addWidget(save, 0, Qt::AlignLeading);
    column->addWidget(
        plainLabel(inlineText(ar,
                       u"تظل الرسالة اليدوية في طابورها عند تغيير الخيارات؛ لا تُعاد آلياً بمجرد ارتفاع "
                       u"حد Meta.",
                       u"Manual messages remain in their queue when settings change; a higher Meta "
                       u"capacity does not automatically resend them."),
            tab, { .name = "workflow-footnote", .role = TextRole::bodySmall }));
    return tab;
}

// Draws the library for the chosen case from the controller's list model. Choosing another case or
// reloading resets that model and then signals changed, so the cards are rebuilt together with the
// rows they refer to.
QWidget *WhatsAppWorkflowPanel::templateLibrary()
{
    WhatsAppWorkflowController &state = *controller_;
    const bool ar = context_.isArabic();
    const bool busy = state.busy();
    auto *tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("workflow-templates"));
    auto *column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QPushButton *install = button(tab, "workflow-install-templates",
        inlineText(ar, u"إضافة القوالب الجاهزة للمكتب", u"Add ready templates to office"), !busy);
    connect(install, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::installTemplates);
    column->addWidget(install, 0, Qt::AlignLeading);
    QPushButton *compose
        = button(tab, "workflow-compose", inlineText(ar, u"تجهيز رسالة", u"Compose a message"), !busy);
    // compose() returns its task to the caller, so the click has to hand it to run(); the other
    // buttons call methods that do this themselves.
    connect(
        compose, &QPushButton::clicked, controller_, [this] { controller_->run(controller_->compose()); });
    column->addWidget(compose, 0, Qt::AlignLeading);
    // The counts are fixed wording, not taken from the library read, and have to be edited by hand
    // when the catalogue changes.
    column->addWidget(
        plainLabel(inlineText(ar,
                       u"8 حالات × 5 لغات. الإضافة تحفظ قوالب المكتب الموجودة دون استبدالها. اختر القالب "
                       u"لكل حالة من «خيارات الإرسال».",
                       u"8 cases × 5 languages. Installation preserves existing office templates. "
                       u"Assign templates on the Sending choices tab."),
            tab, { .role = TextRole::bodySmall }));
    column->addWidget(
        plainLabel(inlineText(ar,
                       u"تُعرض القوالب بالعربية دائماً. تُجهّز الرسالة بنسخة لغة الموكل تلقائياً، وتتوقف "
                       u"عند غياب نسخة صالحة بلغته.",
                       u"Templates are always displayed in Arabic. Sending selects the client-language "
                       u"version automatically and stops if a valid version is missing."),
            tab, { .name = "workflow-arabic-template-display", .role = TextRole::bodySmall }));
    auto *chips = new WrappingRow(8, tab);
    // The chips show the label but pass back the key as the server gave it. A library without
    // cases leaves the row empty.
    for (const ListOption &libraryCase : state.libraryCases()) {
        const QString key = libraryCase.value;
        auto *chip = new ReferenceChoice(
            libraryCase.label, outlinedIcon("folder_open"), key == state.libraryCase(),
            [this, key](bool) { controller_->setLibraryCase(key); }, chips);
        chip->setObjectName(QStringLiteral("workflow-case-") + key);
        chips->add(chip);
    }
    column->addWidget(chips);
    const RecordListModel &entries = state.entries();
    for (int row = 0; row < entries.rowCount(); ++row) {
        QVBoxLayout *inside = nullptr;
        QWidget *card = box(tab, "workflow-template-entry", &inside);
        QLabel *name = plainLabel(entries.value(row, "display_name").toString(), card, "workflow-entry-name");
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        inside->addWidget(name);
        inside->addWidget(plainLabel(entries.value(row, "body").toString(), card, "workflow-entry-body"));
        // An entry without a translation line gets no label, so no gap appears in its card.
        if (const QString line = entries.value(row, "translation").toString(); !line.isEmpty()) {
            inside->addWidget(plainLabel(
                line, card, { .name = "workflow-entry-translation", .role = TextRole::bodySmall }));
        }
        // True for the status "approved" alone; a draft or any other status takes the second
        // branch and is described as ready for manual use.
        if (entries.value(row, "approved").toBool()) {
            inside->addWidget(tintedLabel(inlineText(ar, u"معتمد من Meta", u"Meta approved"), Tint::success,
                card, { .name = "workflow-entry-approval" }));
        } else {
            QLabel *pending = plainLabel(inlineText(ar, u"جاهز لليدوي؛ يحتاج اعتماد Meta للآلي",
                                             u"Ready for manual use; Meta approval needed for automation"),
                card, "workflow-entry-approval");
            tint(pending, context_.theme().actions.ignored);
            inside->addWidget(pending);
        }
        auto *actions = new QHBoxLayout();
        QPushButton *edit = button(
            card, "workflow-edit", inlineText(ar, u"تحرير كإصدار جديد", u"Edit as new revision"), !busy);
        // The row number is captured by value and stays right because the cards are redrawn after
        // each reset of the model; edit() still checks its range.
        connect(edit, &QPushButton::clicked, controller_, [this, row] { controller_->edit(row); });
        actions->addWidget(edit);
        // An entry without an id can be edited into a new revision but has nothing to submit, so
        // it gets the edit button alone.
        if (entries.value(row, "hasId").toBool()) {
            const bool draft = entries.value(row, "draft").toBool();
            // The label follows the same draft test that requestApproval() uses to pick the step,
            // so the two must stay in agreement. An approved entry gets the refresh button as
            // well. Both steps need a ready connection, while editing does not.
            QPushButton *approval = button(card, draft ? "workflow-submit" : "workflow-refresh-approval",
                draft ? inlineText(ar, u"طلب اعتماد Meta", u"Submit to Meta")
                      : inlineText(ar, u"تحديث الاعتماد", u"Refresh approval"),
                !busy && state.connectionReady());
            connect(approval, &QPushButton::clicked, controller_,
                [this, row] { controller_->requestApproval(row); });
            actions->addWidget(approval);
        }
        actions->addStretch();
        inside->addLayout(actions);
        column->addWidget(card);
    }
    return tab;
}

// Creates the page once and returns the same widget from then on. On each call the part below the
// divider is built anew from the controller's state, while the lawyer's own mode above it keeps
// its widget and whatever it has loaded.
QWidget *WhatsAppWorkflowPanel::linking()
{
    WhatsAppWorkflowController &state = *controller_;
    const bool ar = context_.isArabic();
    const bool busy = state.busy();
    if (!linkingPage_) {
        linkingPage_ = new QWidget(this);
        linkingPage_->setObjectName(QStringLiteral("workflow-linking"));
        auto *column = new QVBoxLayout(linkingPage_);
        column->setContentsMargins(0, 0, 0, 0);
        personal_ = new WhatsAppPersonalChoice(context_, linkingPage_);
        column->addWidget(personal_);
        auto *divider = new QFrame(linkingPage_);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
    }
    // The cast holds because the layout set when the page was created is a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(linkingPage_->layout());
    // Everything under the lawyer's own mode is drawn anew.
    if (column->count() > 2) {
        // Item 0 is the lawyer's own mode and item 1 the divider, so item 2 is the body of the
        // previous drawing. On the first call there are just two items and nothing to retire.
        // Adding a widget to the kept part means changing both numbers here.
        retire(column->itemAt(2)->widget());
    }
    auto *body = new QWidget(linkingPage_);
    auto *inside = new QVBoxLayout(body);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(8);
    inside->addWidget(plainLabel(inlineText(ar, u"ربط رقم المكتب من هنا", u"Connect the office number here"),
        body, { .role = TextRole::titleSmall }));
    const struct {
        const char16_t *arabic;
        const char16_t *english;
    } steps[] = {
        { u"1. اختر بزنس اليدوي أو الربط الرسمي بالرقم نفسه",
            u"1. Choose manual Business or official same-number onboarding" },
        { u"2. راجع أثر الربط على الأجهزة قبل الموافقة", u"2. Review linked-device effects before agreeing" },
        { u"3. أكمل تحقق Meta في نافذته الرسمية ثم عد للتطبيق",
            u"3. Complete verification in Meta’s official window and return" },
        { u"4. حدّث الحالة واعتمد القوالب وحدد الموكل لاختبار رسالة",
            u"4. Refresh status, approve templates and select a client for a test" },
    };
    for (const auto &step : steps) {
        inside->addWidget(plainLabel(inlineText(ar, step.arabic, step.english), body));
    }
    // Readiness is tested first, so a connection that is both configured and ready counts as
    // ready; configured alone means that verification is still pending.
    const QString connection = state.connectionReady()
        ? inlineText(ar, u"الربط متحقق وجاهز", u"Connection verified and ready")
        : state.connectionConfigured()
        ? inlineText(
            ar, u"حُفظ الربط؛ التحقق ما زال قيد الاكتمال", u"Connection saved; verification is pending")
        : inlineText(ar, u"لم يُربط رقم المكتب بمنصة Meta", u"Office number is not connected to Meta");
    QLabel *stateLine
        = plainLabel(connection, body, { .name = "workflow-connection-state", .role = TextRole::titleSmall });
    if (state.connectionReady()) {
        tint(stateLine, Tint::success);
    }
    inside->addWidget(stateLine);
    // Shown whether or not the user may connect the number, as it also explains why a visible
    // connect button is disabled.
    if (!state.signupAvailable()) {
        inside->addWidget(
            plainLabel(inlineText(ar,
                           u"ربط Meta للمكاتب ينتظر إكمال إعداد المنصة من إدارتها. تستطيع استخدام بزنس "
                           u"اليدوي الآن.",
                           u"Office Meta onboarding awaits platform administration setup. Manual "
                           u"Business use remains available."),
                body, "workflow-signup-unavailable"));
    }
    auto *buttons = new WrappingRow(8, body);
    // A user who may not change the settings gets no button at all, while one who may sees it
    // disabled until signup is available. connectNumber() tests both conditions again.
    if (mayChangeWhatsAppSettings(context_)) {
        QPushButton *connectNumber = button(buttons, "workflow-connect-same-number",
            inlineText(ar, u"ربط بزنس بالرقم نفسه", u"Connect existing Business number"),
            !busy && state.signupAvailable());
        connect(
            connectNumber, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::connectNumber);
        buttons->add(connectNumber);
    }
    // The same full load as the refresh button in the header, so it also replaces unsaved sending
    // choices.
    QPushButton *refresh = button(buttons, "workflow-refresh-connection",
        inlineText(ar, u"تحديث حالة الربط", u"Refresh connection"), !busy);
    connect(refresh, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::load);
    buttons->add(refresh);
    // Enabled even during an action, because openWhatsApp() writes nothing and does not pass
    // through the busy check.
    QPushButton *open = button(
        buttons, "workflow-open-whatsapp", inlineText(ar, u"فتح تطبيق واتساب", u"Open WhatsApp app"), true);
    connect(open, &QPushButton::clicked, controller_, &WhatsAppWorkflowController::openWhatsApp);
    buttons->add(open);
    // Compares the session's role exactly; other roles, the office owner's included, do not get
    // this button.
    if (context_.session().role() == u"PLATFORM_OWNER") {
        QPushButton *setup = button(buttons, "workflow-platform-setup",
            inlineText(ar, u"تهيئة المنصة مرة واحدة", u"One-time platform setup"), !busy);
        connect(setup, &QPushButton::clicked, this, [this] {
            // The callback may be empty, and calling an empty std::function throws.
            if (onPlatformSetup_) {
                onPlatformSetup_();
            }
        });
        buttons->add(setup);
    }
    inside->addWidget(buttons);
    inside->addWidget(
        plainLabel(inlineText(ar,
                       u"بعد موافقة Meta يكتمل الإعداد تلقائيًا. إكمال الربط يفصل الأجهزة المرتبطة "
                       u"الحالية، وWhatsApp على Windows غير مدعوم بهذا المسار حالياً.",
                       u"Setup completes automatically after Meta approves it. Completing Coexistence "
                       u"unlinks existing companion devices, and WhatsApp for Windows is currently "
                       u"unsupported in this flow."),
            body, { .role = TextRole::bodySmall }));
    // Added last, which puts it at position 2, where the next call looks for it.
    column->addWidget(body);
    return linkingPage_;
}

} // namespace rarade

#include "moc_sending_workflow_panel.cpp"
