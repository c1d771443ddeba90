/*
 * Builds the page of one calculator: a fixed frame with rules line, examples, step chips and
 * navigation, around a body that shows either a question step or the result. User actions go to
 * the controller, and its signals bring the page up to date. Its changed signal leads to redraw,
 * which keeps or replaces the body's controls, while typed leads to afterTyping, which only
 * refreshes what is already there. The wizard behind the controller holds the step, notice and
 * confirmation, so the page reads them anew each time. The frame must be built before the first
 * redraw, which writes into its widgets.
 */
#include "app/calculators/pages/suite_page.h"

#include "app/calculators/pages/suite_page_controller.h"

#include "app/calculators/pages/suite_step_builder.h"
#include "app/calculators/pages/suite_widgets.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace rarade {

namespace {

const QString chipTexts[] = { QStringLiteral("1 · الأساس"), QStringLiteral("2 · الوقائع"),
    QStringLiteral("3 · المبالغ والمراجعة"), QStringLiteral("4 · النتيجة") };

} // namespace

// --- the page ---

ZezivSuitePage::ZezivSuitePage(const PageContext &context, const QString &code, SuiteRuleStore &store,
    CalculatorOfficeIdentity &identity, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , identity_(identity)
    , options_(std::move(options))
    , controller_(new SuitePageController(context, code, store, options_.openLink, this))
{
    setObjectName(QStringLiteral("suite-page-") + code);
    // The calculators are Arabic only and always right to left.
    setLayoutDirection(Qt::RightToLeft);
    // Only this calculator has target lists. For the others the pointers stay null, which
    // rebuildTargets takes as its sign to do nothing.
    if (code == QLatin1String("alimony")) {
        allTargets_ = new QStandardItemModel(this);
        monthTargets_ = new QStandardItemModel(this);
    }
    buildFrame();
    connect(controller_, &PageController::changed, this, &ZezivSuitePage::redraw);
    connect(controller_, &SuitePageController::typed, this, &ZezivSuitePage::afterTyping);
    connect(controller_, &SuitePageController::referenceFailed, this,
        [this] { context_.notice(this, QStringLiteral("تعذر فتح رابط المرجع.")); });
    // The first drawing is asked for directly, without waiting for a signal from the controller.
    redraw();
}

ZezivSuitePage::~ZezivSuitePage() = default;

SuiteWizard &ZezivSuitePage::wizard()
{
    return controller_->wizard();
}

const QString &ZezivSuitePage::code() const
{
    return controller_->code();
}

void ZezivSuitePage::buildFrame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const auto [scroll, content, column]
        = scrollingPart(this, { .sideways = false, .margins = QMargins(24, 20, 24, 24), .spacing = 10 });
    scroll_ = scroll;
    scroll_->setObjectName(QStringLiteral("suite-scroll-") + code());
    outer->addWidget(scroll_);

    column->addWidget(suiteBoldLabel(suiteTitle(json::toStd(code())), 18, content));
    rulesLine_ = suitePlainLabel(QString(), content);
    rulesLine_->setObjectName(QStringLiteral("suite-rules-") + code());
    column->addWidget(rulesLine_);
    staleLine_ = suitePlainLabel(
        QStringLiteral("تعذر الاتصال؛ تستخدم آخر حزمة معروفة مع إبقاء أي إيقاف سابق."), content);
    column->addWidget(staleLine_);
    // Without a store that can refresh, the button is not created at all, so later uses of
    // refresh_ have to check for null.
    if (controller_->store().canRefresh()) {
        refresh_ = suiteIconButton(QStringLiteral("التحقق من تحديث القواعد"), filledIcon("refresh"), content);
        refresh_->setObjectName(QStringLiteral("suite-refresh-rules"));
        connect(refresh_, &QPushButton::clicked, controller_, &SuitePageController::refreshRules);
        auto *row = new QHBoxLayout;
        row->addWidget(refresh_);
        row->addStretch();
        column->addLayout(row);
    }
    column->addWidget(suitePlainLabel(
        QStringLiteral("بيانات مؤقتة في نسخة المراجعة؛ لا تُسجل في قضية أو حسابات المكتب."), content));

    examples_ = new QComboBox(content);
    examples_->setObjectName(QStringLiteral("suite-examples-") + code());
    examples_->setPlaceholderText(QStringLiteral("تجربة مثال"));
    examples_->setAccessibleName(QStringLiteral("تجربة مثال"));
    // The width follows the minimum length set below, not the longest example, so a long label
    // cannot widen the page.
    examples_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    examples_->setMinimumContentsLength(16);
    examples_->setItemDelegate(new SuiteChoiceDelegate(examples_));
    for (const auto &[label, scenario] : suiteExamples(json::toStd(code()), context_.clock())) {
        examples_->addItem(label);
    }
    // With no current entry the box shows its placeholder text instead of the first example.
    examples_->setCurrentIndex(-1);
    // The signal comes from the user's choice only, so filling the box above loads nothing, and
    // choosing the same example again loads it again. The example is passed on by its label, which
    // therefore has to identify it.
    connect(examples_, &QComboBox::activated, this,
        [this](int index) { controller_->loadExample(examples_->itemText(index)); });
    auto *exampleRow = new QHBoxLayout;
    exampleRow->addWidget(examples_, 1);
    exampleRow->addStretch(1);
    column->addLayout(exampleRow);

    auto *chips = new SuiteFlowRow(content);
    for (int i = 0; i < 4; ++i) {
        auto *chip = new QPushButton(chipTexts[i], chips);
        chip->setObjectName(QStringLiteral("suite-step-%1-%2").arg(code()).arg(i));
        // A click toggles a checkable button by itself; syncFrame then sets the marks to match the
        // wizard's step.
        chip->setCheckable(true);
        // The result is reached only through the forward button.
        connect(chip, &QPushButton::clicked, this, [this, i] { controller_->chooseStep(i); });
        chips->add(chip);
        chips_.push_back(chip);
    }
    column->addWidget(chips);

    notice_ = suitePlainLabel(QString(), content);
    notice_->setObjectName(QStringLiteral("suite-notice-") + code());
    column->addWidget(notice_);

    card_ = new PlainCard(content);
    auto *cardColumn = new QVBoxLayout(card_);
    cardColumn->setContentsMargins(18, 16, 18, 16);
    cardColumn->setSpacing(12);
    body_ = new QWidget(card_);
    cardColumn->addWidget(body_);
    auto *divider = new QFrame(card_);
    divider->setFrameShape(QFrame::HLine);
    cardColumn->addWidget(divider);
    auto *nav = new QHBoxLayout;
    back_ = new QPushButton(QStringLiteral("السابق"), card_);
    back_->setObjectName(QStringLiteral("suite-back-") + code());
    forward_ = new QPushButton(card_);
    forward_->setObjectName(QStringLiteral("suite-next-") + code());
    forward_->setDefault(true);
    edit_ = new QPushButton(QStringLiteral("تعديل البيانات"), card_);
    edit_->setObjectName(QStringLiteral("suite-edit-") + code());
    connect(back_, &QPushButton::clicked, controller_, &SuitePageController::back);
    connect(forward_, &QPushButton::clicked, controller_, &SuitePageController::forward);
    connect(edit_, &QPushButton::clicked, controller_, &SuitePageController::editAnswers);
    nav->addWidget(back_);
    nav->addStretch();
    nav->addWidget(forward_);
    nav->addWidget(edit_);
    cardColumn->addLayout(nav);
    column->addWidget(card_);
    column->addStretch();
}

