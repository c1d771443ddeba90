/*
 * Puts the calculators behind one page, with a rail of tiles when it is wide and a drop-down when
 * it is narrow. A single table fixes their order, and its index is shared by the tiles, the
 * drop-down entries and the stacked views. The controller loads the debt examples and holds the
 * chosen calculator; each changed() leads to refresh(), which shows the loading bar, the error or
 * the workspace. The workspace is built on the first refresh that finds the examples loaded, and a
 * calculator's page when it is first chosen.
 */
#include "app/calculators/pages/zeziv_calculators_page.h"

#include "app/calculators/debt_rule_controller.h"
#include "app/calculators/suite_rule_store.h"
#include "app/calculators/zeziv_debt_engine.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/fonts.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace rarade {

namespace {

Q_LOGGING_CATEGORY(lcCalculatorsHub, "rarade.calculators.hub", QtWarningMsg)

struct CalculatorRow {
    // The key by which the rest of the code knows the calculator: it selects the view factory and
    // ends the object names of the tile and the page.
    const char *code;
    const char16_t *label;
    const char16_t *subtitle;
    IconGlyph icon;
};

// The order of the rows is the order on screen and the index used for tiles, entries and views.
// The table is built on the first call and not changed afterwards, so pointers into it stay valid.
const std::vector<CalculatorRow> &calculatorRows()
{
    static const std::vector<CalculatorRow> rows = {
        { "debt", u"المديونية والأقساط", u"فعالة للمراجعة", filledIcon("account_balance") },
        { "inheritance", u"المواريث", u"فعالة للمراجعة", outlinedIcon("groups") },
        { "zakat", u"حاسبة الزكاة", u"نسخة مراجعة", filledIcon("sell") },
        { "labor", u"المستحقات العمالية", u"فعالة للمراجعة", filledIcon("work_outline") },
        { "deadlines", u"المواعيد والطعن", u"فعالة للمراجعة", outlinedIcon("event") },
        { "courtFees", u"الرسوم القضائية", u"فعالة للمراجعة", outlinedIcon("description") },
        { "alimony", u"متأخرات النفقة", u"فعالة للمراجعة", filledIcon("account_balance") },
        { "lawyerFees", u"أتعاب المحاماة", u"فعالة للمراجعة", filledIcon("balance") },
    };
    return rows;
}

// Null for an unknown code, which the label and subtitle lookups below turn into an empty string.
const CalculatorRow *rowOf(const QString &code)
{
    for (const CalculatorRow &row : calculatorRows()) {
        if (code == QLatin1String(row.code)) {
            return &row;
        }
    }
    return nullptr;
}

const QString loadErrorText = QStringLiteral("تعذر تحميل أمثلة الحاسبة.");

// A tile of the rail: the calculator's icon, label and subtitle; the brand colour when selected.
class CalculatorTile : public QAbstractButton {
public:
    CalculatorTile(const CalculatorRow &row, QWidget *parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("calculator-rail-") + QLatin1String(row.code));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // paintEvent() draws the background alone. The text set here is read back through text()
        // for the accessible name and the label.
        setText(QString::fromUtf16(row.label));
        setAccessibleName(text());
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 7, 8, 7);
        layout->setSpacing(8);
        const QColor onBrand = DesktopPalette::of(parent).onBrand();
        auto *icon = new OfficeIcon({ .glyph = row.icon, .size = 22, .color = onBrand }, this);
        // The icon and the labels let mouse events through, so a press anywhere on the tile
        // reaches the button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto *label = new QLabel(text(), this);
        label->setObjectName(QStringLiteral("label"));
        label->setWordWrap(true);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto *subtitle = new QLabel(QString::fromUtf16(row.subtitle), this);
        subtitle->setObjectName(QStringLiteral("subtitle"));
        QFont small = subtitle->font();
        small = scaledFont(small, 0.85);
        subtitle->setFont(small);
        for (QLabel *l : { label, subtitle }) {
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            // The tile's width is the rail's: the texts wrap inside it.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(onBrand)));
            texts->addWidget(l);
        }
        layout->addLayout(texts, 1);
    }

protected:
    // Replaces the button's usual look with a rounded fill; the icon and texts are child widgets
    // drawn over it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const DesktopPalette palette = DesktopPalette::of(this);
        // Being selected comes before hovering: a checked tile keeps the brand colour under the
        // mouse, and the others go from onBrand(20) to onBrand(40).
        const QColor fill = isChecked() ? palette.brand() : palette.onBrand(underMouse() ? 40 : 20);
        painter.setBrush(fill);
        // Two pixels stay free above and below, so a tile 50 high has a fill of 46. With the
        // column's spacing of 4, neighbouring fills are 8 apart.
        const QRectF r = QRectF(rect()).adjusted(0, 2, 0, -2);
        painter.drawPath(roundedPath(r, resolveCorners(Corners::all(14), layoutDirection())));
    }
};

} // namespace

