/*
 * Builds the widget trees of three editing tabs from the workspace's current state. Each tab reads
 * the selected debt and the portfolio as JSON and makes inputs whose callbacks write straight back
 * to the workspace, so the tabs hold no state of their own. Texts and buttons that depend on what
 * is being typed are handed to the form as lambdas, which read the workspace again whenever they
 * run. Payment cards go one step further: each has a signature of all it shows, by which the form
 * can tell whether the card it already has still fits.
 */
#include "app/calculators/pages/debt_tabs.h"

#include "app/calculators/zeziv_debt_engine.h"

#include <nlohmann/json.hpp>

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

namespace rarade {

namespace {

// Serves the Arabic labels and also the mode codes compared further down, so that both sides of
// those comparisons are QString.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The codes become QString because the form's pickers work with QString codes; the chosen one
// comes back through setSource. The order of debtSourceKinds() is the order in the picker.
DebtChoices sourceChoices()
{
    DebtChoices choices;
    for (const auto &[code, label] : debtSourceKinds()) {
        choices.emplace_back(QString::fromStdString(code), label);
    }
    return choices;
}

// The head shared by the debts tab and the schedules tab, so a debt can be switched in either. The
// buttons are created before the picker but placed below it.
QWidget *debtPicker(DebtForm &form)
{
    DebtWorkspace &ws = form.workspace();
    // A typed count can reach the limit of instalments.
    QWidget *buttons = form.live([&ws] {
        // Built afresh on every run, so a button exists only while the workspace allows its
        // action. With neither action allowed, the row is empty.
        std::vector<QWidget *> shown;
        if (ws.canAddDebt()) {
            shown.push_back(DebtForm::button(
                u8("إضافة دين"), [&ws] { ws.addDebt(); }, false, QStringLiteral("calculator-add-debt")));
        }
        if (ws.canRemoveDebt()) {
            shown.push_back(DebtForm::button(u8("حذف هذا الدين"), [&ws] { ws.removeDebt(); }));
        }
        return DebtForm::row(shown);
    });
    // With no debt selected the id is empty, and the picker is asked to show no particular entry.
    const QString shown = ws.debt() ? debtText(*ws.debt(), "id") : QString();
    QWidget *picker = form.select(QStringLiteral("active"), u8("الدين الذي تعدله"), shown,
        ws.debtChoices(false), [&ws](const QString &id) { ws.selectDebt(id); });
    // A typed name is shown in the picker at once.
    auto *box = picker->findChild<QComboBox *>();
    // The callback keeps the combo box itself, found among the descendants of what select
    // returned, so it must not run once the picker is gone. Only labels are rewritten: the ids and
    // the current entry stay, so typing a title never switches debts.
    form.onTyped([&ws, box] {
        const DebtChoices choices = ws.debtChoices(false);
        // Bounded by both lists, since they may differ in length for a moment: with 3 entries in
        // the box and 2 choices in the workspace, only entries 0 and 1 are renamed.
        for (int i = 0; i < box->count() && std::size_t(i) < choices.size(); ++i) {
            box->setItemText(i, isolatedNumbers(choices[std::size_t(i)].second));
        }
    });
    return form.column({ picker, buttons, form.divider() });
}

} // namespace

// Shows the selected debt's own fields between the picker and the question about the whole
// portfolio. Without a selected debt the fields are left out, while the picker and the question
// remain.
QWidget *debtEditor(DebtForm &form)
{
    DebtWorkspace &ws = form.workspace();
    const Json *debt = ws.debt();
    std::vector<QWidget *> parts = { form.heading(u8("ما الديون المطلوب حسابها؟")), debtPicker(form) };
    if (debt) {
        // The id is part of each input's name, such as "title-" followed by the id, so inputs of
        // two debts never share a name when the user switches between them.
        const QString id = debtText(*debt, "id");
        // Typed inputs are filled with debtShownValue, which also shows a stored number; pickers
        // use debtText, because their value is a text code. The setters get no id: the workspace
        // decides which debt is current.
        parts.push_back(form.fields({
            form.field(
                u8("title-") + id, u8("اسم الدين"), debtShownValue(*debt, "title"),
                [&ws](const QString &text) { ws.setTitle(text); }, true),
            form.select(u8("source-") + id, u8("السند"), debtText(*debt, "source"), sourceChoices(),
                [&ws](const QString &code) { ws.setSource(code); }),
            form.field(u8("principal-") + id, u8("أصل الدين · ر.ع."), debtShownValue(*debt, "principal"),
                [&ws](const QString &text) { ws.setPrincipal(text); }),
            form.select(u8("mode-") + id, u8("جدول الاستحقاق"), debtText(*debt, "mode"), debtScheduleModes(),
                [&ws](const QString &code) { ws.setScheduleMode(code); }),
        }));
    }
    // The answer belongs to the portfolio, not to one debt, hence the fixed name without an id.
    parts.push_back(form.select(QStringLiteral("sameParties"),
        u8("الديون بين الدائن والمدين نفسيهما وبالريال؟"), debtText(ws.portfolio(), "sameParties"),
        debtSamePartiesChoices(), [&ws](const QString &code) { ws.setSameParties(code); }));
    parts.push_back(form.text(u8("أدخل كل التزام مرة واحدة؛ لا تضف أصل الدين وأقساطه كديون مستقلة.")));
    return form.column(parts);
}

// The schedule takes one of three shapes by the debt's mode: "custom" lists every instalment,
// "monthly" asks for a count and a first due date, and any other mode asks for the first due date
// alone.
QWidget *scheduleEditor(DebtForm &form)
{
    DebtWorkspace &ws = form.workspace();
    const Json *debt = ws.debt();
    std::vector<QWidget *> parts = { form.heading(u8("مبالغ الأقساط ومواعيدها")), debtPicker(form) };
    if (debt && debtText(*debt, "mode") == u8("custom")) {
        parts.push_back(form.text(u8("يجب أن يساوي مجموع الأقساط أصل الدين.")));
        // Counts from 1 for the label only. The callbacks use the instalment's id, so removing an
        // earlier one cannot redirect them to another instalment.
        int number = 0;
        for (const Json &item : debtListOf(*debt, "items")) {
            // Copied and captured by value: item refers into the workspace's JSON, which may have
            // changed by the time a callback runs.
            const QString id = debtText(item, "id");
            parts.push_back(form.divider());
            parts.push_back(form.row({ form.text(u8("القسط ") + QString::number(++number)),
                form.iconButton(outlinedIcon("delete_outline"), u8("حذف القسط"),
                    [&ws, id] { ws.removeInstalment(id); }) }));
            parts.push_back(form.fields({
                form.dateField(u8("due-") + id, u8("تاريخ الاستحقاق"), debtShownValue(item, "due"),
                    [&ws, id](const QString &text) { ws.setInstalmentDue(id, text); }),
                form.field(u8("amount-") + id, u8("مبلغ القسط"), debtShownValue(item, "amount"),
                    [&ws, id](const QString &text) { ws.setInstalmentAmount(id, text); }),
            }));
        }
        std::vector<QWidget *> buttons;
        // Checked once while the tab is built, unlike the buttons in debtPicker, so this button
        // appears or goes with the next rebuild.
        if (ws.canAddInstalment()) {
            buttons.push_back(form.button(u8("إضافة قسط"), [&ws] { ws.addInstalment(); }));
        }
        buttons.push_back(
            form.button(u8("مطابقة أصل الدين مع الجدول"), [&ws] { ws.matchPrincipalToSchedule(); }));
        parts.push_back(form.row(buttons));
        // The sum is read inside the lambda, so each run takes it from the workspace again instead
        // of repeating the value from when the tab was built.
        parts.push_back(form.liveText(
            [&ws] { return u8("مجموع الجدول: ") + debtAmount(ws.scheduleTotal()) + u8(" ر.ع."); }));
    } else if (debt) {
        const QString id = debtText(*debt, "id");
        std::vector<QWidget *> inputs;
        // Only a monthly schedule has a count to ask for. The other modes that reach this branch
        // go straight to the first due date.
        if (debtText(*debt, "mode") == u8("monthly")) {
            inputs.push_back(form.field(u8("count-") + id, u8("عدد الأقساط"), debtShownValue(*debt, "count"),
                [&ws](const QString &text) { ws.setCount(text); }));
        }
        inputs.push_back(form.dateField(u8("first-") + id, u8("تاريخ أول استحقاق"),
            debtShownValue(*debt, "firstDue"), [&ws](const QString &text) { ws.setFirstDue(text); }));
        parts.push_back(form.fields(inputs));
        parts.push_back(
            form.text(u8("يُحافظ على يوم البداية، ويستخدم آخر يوم عند غيابه. فرق البيسات في القسط الأخير.")));
    }
    // Stored in the portfolio and common to all debts, so it is offered even when no debt is
    // selected.
    parts.push_back(form.dateField(QStringLiteral("asOf"), u8("الحساب حتى تاريخ"),
        debtShownValue(ws.portfolio(), "asOf"), [&ws](const QString &text) { ws.setAsOf(text); }));
    return form.column(parts);
}

namespace {

// A split is addressed by its payment's id and its place in the list, as it has no id of its own
// here. The captured positions hold only until the list changes; paymentSignature includes the
// payment's whole JSON, so a changed list gives a new signature and thereby a new card.
QWidget *splitCard(DebtForm &form, const QString &paymentId, const Json &line, int position)
{
    DebtWorkspace &ws = form.workspace();
    // For payment "p1" and position 0 the key is "p1-0", so the amount input is named
    // "split-amount-p1-0", while its heading shows the number 1.
    const QString key = paymentId + u'-' + QString::number(position);
    const QString debtId = debtText(line, "debtId");
    // The targets offered depend on the debt chosen just above them, so another debt needs another
    // list. That is why paymentSignature takes in the targets of every split.
    return form.column({
        form.row({ form.text(u8("تخصيص ") + QString::number(position + 1)),
            form.iconButton(outlinedIcon("close"), u8("حذف التخصيص"),
                [&ws, paymentId, position] { ws.removeSplit(paymentId, position); }) }),
        form.select(u8("split-debt-") + key, u8("الدين"), debtId, ws.debtChoices(true),
            [&ws, paymentId, position](const QString &id) { ws.setSplitDebt(paymentId, position, id); }),
        form.select(u8("split-item-") + key, u8("الوجهة داخل الدين"), debtText(line, "instId"),
            ws.splitTargets(debtId),
            [&ws, paymentId, position](const QString &id) { ws.setSplitTarget(paymentId, position, id); }),
        form.field(u8("split-amount-") + key, u8("المبلغ المخصص"), debtShownValue(line, "amount"),
            [&ws, paymentId, position](
                const QString &text) { ws.setSplitAmount(paymentId, position, text); }),
        form.divider(),
    });
}

// Date, amount and mode are shown for every payment; the mode then decides what follows. "debt"
// asks for the target debt, "all" adds a note, "split" lists the allocations, and any other mode
// adds nothing.
QWidget *paymentCard(DebtForm &form, const Json &payment, int position)
{
    DebtWorkspace &ws = form.workspace();
    const QString id = debtText(payment, "id");
    const QString mode = debtText(payment, "mode");
    std::vector<QWidget *> parts = {
        form.divider(),
        form.row({ form.text(u8("دفعة ") + QString::number(position + 1)),
            form.iconButton(
                outlinedIcon("delete_outline"), u8("حذف الدفعة"), [&ws, id] { ws.removePayment(id); }) }),
        form.fields({
            form.dateField(u8("payment-date-") + id, u8("تاريخ الدفعة"), debtShownValue(payment, "date"),
                [&ws, id](const QString &text) { ws.setPaymentDate(id, text); }),
            form.field(u8("payment-amount-") + id, u8("مبلغ الدفعة"), debtShownValue(payment, "amount"),
                [&ws, id](const QString &text) { ws.setPaymentAmount(id, text); }),
        }),
        form.select(u8("payment-mode-") + id, u8("طريقة تخصيص الدفعة"), mode, debtPaymentModes(),
            [&ws, id](const QString &code) { ws.setPaymentMode(id, code); }),
    };
    if (mode == u8("debt")) {
        parts.push_back(
            form.select(u8("payment-debt-") + id, u8("الدين المستهدف"), debtText(payment, "debtId"),
                ws.debtChoices(true), [&ws, id](const QString &debtId) { ws.setPaymentDebt(id, debtId); }));
    } else if (mode == u8("all")) {
        parts.push_back(form.note(
            u8("اختيارك يؤكد وجود تخصيص أو اتفاق يجيز هذا الترتيب، وليس استنتاجًا آليًا من المادة 237.")));
    } else if (mode == u8("split")) {
        // Starts at 0 and follows the stored order, because the workspace's split setters are
        // given this same position.
        int line = 0;
        for (const Json &split : debtListOf(payment, "splits")) {
            parts.push_back(splitCard(form, id, split, line++));
        }
        if (ws.canAddSplit()) {
            parts.push_back(form.row({ form.button(u8("إضافة تخصيص"), [&ws, id] { ws.addSplit(id); }) }));
        }
        parts.push_back(form.liveText(
            [&ws, id] { return u8("مجموع التخصيصات: ") + debtAmount(ws.splitTotal(id)) + u8(" ر.ع."); }));
    }
    return form.column(parts);
}

// Everything a payment's card shows: the same, the card is kept.
QString paymentSignature(const DebtWorkspace &ws, const Json &payment, int position)
{
    // The payment's JSON alone is not enough: the position sets the heading's number, and
    // canAddSplit() depends on more than this payment's fields yet decides whether the add button
    // is there.
    QStringList parts = { QString::number(position), QString::fromStdString(payment.dump()),
        ws.canAddSplit() ? QStringLiteral("more") : QString() };
    // Adds codes and labels alike, so renaming a debt in another tab changes the signature
    // although the payment itself is unchanged.
    const auto choices = [&parts](const DebtChoices &options) {
        for (const auto &[code, label] : options) {
            parts << code << label;
        }
    };
    choices(ws.debtChoices(true));
    for (const Json &split : debtListOf(payment, "splits")) {
        choices(ws.splitTargets(debtText(split, "debtId")));
    }
    // The separator is a control character, which typed text hardly contains. Joined without one,
    // the parts "a", "bc" and "ab", "c" would give the same signature.
    return parts.join(QChar(0x1f));
}

} // namespace

// Cards are looked up by payment id and compared by signature, so an edit to one payment need not
// disturb the inputs of the others.
QWidget *paymentEditor(DebtForm &form)
{
    DebtWorkspace &ws = form.workspace();
    std::vector<QWidget *> parts = {
        form.heading(u8("كيف خُصصت كل دفعة؟")),
        form.text(u8("غير المخصص يبقى للمراجعة. ترتيب الأقدم اختيار تؤكده بحسب السند.")),
    };
    int position = 0;
    for (const Json &payment : debtListOf(ws.portfolio(), "payments")) {
        // A separate copy for the card, as position moves on. Being part of the signature, it also
        // renews the headings: when the first of two payments is removed, the second goes from 1
        // to 0, its signature differs and its heading changes from 2 to 1.
        const int at = position++;
        // The builder refers to payment and form by reference, so it has to run within this call
        // and must not be stored for later.
        parts.push_back(
            form.kept(QStringLiteral("payment-") + debtText(payment, "id"), paymentSignature(ws, payment, at),
                [&form, &payment, at] { return paymentCard(form, payment, at); }));
    }
    if (ws.canAddPayment()) {
        parts.push_back(form.row({ form.button(u8("إضافة دفعة"), [&ws] { ws.addPayment(); }) }));
    }
    return form.keptColumn(QStringLiteral("payments"), parts);
}

} // namespace rarade