// Brings the frame in line with the store and the wizard without touching the body. Steps 0 and 1
// can always go forward, step 2 offers the result once the facts are confirmed, and step 3 hides
// the forward button and shows the edit button instead. Back is disabled on step 0.
void ZezivSuitePage::syncFrame()
{
    const SuiteRuleStore &store = controller_->store();
    const std::optional<SuiteRules> &rules = store.rules();
    // Until the store has rules, the line says that they are loading.
    rulesLine_->setText(rules ? isolatedNumbers(rules->label()) : QStringLiteral("جار تحميل قواعد الحاسبة…"));
    staleLine_->setVisible(store.stale());
    if (refresh_) {
        refresh_->setEnabled(!store.loading());
    }
    notice_->setText(wizard().notice());
    notice_->setVisible(!wizard().notice().isEmpty());
    const int step = wizard().step();
    for (int i = 0; i < 4; ++i) {
        chips_[static_cast<std::size_t>(i)]->setChecked(i == step);
    }
    back_->setEnabled(step > 0);
    forward_->setVisible(step < 3);
    forward_->setText(step == 2 ? QStringLiteral("عرض النتيجة") : QStringLiteral("متابعة"));
    forward_->setEnabled(step < 2 || (step == 2 && wizard().confirmed()));
    edit_->setVisible(step == 3);
}