// Collected once from the table. The position of a code here is its position everywhere on the
// page; "deadlines", for example, is 4.
const QStringList &calculatorCodes()
{
    static const QStringList codes = [] {
        QStringList out;
        for (const CalculatorRow &row : calculatorRows()) {
            out.append(QLatin1String(row.code));
        }
        return out;
    }();
    return codes;
}

QString calculatorLabel(const QString &code)
{
    const CalculatorRow *row = rowOf(code);
    return row ? QString::fromUtf16(row->label) : QString();
}

QString calculatorSubtitle(const QString &code)
{
    const CalculatorRow *row = rowOf(code);
    return row ? QString::fromUtf16(row->subtitle) : QString();
}

// The suite's own title list decides, so a calculator added there is recognised here without a
// change to the table.
bool isSuiteCalculator(const QString &code)
{
    for (const auto &[suiteCode, title] : suiteTitles()) {
        if (code == QString::fromStdString(suiteCode)) {
            return true;
        }
    }
    return false;
}

// Examples are returned once they have been both parsed and checked. An exception from either step
// is caught in loadExamples(), before the workspace has received anything.
Json checkedDebtExamples(const QByteArray &bytes)
{
    Json examples = json::parse(bytes);
    DebtWorkspace::checkExamples(examples);
    return examples;
}

// visited_ starts with the value of calculator_, and the workspace takes a reference to the debt
// rules, so the members must be declared in this order.
ZezivCalculatorsController::ZezivCalculatorsController(PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , calculator_(QStringLiteral("debt"))
    , visited_({ calculator_ })
    , debtRules_(new DebtRuleController(options_.debtRuleFetcher, this))
    , debtWorkspace_(new DebtWorkspace(*debtRules_, this))
{
    // The default is set here, before any use: loadExamples() calls the reader and suiteStore()
    // passes it on.
    if (!options_.readAsset) {
        options_.readAsset = readShippedAsset;
    }
    // Rule changes are passed on as the controller's own changed(), so the page has one signal to
    // follow.
    connect(debtRules_, &DebtRuleController::changed, this, &PageController::changed);
}

// Both rule holders are disposed of while the controller is still whole; as its children they are
// deleted after this body. The suite store is null when no suite calculator was opened.
ZezivCalculatorsController::~ZezivCalculatorsController()
{
    debtRules_->dispose();
    if (suiteStore_) {
        suiteStore_->dispose();
    }
}

void ZezivCalculatorsController::load()
{
    // An ApiFailure that gets this far is dropped on purpose: examples that fail to load are
    // already reported by loadExamples(), and a failed rule refresh leaves the loaded examples
    // usable.
    run(loadExamples(), [](const ApiFailure &) {});
}

// Loads the examples first and the rules second. Failing examples set the load error and end the
// task, so no rules are fetched for a page that cannot show its calculators.
Task<> ZezivCalculatorsController::loadExamples()
{
    bool loaded = false;
    try {
        // The wait is tied to the page's life through untilClosed(), so the lines after it do not
        // go on working for a closed page.
        auto bytes = co_await untilClosed(options_.readAsset(QString::fromLatin1(debtExamplesAsset)));
        debtWorkspace_->loadExamples(checkedDebtExamples(bytes));
        loaded = true;
    } catch (const AbortError &) {
        // An abort is no load failure: it is passed on without setting loadError_ or emitting
        // changed().
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcCalculatorsHub) << "debt examples refused:" << error.what();
    }
    if (!loaded) {
        loadError_ = loadErrorText;
        emit changed();
        co_return;
    }
    // Announced before the rules are fetched, so the calculators appear without waiting for the
    // server.
    emit changed();
    co_await untilClosed(debtRules_->refreshRules());
}

// An unknown code or the current one is ignored without a signal. That also covers the empty code
// the drop-down handler passes for an index outside the list.
void ZezivCalculatorsController::chooseCalculator(const QString &code)
{
    if (!calculatorCodes().contains(code) || code == calculator_) {
        return;
    }
    calculator_ = code;
    visited_.insert(code);
    emit changed();
}

bool ZezivCalculatorsController::canRefreshRules() const
{
    return debtRules_->canRefresh();
}

void ZezivCalculatorsController::refreshRules()
{
    run(untilClosed(debtRules_->refreshRules()), [](const ApiFailure &) {});
}

// Makes the store on the first call and returns the same one afterwards, so a session without
// suite calculators never creates it. The store is a child of the controller and ends with it.
SuiteRuleStore &ZezivCalculatorsController::suiteStore()
{
    if (!suiteStore_) {
        // The store's clock is only read.
        SuiteRuleStore::Options storeOptions { .clock = const_cast<Clock *>(&context().clock()),
            .readAsset = options_.readAsset };
        suiteStore_ = new SuiteRuleStore(options_.suiteRuleFetcher, std::move(storeOptions), this);
    }
    return *suiteStore_;
}

