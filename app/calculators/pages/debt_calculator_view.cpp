/*
 * Shows the debt portfolio as three editing tabs and a result tab, all drawn from one shared
 * workspace. Buttons and inputs change the workspace, whose changed signal comes back here: a
 * typed edit on an editing tab runs the stored refreshers, and other changes rebuild the parts. A
 * rebuild passes through a short-lived form that carries over inputs and kept widgets, then hands
 * back refreshers and kept widgets for the next round. The result tab takes an outcome from the
 * workspace's result state, stores it and draws totals, expandable rows and report actions from
 * it.
 */
#include "app/calculators/pages/debt_calculator_view.h"

#include "app/calculators/pages/debt_controls.h"
#include "app/calculators/pages/debt_report.h"
#include "app/calculators/pages/debt_tabs.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/notices.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace rarade {

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// Indexed by workspace_.step(), 0 to 3, so the order here must match the cases in rebuild().
const char *const stepLabels[] = { "الديون", "الأقساط", "الدفعات", "النتيجة" };

} // namespace

// The link opener is read from options_ because the parameter has already been moved from, so
// options_ must stay declared before controller_ in the class. The controller is a child of this
// widget and goes with it.
DebtCalculatorView::DebtCalculatorView(
    const PageContext &context, DebtWorkspace &workspace, DebtCalculatorViewOptions options, QWidget *parent)
    : QWidget(parent)
    , workspace_(workspace)
    , options_(std::move(options))
    , controller_(new DebtCalculatorController(context, workspace, options_.linkOpener, this))
    , scroll_(scrollArea(this, { .sideways = false }))
{
    setObjectName(QStringLiteral("debt-calculator"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_, 1);
    connect(&workspace_, &DebtWorkspace::changed, this, [this](bool structural) {
        // A typed edit on an editing tab keeps every widget and refreshes what depends on it.
        if (!structural && workspace_.step() == shownStep_ && shownStep_ < 3) {
            for (const std::function<void()> &refresh : refreshers_) {
                refresh();
            }
            return;
        }
        rebuild();
    });
    // Rule changes reach here through the controller and take the full rebuild, since they can
    // alter the refresh button as well as the status text.
    connect(controller_, &PageController::changed, this, [this] { rebuild(); });
    connect(controller_, &DebtCalculatorController::linkFailed, this,
        [this] { showLinkFailure(u8("تعذر فتح المرجع.")); });
    rebuild();
}

// The report action factory copies the page context but holds the hub by reference, so the hub
// must outlive the view.
QWidget *DebtCalculatorView::make(const CalculatorViewArgs &args)
{
    ZezivCalculatorsController &hub = args.hub;
    DebtCalculatorViewOptions options;
    options.linkOpener = hub.linkOpener();
    options.reportActions = [context = args.context, &hub](CalculatorReportBuilder builder) -> QWidget * {
        return new CalculatorReportActions(
            context, hub.officeIdentity(), std::move(builder), hub.reportOptions());
    };
    return new DebtCalculatorView(args.context, hub.debtWorkspace(), std::move(options), args.parent);
}

// Static, so that the controller can open the address without holding a view.
QString DebtCalculatorView::lawAddress()
{
    return QStringLiteral("https://") + QLatin1String(lawPortalHost)
        + QLatin1String(civilTransactionsLawPath);
}

// Draws the whole tab from the workspace. The order matters: collect the old inputs, note the
// focus, settle the step, build the parts, refill the two layouts, take back what the form
// gathered, then restore scroll and focus.
void DebtCalculatorView::rebuild()
{
    if (!content_) {
        // The tab's frame stays; each build lays its parts out in it again.
        content_ = new QWidget;
        content_->setObjectName(QStringLiteral("debt-workspace"));
        auto *layout = new QVBoxLayout(content_);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(12);
        card_ = new QFrame(content_);
        card_->setObjectName(QStringLiteral("debt-card"));
        card_->setFrameShape(QFrame::StyledPanel);
        auto *cardLayout = new QVBoxLayout(card_);
        cardLayout->setContentsMargins(16, 16, 16, 16);
        cardLayout->setSpacing(12);
        scroll_->setWidget(content_);
    }
    // The inputs of the last build, for the one of the same name (a typed edit's) to be kept.
    std::map<QString, QLineEdit *> retained;
    // emplace keeps the first input found under a name, so inputs that should survive need
    // distinct object names.
    for (QLineEdit *edit : content_->findChildren<QLineEdit *>()) {
        retained.emplace(edit->objectName(), edit);
    }
    // Moving the input being typed in to the new parts takes its focus; it is given back below.
    // The old parts, and with them every widget held here, are deleted only after this build.
    QWidget *const focused = window()->focusWidget();
    const bool sameStep = workspace_.step() == shownStep_;
    if (!sameStep) {
        // Entering the result tab starts with its rows closed; later rebuilds on that tab leave
        // openRows_ alone.
        if (workspace_.step() == 3) {
            openRows_.clear();
        }
        shownStep_ = workspace_.step();
        kept_.clear();
    }
    DebtForm form(workspace_, std::move(retained), std::move(kept_));

    QWidget *head = header(form);
    QWidget *editor = nullptr;
    switch (workspace_.step()) {
    case 0:
        editor = debtEditor(form);
        break;
    case 1:
        editor = scheduleEditor(form);
        break;
    case 2:
        editor = paymentEditor(form);
        break;
    default:
        editor = result(form);
        break;
    }
    QWidget *error = nullptr;
    // The result tab has no step error; on the other tabs the note disappears by returning null
    // once the step is valid.
    if (workspace_.step() < 3) {
        error = form.live([this]() -> QWidget * {
            if (workspace_.validStep()) {
                return nullptr;
            }
            const QString text = workspace_.error();
            auto *note = new DebtNote(text.isEmpty() ? u8("راجع البيانات المطلوبة.") : text);
            note->setObjectName(QStringLiteral("debt-step-error"));
            return note;
        });
    }
    DebtForm::refill(
        static_cast<QBoxLayout *>(card_->layout()), { editor, error, form.divider(), tabButtons(form) });
    auto *layout = static_cast<QBoxLayout *>(content_->layout());
    DebtForm::refill(
        layout, { head, card_, form.text(u8("مسودة محلية فقط؛ لا تُحفظ عند مغادرة هذه اللوحة."), true) });
    layout->addStretch(1);
    // Taken after the last part is built, since the header, editor, error note and buttons can
    // register with the form until then. The refreshers point into the new widgets and replace
    // those of the old ones, so a typed edit does not reach a retired widget.
    refreshers_ = form.takeRefreshers();
    kept_ = form.takeKept();

    // Another tab opens at its top; the same tab stays where the user was.
    if (!sameStep) {
        layout->activate();
        scroll_->verticalScrollBar()->setValue(0);
    }
    if (focused && content_->isAncestorOf(focused)) {
        focused->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *DebtCalculatorView::header(DebtForm &form)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    QLabel *title = form.heading(u8("الحاسبات القانونية"));
    QFont large = title->font();
    large = scaledFont(large, 1.3);
    title->setFont(large);
    layout->addWidget(title);
    auto *chip = new QLabel(u8("نسخة مراجعة"));
    chip->setObjectName(QStringLiteral("debt-review-chip"));
    chip->setStyleSheet(QStringLiteral("border: 1px solid %1; border-radius: 10px; padding: 2px 10px;")
                            .arg(Theme::of(this).scheme.outline.name()));
    layout->addWidget(form.row({ form.text(u8("المديونية والأقساط")), chip }));
    layout->addWidget(form.text(u8("بيانات مؤقتة؛ لا تُحفظ في القضايا أو حسابات المكتب."), true));
    layout->addWidget(stepIndicator());
    // Null means no notice is shown; being live, it can appear or go on a typed edit without a
    // rebuild.
    layout->addWidget(form.live([this]() -> QWidget * {
        if (workspace_.notice().isEmpty()) {
            return nullptr;
        }
        auto *notice = new DebtNote(workspace_.notice());
        notice->setObjectName(QStringLiteral("debt-notice"));
        return notice;
    }));
    layout->addWidget(form.live([this]() -> QWidget * {
        auto *rules = new DebtNote(workspace_.rulesStatus());
        rules->setObjectName(QStringLiteral("debt-rules-status"));
        return rules;
    }));
    if (workspace_.rules().canRefresh()) {
        std::function<void()> refresh;
        // While a check is running the action stays empty, so this button cannot start a second
        // one.
        if (!workspace_.rules().checkingRules()) {
            refresh = [this] { controller_->refreshRules(); };
        }
        QPushButton *button = form.button(
            u8("التحقق من تحديث القواعد"), std::move(refresh), false, QStringLiteral("debt-refresh-rules"));
        setButtonVariant(button, "text");
        button->setIcon(debtOfficeIcon(roundedIcon("refresh"), 18, this));
        layout->addWidget(form.row({ button }));
    }
    QWidget *picker = form.select(QStringLiteral("example"), u8("تجربة مثال جاهز"), QString(),
        workspace_.exampleChoices(), [this](const QString &code) { workspace_.chooseExample(code); });
    picker->setMaximumWidth(440);
    layout->addWidget(picker);
    return box;
}

QWidget *DebtCalculatorView::stepIndicator()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("debt-steps"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    const Theme &theme = Theme::of(this);
    for (int step = 0; step < 4; ++step) {
        // Steps count from 0 but are shown from 1, so step 2 reads as 3 followed by the payments
        // label.
        auto *label = new QLabel(QString::number(step + 1) + u8(" · ") + u8(stepLabels[step]));
        label->setObjectName(QStringLiteral("debt-step-%1").arg(step));
        const bool open = step == workspace_.step();
        // The scheme's error colour marks the open step here; it does not signal a fault.
        const QColor colour = open ? theme.scheme.error : theme.scheme.onSurface;
        label->setStyleSheet(
            QStringLiteral("color: %1;%2").arg(colour.name(), open ? u8(" font-weight: bold;") : QString()));
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return box;
}

QWidget *DebtCalculatorView::tabButtons(DebtForm &form)
{
    std::vector<QWidget *> buttons;
    const int step = workspace_.step();
    std::function<void()> back;
    // The first tab has nowhere to go back to, so its button gets an empty action.
    if (step > 0) {
        back = [this] { workspace_.back(); };
    }
    buttons.push_back(form.button(u8("السابق"), std::move(back)));
    if (step < 3) {
        QPushButton *next = form.button(
            step == 2 ? u8("عرض النتيجة") : u8("متابعة"), [this] { workspace_.forward(); }, true,
            QStringLiteral("calculator-next"));
        // A typed edit does not rebuild the buttons, so the enabled state is set once now and
        // again through onTyped. The captured button stays valid because the next rebuild replaces
        // this refresher together with it.
        const auto enable = [this, next] { next->setEnabled(workspace_.validStep()); };
        enable();
        form.onTyped(enable);
        buttons.push_back(next);
    } else {
        // From the result, these jump straight to payments (step 2) or debts (step 0), while the
        // back button goes through workspace_.back().
        buttons.push_back(form.button(u8("تعديل الدفعات"), [this] { workspace_.openStep(2); }));
        buttons.push_back(form.button(u8("تعديل الديون والأقساط"), [this] { workspace_.openStep(0); }));
    }
    return form.row(buttons);
}

// Open or closed is remembered in openRows_ under key, because each rebuild makes a new row
// widget. The key must be stable and unique on the tab; callers cast the returned widget to
// DebtExpandable to fill its body.
QWidget *DebtCalculatorView::expandable(const QString &key, const QString &title, const QString &subtitle)
{
    auto *row = new DebtExpandable(title, subtitle, openRows_.contains(key));
    row->setObjectName(QStringLiteral("debt-row-") + key);
    connect(row, &DebtExpandable::toggled, this, [this, key](bool open) {
        if (open) {
            openRows_.insert(key);
        } else {
            openRows_.erase(key);
        }
    });
    return row;
}

QWidget *DebtCalculatorView::result(DebtForm &form)
{
    DebtResultState state = workspace_.resultState();
    if (state.kind != DebtResultState::Kind::ready) {
        // An empty outcome replaces the last one, so figures from an earlier ready result do not
        // linger.
        shownOutcome_ = DebtOutcome();
        QWidget *only = form.note(state.text);
        only->setObjectName(QStringLiteral("debt-result-stopped"));
        return only;
    }
    // Kept in a member because the report builder reads it later, after this function has
    // returned.
    shownOutcome_ = DebtOutcome::of(state.outcome);
    return fullResult(form, shownOutcome_);
}

QWidget *DebtCalculatorView::fullResult(DebtForm &form, const DebtOutcome &outcome)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("debt-result"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(form.heading(u8("نتيجة المديونية")));
    // The builder reads the workspace and shownOutcome_ at the moment the actions call it, not a
    // copy made now. Without a factory the result has no report actions.
    if (options_.reportActions) {
        layout->addWidget(
            options_.reportActions([this] { return debtCalculatorReport(workspace_, shownOutcome_); }));
    }
    // A change of date on this tab takes the full rebuild, which asks the workspace for the
    // outcome again.
    layout->addWidget(form.dateField(QStringLiteral("result-asOf"), u8("الحساب حتى تاريخ"),
        debtText(workspace_.portfolio(), "asOf"), [this](const QString &text) { workspace_.setAsOf(text); }));

    auto *total = new QWidget;
    total->setObjectName(QStringLiteral("debt-result-total"));
    auto *totalLayout = new QVBoxLayout(total);
    totalLayout->setContentsMargins(0, 0, 0, 0);
    // Pending money is received but not allocated, and is not yet taken off the balance, so the
    // label changes to say the figure comes before it.
    QLabel *totalLabel
        = form.text(outcome.pending > 0 ? u8("الرصيد قبل حسم غير المخصص") : u8("إجمالي أصل الديون المتبقي"));
    totalLabel->setObjectName(QStringLiteral("debt-result-total-label"));
    QLabel *totalAmount = form.heading(debtAmount(outcome.remaining) + u8(" ر.ع."));
    totalAmount->setObjectName(QStringLiteral("debt-result-total-amount"));
    QFont large = totalAmount->font();
    large = scaledFont(large, 1.6);
    totalAmount->setFont(large);
    totalLayout->addWidget(totalLabel);
    totalLayout->addWidget(totalAmount);
    layout->addWidget(total);
    if (outcome.pending > 0) {
        layout->addWidget(form.note(
            u8("غير مخصص ") + debtAmount(outcome.pending) + u8(" ر.ع. لم يُحسم من الأرصدة أو المتأخر.")));
    }

    struct Figure {
        const char *label;
        const char *key;
        qint64 baisa;
    };
    std::vector<QWidget *> figures;
    for (const Figure figure : { Figure { "متأخر", "overdue", outcome.overdue },
             Figure { "يستحق اليوم", "dueToday", outcome.dueToday },
             Figure { "مستقبل", "future", outcome.future } }) {
        auto *cell = new QWidget;
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 24, 0);
        cellLayout->addWidget(form.text(u8(figure.label), true));
        QLabel *amount = form.heading(debtAmount(figure.baisa));
        amount->setObjectName(QStringLiteral("debt-result-") + QLatin1String(figure.key));
        cellLayout->addWidget(amount);
        figures.push_back(cell);
    }
    layout->addWidget(form.row(figures));
    if (outcome.unapplied > 0) {
        layout->addWidget(form.note(
            u8("سداد غير مطبق ") + debtAmount(outcome.unapplied) + u8(" ر.ع. لا يُنقل إلى هدف آخر تلقائيًا.")));
    }
    // Receipts dated after the calculation date are left out of the result and reported here by
    // total.
    if (outcome.futureReceipts > 0) {
        layout->addWidget(form.note(
            u8("دفعات لاحقة لتاريخ الحساب ") + debtAmount(outcome.futureReceipts) + u8(" ر.ع. مستبعدة.")));
    }

    for (const DebtOutcome::Debt &debt : outcome.debts) {
        // The debt- prefix keeps a debt's key apart from the fixed keys details and references in
        // openRows_. Using the id rather than the position keeps the right row open when the debts
        // change order.
        auto *row = static_cast<DebtExpandable *>(expandable(QStringLiteral("debt-") + debt.id, debt.title,
            u8("الأصل ") + debtAmount(debt.principal) + u8(" · المطبق ") + debtAmount(debt.applied)
                + u8(" · المتبقي ") + debtAmount(debt.remaining)));
        // Instalments of all debts share one list, which is scanned once per debt: with two debts
        // and five instalments, three of them the first debt's, the first row gets three lines and
        // the second two.
        for (const DebtOutcome::Row &instalment : outcome.rows) {
            if (instalment.debtId != debt.id) {
                continue;
            }
            QLabel *line = form.text(u8("القسط ") + QString::number(instalment.number) + u8(" · ")
                + instalment.due + u8("\n") + u8("القسط ") + debtAmount(instalment.amount) + u8(" · المطبق ")
                + debtAmount(instalment.paid) + u8(" · المتبقي ") + debtAmount(instalment.remaining));
            line->setObjectName(QStringLiteral("debt-instalment-row"));
            row->body()->addWidget(line);
        }
        layout->addWidget(row);
    }

    auto *details = static_cast<DebtExpandable *>(
        expandable(QStringLiteral("details"), u8("تفاصيل تخصيص الدفعات والمطابقة"), QString()));
    // Prints the outcome's own numbers as an equation, for example 1000 − 400 = 600; nothing here
    // recomputes or checks them.
    details->body()->addWidget(form.text(u8("الأصل ") + debtAmount(outcome.principal) + u8(" − المطبق ")
        + debtAmount(outcome.applied) + u8(" = المتبقي ") + debtAmount(outcome.remaining)));
    // Splits what was received three ways, for example 500 = 400 applied + 60 unallocated + 40 not
    // applied.
    details->body()->addWidget(form.text(u8("المقبوض ") + debtAmount(outcome.received) + u8(" = مطبق ")
        + debtAmount(outcome.applied) + u8(" + غير مخصص ") + debtAmount(outcome.pending) + u8(" + غير مطبق ")
        + debtAmount(outcome.unapplied)));
    for (const DebtOutcome::Log &log : outcome.logs) {
        QStringList lines;
        // A payment after the calculation date gets a single line and no split, as it has no part
        // in the figures.
        if (log.future) {
            lines.append(u8("لاحقة لتاريخ الحساب"));
        } else {
            // One line per allocation of the payment, then a closing line for whatever found no
            // place, printed even when both amounts are zero.
            for (const DebtOutcome::Allocation &allocation : log.allocations) {
                lines.append(allocation.title + u8(" / القسط ") + QString::number(allocation.number)
                    + u8(": ") + debtAmount(allocation.amount));
            }
            lines.append(
                u8("غير مخصص ") + debtAmount(log.pending) + u8(" · غير مطبق ") + debtAmount(log.unapplied));
        }
        QLabel *title = form.text(u8("دفعة ") + QString::number(log.index + 1) + u8(" · ") + log.date
            + u8(" · ") + debtAmount(log.amount));
        title->setObjectName(QStringLiteral("debt-log-title"));
        QLabel *subtitle = form.text(lines.join(u'\n'), true);
        subtitle->setObjectName(QStringLiteral("debt-log-subtitle"));
        details->body()->addWidget(title);
        details->body()->addWidget(subtitle);
    }
    layout->addWidget(details);

    auto *references = static_cast<DebtExpandable *>(
        expandable(QStringLiteral("references"), u8("المراجع وحدود الحساب"), QString()));
    // Fixed wording: the limits and rules quoted here do not follow the code and have to be edited
    // by hand when those change.
    references->body()->addWidget(form.text(u8("المواد 235–243 من قانون المعاملات المدنية. المادة 237 لا "
                                               "تعني الأقدم تلقائيًا. تخصيصك بيانات للمحاكاة وليس "
                                               "فصلًا في نزاع. التجربة لا تشمل فوائد أو غرامات أو تعجيلًا أو "
                                               "مقاصة أو إبراء. حتى 6 ديون و36 قسطًا و20 دفعة "
                                               "و30 تخصيصًا. يستحق اليوم منفصل عن المتأخر. الدفعات بالتاريخ "
                                               "ثم الإدخال؛ تعادل الاستحقاق بترتيب الديون "
                                               "والأقساط.")));
    QPushButton *law = form.button(
        u8("فتح القانون العماني"), [this] { controller_->openLaw(); }, false,
        QStringLiteral("debt-open-law"));
    setButtonVariant(law, "text");
    references->body()->addWidget(form.row({ law }));
    layout->addWidget(references);
    return box;
}

// The notice goes on the window's board, outside this widget's own layout, and is shown for the 4
// seconds the controller sets.
void DebtCalculatorView::showLinkFailure(const QString &text)
{
    NoticeBoard::of(window(), controller_->context().timers())
        ->show(text, DebtCalculatorController::linkFailureShownFor);
}

} // namespace rarade

#include "moc_debt_calculator_view.cpp"