// Fills two lists from the same choices, the entry's key going into UserRole and its label into
// the text. With one empty key and two months, allTargets_ gets three entries and monthTargets_
// two.
void ZezivSuitePage::rebuildTargets()
{
    if (!allTargets_) {
        return;
    }
    SuiteChoices choices = wizard().alimonyTargets();
    // Refilled, the lists reset every select on them: only when the months or names changed.
    if (targets_ == choices) {
        return;
    }
    const auto fill = [&choices](QStandardItemModel *model, bool withEmpty) {
        QList<QStandardItem *> items;
        items.reserve(static_cast<qsizetype>(choices.size()));
        for (const auto &[key, label] : choices) {
            if (key.empty() && !withEmpty) {
                continue;
            }
            auto *item = new QStandardItem(isolatedNumbers(label));
            item->setData(json::fromStd(key), Qt::UserRole);
            items.append(item);
        }
        // In one insertion: every select on the list hears of it once, not once an entry.
        model->clear();
        // The model takes ownership of the items here, and deletes them when it is next cleared.
        model->invisibleRootItem()->appendRows(items);
    };
    fill(allTargets_, true);
    // An override always names a month: without a ledger there is nothing to choose.
    fill(monthTargets_, false);
    // Moved only after both fills, because the lambda reads choices by reference.
    targets_ = std::move(choices);
}