// The order matters: the stack and the error label exist before refresh() chooses between them,
// and changed() is connected before load() can cause it.
ZezivCalculatorsPage::ZezivCalculatorsPage(const PageContext &context, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new ZezivCalculatorsController(context, std::move(options), this))
    , body_(new QStackedWidget(this))
    , loadError_(new QLabel(loadErrorText, this))
{
    setObjectName(QStringLiteral("zezivCalculators"));
    // The calculators are Arabic only, whatever the language of the rest of the program.
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);

    auto *progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("calculators-loading"));
    // An empty range turns the bar into a busy indicator, as the length of the load is not known.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    auto *loading = new QWidget(this);
    auto *centred = new QVBoxLayout(loading);
    centred->addWidget(progress, 0, Qt::AlignCenter);
    // Must be the first page added, because refresh() selects it by index 0.
    body_->addWidget(loading);

    loadError_->setObjectName(QStringLiteral("calculators-load-error"));
    loadError_->setAlignment(Qt::AlignCenter);
    loadError_->setTextFormat(Qt::PlainText);
    body_->addWidget(loadError_);

    connect(controller_, &PageController::changed, this, &ZezivCalculatorsPage::refresh);
    refresh();
    controller_->load();
}

ZezivCalculatorsPage::~ZezivCalculatorsPage()
{
    // The calculators' pages go first, while the hub's state they refer to (the identity, the suite
    // store) still lives; then the state, which ends its work in flight.
    ZezivCalculatorsController *controller = std::exchange(controller_, nullptr);
    // Both are children of this widget and would be deleted anyway; deleting them by hand fixes
    // the order.
    delete body_;
    delete controller;
}

// Null before the workspace is built and for an unknown code. A calculator not opened yet gives
// its empty placeholder, not null.
QWidget *ZezivCalculatorsPage::view(const QString &code) const
{
    const int position = calculatorCodes().indexOf(code);
    if (!views_ || position < 0) {
        return nullptr;
    }
    return views_->widget(position);
}

bool ZezivCalculatorsPage::railShown() const
{
    // isHidden() asks about the rail itself; isVisible() would also be false while the page as a
    // whole is not on screen.
    return rail_ && !rail_->isHidden();
}

// Brings the widgets in line with the controller and may be called any number of times. The error
// is tested first, then loading, so the workspace is reached just when neither holds.
void ZezivCalculatorsPage::refresh()
{
    if (!controller_) {
        return;
    }
    if (controller_->loadError()) {
        body_->setCurrentWidget(loadError_);
        return;
    }
    if (controller_->loading()) {
        body_->setCurrentIndex(0);
        return;
    }
    if (!workspace_) {
        buildWorkspace();
    }
    const int position = calculatorCodes().indexOf(controller_->calculator());
    // Done before the view is selected, since replacing a placeholder can move the stack's current
    // index.
    ensureView(position);
    views_->setCurrentIndex(position);
    // The tiles have no exclusive group, so each one's mark is set here; otherwise the tile left
    // behind would stay checked.
    for (int i = 0; i < railTiles_.size(); ++i) {
        static_cast<QAbstractButton *>(railTiles_[i])->setChecked(i == position);
    }
    // Follows a choice made on the rail. Setting the index does not emit activated(), so it does
    // not return to chooseCalculator().
    if (choice_->currentIndex() != position) {
        choice_->setCurrentIndex(position);
    }
    body_->setCurrentWidget(workspace_);
}

// Builds the rail, the drop-down and the stack of views once. Both ways of choosing exist side by
// side, and placeNavigation() shows one of them.
void ZezivCalculatorsPage::buildWorkspace()
{
    workspace_ = new QWidget(this);
    auto *columns = new QHBoxLayout(workspace_);
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    auto *tiles = new QWidget;
    auto *tileColumn = new QVBoxLayout(tiles);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(4);
    auto *heading = new QLabel(QStringLiteral("الحاسبات"), tiles);
    heading->setObjectName(QStringLiteral("calculator-rail-heading"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont = scaledFont(headingFont, 1.2);
    heading->setFont(headingFont);
    heading->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(cssColor(DesktopPalette::of(tiles).onBrand())));
    tileColumn->addWidget(heading);
    for (const CalculatorRow &row : calculatorRows()) {
        auto *tile = new CalculatorTile(row, tiles);
        // The handler keeps the code as a string of its own, independent of the loop's row.
        const QString code = QLatin1String(row.code);
        connect(tile, &QAbstractButton::clicked, this, [this, code] {
            controller_->chooseCalculator(code);
            // A press on the tile shown unchecks it: the marks follow the calculator again.
            refresh();
        });
        tileColumn->addWidget(tile);
        railTiles_.append(tile);
    }
    tileColumn->addStretch(1);
    QScrollArea *scroll = scrollArea(nullptr, { .sideways = false });
    scroll->setWidget(tiles);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    rail_ = new OfficeSidebar(scroll, workspace_);
    rail_->setObjectName(QStringLiteral("calculator-rail"));
    rail_->setFixedWidth(railWidth);
    columns->addWidget(rail_);

    auto *main = new QVBoxLayout;
    main->setSpacing(8);
    picker_ = new QWidget(workspace_);
    auto *pickerRow = new QHBoxLayout(picker_);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    auto *pickerLabel = new QLabel(QStringLiteral("الحاسبة"), picker_);
    choice_ = new QComboBox(picker_);
    choice_->setObjectName(QStringLiteral("calculator-choice"));
    // Added in the order of calculatorCodes(), so the index of an entry is the position of its
    // calculator.
    for (const QString &code : calculatorCodes()) {
        choice_->addItem(calculatorLabel(code), code);
    }
    pickerLabel->setBuddy(choice_);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(choice_, 1);
    connect(choice_, &QComboBox::activated, this,
        [this](int index) { controller_->chooseCalculator(calculatorCodes().value(index)); });
    main->addWidget(picker_);

    views_ = new QStackedWidget(workspace_);
    views_->setObjectName(QStringLiteral("calculator-views"));
    // An empty widget holds the place of each calculator, so the stack's indexes match the codes
    // from the start and no page is built before it is chosen. built_ gets one entry for each.
    for (int i = 0; i < calculatorCodes().size(); ++i) {
        views_->addWidget(new QWidget);
        built_.append(false);
    }
    main->addWidget(views_, 1);
    columns->addLayout(main, 1);
    body_->addWidget(workspace_);
    // The page may already have its size, and resize events before this point found no rail to
    // place.
    placeNavigation();
}

// Puts the real page where the placeholder was, once for each position. A position of -1, from an
// unknown code, is ignored.
void ZezivCalculatorsPage::ensureView(int position)
{
    if (position < 0 || built_[position]) {
        return;
    }
    const QString code = calculatorCodes()[position];
    if (isSuiteCalculator(code)) {
        // The first suite calculator shown makes the store all five share.
        (void)controller_->suiteStore();
    }
    QWidget *page = nullptr;
    // A code without a factory still gets a page, one that says the calculator is not in this
    // build, so the position counts as built either way.
    if (const CalculatorViewFactory factory = calculatorViewFactory(code)) {
        page = factory({ context_, *controller_, code, views_ });
    } else {
        page = new NotInThisBuildPage(context_, views_);
    }
    page->setObjectName(QStringLiteral("calculator-") + code);
    QWidget *placeholder = views_->widget(position);
    // The new page pushes the placeholder one place on, and removing that restores the indexes
    // behind it. At position 2 the placeholder moves to 3, the stack briefly holds nine widgets,
    // and then position 3 is the fourth calculator again.
    views_->insertWidget(position, page);
    views_->removeWidget(placeholder);
    // removeWidget() takes the placeholder out of the stack without deleting it.
    placeholder->deleteLater();
    built_[position] = true;
}

// Shows the rail from railFromWidth upwards, that width included, and the drop-down below it.
// Before the workspace exists there is nothing to place.
void ZezivCalculatorsPage::placeNavigation()
{
    if (!rail_) {
        return;
    }
    const bool wide = width() >= railFromWidth;
    rail_->setVisible(wide);
    picker_->setVisible(!wide);
}

void ZezivCalculatorsPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNavigation();
}

// Translates the page's arguments into options. A missing "rule_readers" counts as false and
// leaves both fetchers empty.
QWidget *makeZezivCalculatorsPage(const PageContext &context, const PageArgs &args, QWidget *parent)
{
    ZezivCalculatorsPageOptions options;
    // The shell decides whether the session's server answers rule reads; without them the
    // calculators run on the shipped rules.
    if (json::boolean(args, "rule_readers").value_or(false)) {
        // The fetchers keep a plain pointer to the session's client, so the session must outlive
        // the page that calls them.
        ApiClient *api = &context.session().api();
        options.debtRuleFetcher
            = [api]() { return api->get(QStringLiteral("/zeziv/calculator-rules/debt")); };
        options.suiteRuleFetcher
            = [api]() { return api->get(QStringLiteral("/zeziv/calculator-rules/suite")); };
    }
    return new ZezivCalculatorsPage(context, std::move(options), parent);
}

} // namespace rarade

#include "moc_zeziv_calculators_page.cpp"