// Draws the body for the wizard's current state, then the frame, and puts the scroll position
// back. The target lists are refilled before the questions are drawn, so that selects on them find
// the current entries.
void ZezivSuitePage::redraw()
{
    const int scrolled = scroll_->verticalScrollBar()->value();
    syncers_.clear();
    rebuildTargets();
    const int step = wizard().step();
    // The same question step of the same revision: its controls stay and take the new values.
    const bool inPlace = step < 3 && step == drawnStep_ && wizard().revision() == drawnRevision_;
    drawnStep_ = step;
    drawnRevision_ = wizard().revision();
    if (inPlace) {
        // The cast relies on the other branch, which gives each new body a QVBoxLayout.
        drawQuestions(static_cast<QVBoxLayout *>(body_->layout()));
        // What the step no longer shows: out of the page now, deleted when the loop next turns
        // (one of them may be the control whose signal is running).
        if (!kept_.isEmpty()) {
            // One parent without a window on screen collects the leftovers, so a single
            // deleteLater takes them all.
            auto *gone = new QWidget;
            for (const KeptControl &control : std::as_const(kept_)) {
                control.widget->hide();
                control.widget->setParent(gone);
            }
            gone->deleteLater();
        }
    } else {
        // The kept controls belong to the body about to go, so none may be offered to the new
        // drawing.
        kept_.clear();
        // The old controls may be the ones whose signal is running: they go when the loop next turns.
        QWidget *old = body_;
        old->hide();
        body_ = new QWidget(card_);
        // The layout hands back the item it no longer holds.
        delete static_cast<QVBoxLayout *>(card_->layout())->replaceWidget(old, body_);
        old->setParent(nullptr);
        old->deleteLater();
        auto *layout = new QVBoxLayout(body_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        if (step < 3) {
            drawQuestions(layout);
        } else {
            drawResult(layout);
        }
        // A child created under a parent that is already visible stays hidden until it is shown.
        body_->show();
    }
    // This drawing's controls become the ones the next redraw may keep. The moved-from container
    // is cleared explicitly, since a move does not promise to leave it empty.
    kept_ = std::move(drawn_);
    drawn_.clear();
    keys_.clear();
    syncFrame();
    // The new content is laid out before the old position is set, so that the position is applied
    // to the content's new height and not to the previous one.
    scroll_->widget()->layout()->activate();
    scroll_->verticalScrollBar()->setValue(scrolled);
}

// The light path while the user types: no control is replaced, so the field being edited stays as
// it is. The target lists come before the syncers, which may then rely on them, and the frame
// comes last because the forward button depends on the answers.
void ZezivSuitePage::afterTyping()
{
    rebuildTargets();
    for (const auto &sync : syncers_) {
        sync();
    }
    syncFrame();
}

void ZezivSuitePage::drawQuestions(QVBoxLayout *layout)
{
    SuiteStepBuilder b(*this, layout, body_);
    buildSuiteQuestions(json::toStd(code()), wizard().step(), b);
    // The last question step ends with the confirmation, without which syncFrame keeps the forward
    // button disabled.
    if (wizard().step() == 2) {
        b.check("factsConfirmed",
            QStringLiteral("راجعت صحة البيانات والسند وأساس التطبيق القانوني لهذه المسألة."));
    }
    if (wizard().step() == 2) {
        // The panel is placed under a key made from its content, so a changed list of references
        // comes with a different key.
        b.place(QStringLiteral("references|") + referencesKey(), [this] { return referencesPanel(body_); });
    }
    b.finish();
}

// Ends in one of three ways: a stop shows its text alone, an error shows the blocked title, the
// reason and the references, and otherwise the summary, report buttons, table, details and
// references follow in that order.
void ZezivSuitePage::drawResult(QVBoxLayout *layout)
{
    if (const std::optional<QString> stop = controller_->resultStop()) {
        QLabel *note = suitePlainLabel(*stop, body_);
        note->setObjectName(QStringLiteral("suite-restriction-") + code());
        layout->addWidget(note);
        return;
    }
    // Shared, because the report callback below outlives this call and must still find the outcome
    // that is on screen.
    auto outcome = std::make_shared<const SuiteOutcome>(controller_->outcome());
    if (outcome->error) {
        QLabel *title = suiteBoldLabel(QStringLiteral("النتيجة موقوفة"), 13, body_);
        title->setObjectName(QStringLiteral("suite-result-blocked"));
        layout->addWidget(title);
        layout->addWidget(suitePlainLabel(*outcome->error, body_));
        layout->addWidget(referencesPanel(body_));
        return;
    }
    QLabel *title = suiteBoldLabel(QStringLiteral("نتيجة ") + suiteTitle(json::toStd(code())), 15, body_);
    title->setObjectName(QStringLiteral("suite-result-") + code());
    layout->addWidget(title);
    for (const QString &line : outcome->summary) {
        layout->addWidget(suitePlainLabel(isolatedNumbers(line), body_));
    }
    SuitePageController *controller = controller_;
    // The report is made only when the callback is run, and from the whole outcome, not from the
    // shortened table below.
    layout->addWidget(new CalculatorReportActions(
        context_, identity_, [controller, outcome] { return controller->report(*outcome); }, options_.reports,
        body_));

    std::vector<ReferenceTableColumn> heads;
    for (const QString &column : outcome->columns) {
        heads.push_back({ textPiece(column) });
    }
    std::vector<ReferenceTableRow> rows;
    const int total = static_cast<int>(outcome->rows.size());
    // Limits the widgets' share of a long result: the table stops at shownRows, while a shorter
    // one is shown in full.
    for (int i = 0; i < std::min(total, shownRows); ++i) {
        ReferenceTableRow row;
        for (const QString &cell : outcome->rows[static_cast<std::size_t>(i)]) {
            row.cells.push_back(suiteCellPiece(cell));
        }
        rows.push_back(std::move(row));
    }
    // The minimum width grows with the number of columns, so a table of six asks for twice the
    // width of a table of three.
    auto *table = new ReferenceTable(std::move(heads), std::move(rows),
        suiteColumnMinWidth * static_cast<int>(outcome->columns.size()), body_);
    table->setObjectName(QStringLiteral("suite-table-") + code());
    layout->addWidget(table);
    // The sentence has its 60 written out, so it must be changed together with shownRows. The
    // number filled in is the full count.
    if (total > shownRows) {
        layout->addWidget(suitePlainLabel(
            QStringLiteral("يعرض هنا أول 60 صفًا من %1. التقرير المصدّر يتضمن جميع الصفوف.").arg(total),
            body_));
    }
    // Capturing outcome by reference is enough here, since panel runs the filling function before
    // it returns.
    layout->addWidget(panel(
        QStringLiteral("suite-details-") + code(), QStringLiteral("تفاصيل الحساب وحدوده"),
        [&outcome](QVBoxLayout *inner) {
            for (const QString &line : outcome->notes) {
                inner->addWidget(suitePlainLabel(isolatedNumbers(line), inner->parentWidget()));
            }
        },
        body_));
    layout->addWidget(referencesPanel(body_));
}

// Joins the step with the title, articles and url of each reference, so a change in any of them,
// or in their order, changes the key.
QString ZezivSuitePage::referencesKey() const
{
    QStringList parts = { QString::number(controller_->wizard().step()) };
    for (const SuiteReference &reference : controller_->references()) {
        parts << reference.title << reference.articles << reference.url;
    }
    return parts.join(QLatin1Char('|'));
}

// The step is part of the name, so a panel opened on one step does not appear open on another.
QWidget *ZezivSuitePage::referencesPanel(QWidget *parent)
{
    const QString key = QStringLiteral("suite-references-%1-%2").arg(code()).arg(wizard().step());
    return panel(
        key, QStringLiteral("المراجع وحدود التطبيق وتحديث القواعد"),
        [this](QVBoxLayout *inner) {
            QWidget *parent = inner->parentWidget();
            int i = 0;
            for (const SuiteReference &reference : controller_->references()) {
                auto *line = new QPushButton(parent);
                line->setObjectName(QStringLiteral("suite-reference-%1-%2").arg(code()).arg(i++));
                line->setFlat(true);
                line->setCursor(Qt::PointingHandCursor);
                line->setText(reference.title + QLatin1Char('\n') + QStringLiteral("المواد / البنود ")
                    + reference.articles);
                line->setStyleSheet(QStringLiteral("text-align: right; padding: 4px;"));
                // Copied for the click handler, which runs long after the loop's reference has
                // gone.
                const QString url = reference.url;
                connect(line, &QPushButton::clicked, this, [this, url] { controller_->openReference(url); });
                inner->addWidget(line);
            }
            inner->addWidget(
                suitePlainLabel(QStringLiteral("تعتمد النتيجة على الوقائع والسند المحددين. التحديث القانوني "
                                               "يحتاج مراجعة بشرية ونشر إصدار قواعد متوافق؛ لا تُفعل نصوص من "
                                               "الإنترنت تلقائيًا."),
                    parent));
        },
        parent);
}

// The open state is remembered by key in the page, not in the widget, so a panel that a redraw
// creates again comes back as the user left it. A key not met before starts closed.
QWidget *ZezivSuitePage::panel(
    const QString &key, const QString &title, const std::function<void(QVBoxLayout *)> &fill, QWidget *parent)
{
    auto *panel = new SuitePanel(title, panelsOpen_.value(key, false), parent);
    panel->setObjectName(key);
    connect(panel, &SuitePanel::toggled, this, [this, key](bool open) { panelsOpen_[key] = open; });
    fill(panel->bodyLayout());
    return panel;
}

// Only the report options are passed on; the page's other options, openLink among them, keep their
// defaults. The store and the identity are the hub's own, handed over by reference, so they must
// outlive the page.
QWidget *makeSuiteView(const CalculatorViewArgs &args)
{
    return new ZezivSuitePage(args.context, args.code, args.hub.suiteStore(), args.hub.officeIdentity(),
        { .reports = args.hub.reportOptions() }, args.parent);
}

} // namespace rarade
