/*
 * Draws one office module as a scrolled page and redraws the whole body whenever its state reports
 * a change or a resize crosses a layout breakpoint. The ModulePageState holds the records, paging,
 * search and order; the page reads them while drawing and sends clicks back to it. Each redraw
 * makes a new body of heading, actions and content, and addContent picks the builder by module
 * key, with listBody for the rest. Directories, registers, the search control and some panels are
 * made once, moved out of the old body before it is retired and placed into the new one, so they
 * keep their own view state.
 */
#include "app/modules/module_page.h"

#include "app/cases/case_directory.h"
#include "app/cases/weekly_sessions.h"
#include "app/cases/work_register.h"
#include "app/clients/directory/client_directory.h"
#include "app/modules/action_bar.h"
#include "app/modules/finance_panels.h"
#include "app/modules/module_cards.h"
#include "app/modules/module_keys.h"
#include "app/modules/record_table.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/office/device_directory.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/scroll_place.h"
#include "app/ui/page/not_in_this_build_page.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = new UserText(text, TextStyle { .size = 18, .weight = 700 }, parent);
    alignAtReadingStart(label);
    return label;
}

// The records of the list for the registers of other parts of the program, which convert them
// into their own models.
std::vector<Json> recordsOf(const RecordListModel &rows)
{
    std::vector<Json> records;
    records.reserve(size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        records.push_back(rows.record(row));
    }
    return records;
}

// Holds a persistent piece in a redrawn body: shown again under its new parent.
void place(QVBoxLayout *layout, QWidget *piece, QWidget *parent)
{
    // Changing the parent hides a widget in Qt, even one that was visible, so the show() below is
    // needed each time.
    piece->setParent(parent);
    layout->addWidget(piece);
    piece->show();
}

} // namespace

ModulePage::ModulePage(const PageContext &context, QString module, ModulePageOptions options,
    NamedPageFactory namedPage, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , module_(std::move(module))
    , namedPage_(std::move(namedPage))
{
    // Copied first, because the options are moved into the state on the next line.
    const QString initial = options.initialSearch;
    state_ = new ModulePageState(context_, module_, std::move(options), this);
    state_->setHost(this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("moduleSearch"));
    // The text is set before textChanged is connected, so the initial search does not come back to
    // the state as an edit.
    search_->setText(initial);
    search_->hide();
    connect(search_, &QLineEdit::textChanged, state_, &ModulePageState::setSearch);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = scrollArea(this, { .name = "moduleScroll" });
    layout->addWidget(scroll_);
    connect(state_, &PageController::changed, this, &ModulePage::rebuild);
    place_ = new ScrollPlace(scroll_);
    // The watch tells the page that the choice between the lone dashboard and the office home may
    // have changed. Only an answer that differs from the one last drawn costs a redraw.
    if (is(module_, "dashboard") && state_->options().dashboardAlone.watch) {
        state_->options().dashboardAlone.watch(this, [this] {
            if (dashboardAlone() != alone_) {
                rebuild();
            }
        });
    }
    // The first draw comes last, since rebuild uses the state, the search field, the scroll area
    // and place_.
    rebuild();
}

ModulePage::~ModulePage() = default;

void ModulePage::setSearchText(const QString &text)
{
    // A changed text reaches the state through textChanged, just as typing does; setting the same
    // text again sends nothing.
    search_->setText(text);
}

void ModulePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    state_->shownAgain();
}

int ModulePage::shapeOf(int width) const
{
    // Packs the breakpoints a width has passed into bits, so two widths with the same number get
    // the same layout. A page 800 wide gives 1 | 2 = 3, and one 1300 wide gives 7. A builder that
    // starts to depend on another width needs a bit here, or a resize across that width will not
    // redraw it.
    int shape = (width >= 600 ? 1 : 0) | (width >= 700 ? 2 : 0) | (width >= 1250 ? 4 : 0);
    if (is(module_, "dashboard")) {
        // The office home's builders measure the window, not the page.
        const int outer = window()->width();
        // The window's bits sit above the page's: a page 800 wide in a window 900 wide gives 3 | 8
        // | 16 = 27.
        shape |= (outer >= 800 ? 8 : 0) | (outer >= 850 ? 16 : 0) | (outer >= 1250 ? 32 : 0);
    }
    return shape;
}

void ModulePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Dragging the window edge sends many resize events; only one that crosses a breakpoint
    // redraws, and the layouts stretch the body for the others.
    if (shapeOf(event->size().width()) != shape_) {
        rebuild();
    }
}

QWidget *ModulePage::orderControl(QWidget *field)
{
    // Modules without a server-side order use the bare field, and orderSearch_ then stays unset,
    // which is why the callers test it before use.
    if (!state_->sortedRegister()) {
        return field;
    }
    // The wrapper is remembered so that later redraws can show the state's current order in it.
    // This runs while a persistent search control is being made, not on each redraw.
    orderSearch_ = new RegisterSearch(field, state_->order(), context_.isArabic(),
        [this](RegisterOrder order) { state_->chooseOrder(order); });
    orderSearch_->setObjectName(QStringLiteral("orderSearch"));
    return orderSearch_;
}

QWidget *ModulePage::named(const QString &name, const PageArgs &args, QWidget *parent)
{
    // Without a factory the reader gets a placeholder page. A factory that is set must return a
    // widget, because the result is named straight away; "SettingsHub" becomes
    // "named-SettingsHub".
    QWidget *page = namedPage_ ? namedPage_(name, args, parent) : new NotInThisBuildPage(context_, parent);
    page->setObjectName(QStringLiteral("named-") + name);
    return page;
}

QWidget *ModulePage::recordTable(
    const QString &key, const RecordListModel &rows, QWidget *parent, std::optional<int> shownRows)
{
    RecordTableOptions options;
    options.pageModule = module_;
    // Stays empty for the tables that are asked for without a row limit, such as the employees of
    // "hr".
    options.shownRows = shownRows;
    // The table hands back its own key with the record, so a row of the employees table opens as
    // an employee although the page's module is "hr".
    options.onOpen
        = [this](const Json &record, const QString &tableKey) { state_->openRecord(record, tableKey); };
    auto *table = new RecordTable(context_.strings(), key, rows, std::move(options), parent);
    table->setObjectName(QStringLiteral("records-") + key);
    return table;
}

QWidget *ModulePage::heading(QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    // The same 600 limit as the lowest bit of shapeOf, so crossing it redraws the heading.
    const bool narrow = width() < 600;
    // Made without a parent: the header or the layout it is put into below takes it over.
    auto *refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("refresh"));
    refresh->setToolTip(context_.strings()(QStringLiteral("refresh")));
    // On a narrow page the button lies on the banner and needs the colour meant for a primary
    // background. Finance has its own header at every width, so it keeps the primary colour.
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 22,
        narrow && !is(module_, "finance") ? theme.scheme.onPrimary : theme.scheme.primary));
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, state_, &ModulePageState::reload);
    if (is(module_, "finance")) {
        auto *header = new ReferencePageHeader(context_.strings()(QStringLiteral("finance")),
            context_.text("إدارة أموال المكتب", "Office financial management"),
            filledIcon("account_balance_wallet"), refresh, parent);
        header->setObjectName(QStringLiteral("heading"));
        return header;
    }
    const QString title = modules::title(context_.strings(), module_);
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("heading"));
    if (narrow) {
        auto *grid = new QGridLayout(holder);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(new MobilePageBanner(title, holder), 0, 0);
        // Shares the banner's cell. It joins the holder after the banner and is therefore stacked
        // above it, where it can be seen and clicked. The trailing edge follows the layout
        // direction, so it is the left corner in a right-to-left layout.
        grid->addWidget(refresh, 0, 0, Qt::AlignTop | Qt::AlignTrailing);
        return holder;
    }
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *label = new UserText(
        title, theme.text[TextRole::headlineSmall].merged(TextStyle { .weight = 700 }), holder);
    label->setObjectName(QStringLiteral("moduleTitle"));
    alignAtReadingStart(label);
    row->addWidget(label, 1);
    row->addWidget(refresh);
    return holder;
}

QWidget *ModulePage::pagination(QWidget *parent)
{
    // An unknown total counts as no records.
    const qint64 total = state_->total().value_or(0);
    const int pages = pageCount(total, ModulePageState::pageSize);
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("pagination"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *pager = new Pager(
        context_.strings()(QStringLiteral("previous")), context_.strings()(QStringLiteral("next")), holder);
    pager->setObjectName(QStringLiteral("pager"));
    // An empty list still reads as page 1 of 1, not 1 of 0.
    pager->setPage(state_->page(), std::max(1, pages));
    // Next is allowed while records remain after this page. With P records a page and 2P + 1 in
    // total, page 2 allows it (2P < 2P + 1) and page 3 does not. The product is taken in 64 bits
    // to match the total.
    pager->setAllowed(state_->page() > 1, qint64(state_->page()) * ModulePageState::pageSize < total);
    pager->previousButton()->setToolTip(context_.strings()(QStringLiteral("previous")));
    pager->nextButton()->setToolTip(context_.strings()(QStringLiteral("next")));
    connect(pager, &Pager::previousClicked, state_, &ModulePageState::previousPage);
    connect(pager, &Pager::nextClicked, state_, &ModulePageState::nextPage);
    row->addStretch();
    row->addWidget(pager);
    row->addStretch();
    return holder;
}

QWidget *ModulePage::searchBox()
{
    // Built at the first call and returned as it is afterwards, so the field and its connections
    // are not made twice. The cases and clients modules do not come here; they hand search_ to
    // their directories.
    if (searchControl_) {
        return searchControl_;
    }
    const bool arabic = context_.isArabic();
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("searchBox"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new GlyphIcon(filledIcon("search"), 20, Theme::of(this).scheme.onSurfaceVariant, box));
    search_->setParent(box);
    // The field was hidden in the constructor, and the change of parent hides it as well.
    search_->show();
    search_->setPlaceholderText(is(module_, "owner")
            ? inlineText(arabic, "ابحث باسم المكتب أو رقمه", "Search by office name or serial")
            : is(module_, "zeziv") ? inlineText(arabic, "ابحث باسم القانون أو رقمه أو نص المادة",
                  "Search by law title, citation or article text")
                                   : context_.strings()(QStringLiteral("searchHint")));
    row->addWidget(search_, 1);
    auto *go = new QToolButton(box);
    go->setObjectName(QStringLiteral("searchButton"));
    go->setToolTip(context_.strings()(QStringLiteral("search")));
    // The arrow points the way the text runs: left in Arabic, right otherwise.
    go->setIcon(
        glyphIcon(filledIcon(arabic ? "arrow_back" : "arrow_forward"), 20, Theme::of(this).scheme.primary));
    row->addWidget(go);
    connect(search_, &QLineEdit::returnPressed, state_, &ModulePageState::submitSearch);
    connect(go, &QToolButton::clicked, state_, &ModulePageState::submitSearch);
    // In a sorted module this is the box inside its order control, otherwise the box itself.
    // Either way it is the outermost widget, the one rebuild has to move.
    searchControl_ = orderControl(box);
    return searchControl_;
}

QWidget *ModulePage::sessionDayRow(QWidget *parent)
{
    const bool arabic = context_.isArabic();
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("sessionDayRow"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    const auto &day = state_->sessionDay();
    // The button carries the chosen day, for example 5/3/2025 for 5 March, or the invitation to
    // choose one.
    auto *choose = new QPushButton(
        day ? day->toString(QStringLiteral("d/M/yyyy")) : inlineText(arabic, "انتقل إلى تاريخ", "Go to date"),
        holder);
    choose->setObjectName(QStringLiteral("goToDate"));
    choose->setIcon(glyphIcon(filledIcon("calendar_month"), 18, Theme::of(this).scheme.primary));
    connect(choose, &QPushButton::clicked, this, [this, arabic] {
        // Read at the click, so the chooser opens on the current choice, or on today's local date
        // when no day is chosen.
        const QDate shown = state_->sessionDay().value_or(context_.clock().nowUtc().toLocalTime().date());
        // The coroutine lambda captures nothing and takes what it needs as parameters. Parameters
        // are copied into the coroutine's frame, while captures would live in the temporary lambda
        // and be gone once the coroutine resumes after its first wait.
        state_->run(
            [](ModulePage *page, QString title, QDate from) -> Task<> {
                auto picked
                    = co_await page->state_->untilClosed(forms::chooseDate(page, std::move(title), from));
                // Closing the chooser without a date leaves the register as it was.
                if (picked) {
                    page->state_->chooseSessionDay(*picked);
                }
            }(this, inlineText(arabic, "انتقل إلى تاريخ", "Go to date"), shown),
            [](const ApiFailure &) {});
    });
    row->addWidget(choose);
    // Clearing the day is offered only while one is chosen; it brings back the weekly view.
    if (day) {
        auto *all = new QPushButton(inlineText(arabic, "جميع التواريخ", "All dates"), holder);
        all->setObjectName(QStringLiteral("allDates"));
        connect(all, &QPushButton::clicked, state_, [this] { state_->chooseSessionDay(std::nullopt); });
        row->addWidget(all);
    }
    row->addStretch();
    return holder;
}

void ModulePage::rebuild()
{
    // Recorded before anything is drawn, so later resizes are compared with the layout now being
    // built.
    shape_ = shapeOf(width());
    // A redraw (also the silent refresh every 5 s) keeps where the reader was and what they typed.
    place_->hold();
    // Focus and cursor are read before the pieces are hidden below, because a hidden field loses
    // its focus.
    const bool typing = search_->hasFocus();
    const int cursor = search_->cursorPosition();
    // The persistent pieces go back to the page itself before the old body is taken out; left
    // inside, they would share its fate. Those the new body does not use stay hidden under the
    // page. A new persistent member has to be added to this list.
    for (QWidget *persistent : { searchControl_, static_cast<QWidget *>(cases_),
             static_cast<QWidget *>(clients_), static_cast<QWidget *>(work_), static_cast<QWidget *>(weekly_),
             static_cast<QWidget *>(devices_), transfers_, configuration_ }) {
        if (persistent) {
            persistent->hide();
            persistent->setParent(this);
        }
    }
    // takeWidget passes ownership to the caller, so the old body has to be disposed of here. At
    // the first draw there is none.
    if (QWidget *old = scroll_->takeWidget()) {
        retire(old);
    }
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("moduleBody"));
    auto *layout = new QVBoxLayout(body_);
    // The dashboard gets 10 from a width of 1250 on. Otherwise it is 28 from 700 on and 16 below
    // that, so a dashboard 1000 wide has 28.
    const int margin = is(module_, "dashboard") && width() >= 1250 ? 10 : width() >= 700 ? 28 : 16;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(16);
    // The dashboard draws no heading, refresh button or action bar of its own here.
    if (!is(module_, "dashboard")) {
        layout->addWidget(heading(body_));
        // There may be no bar to show, in which case the layout gets no empty row.
        if (QWidget *bar = moduleActionBar(context_, state_->actionBar().actions(), body_)) {
            layout->addWidget(bar);
        }
    }
    // Loading comes before failure, and content is drawn only when neither holds. The content
    // builders can therefore read the state's answer without checking for either.
    if (state_->loading()) {
        auto *skeleton = new ResultsSkeleton(5, context_.isArabic(), body_);
        skeleton->setObjectName(QStringLiteral("skeleton"));
        layout->addWidget(skeleton);
    } else if (state_->failure()) {
        auto *error = new ErrorCard(
            context_.strings(), *state_->failure(), [this] { state_->reload(); }, body_);
        error->setObjectName(QStringLiteral("errorCard"));
        layout->addWidget(error);
    } else {
        addContent(layout, body_);
    }
    layout->addStretch();
    place_->setBody(body_);
    // Comes after setBody because a field counts as visible only when its parents are shown too.
    // While a skeleton or an error card is drawn the field is hidden and gets no focus.
    if (typing && search_->isVisible()) {
        search_->setFocus();
        search_->setCursorPosition(cursor);
    }
}

ModulePage::Opener ModulePage::opener(const char *module)
{
    // The function keeps the pointer, not a copy of the text, so the key must outlive it; the
    // callers pass string literals.
    return [this, module](const Json &record) { state_->openRecord(record, QString::fromLatin1(module)); };
}

bool ModulePage::pagingShown() const
{
    // A total of exactly one page needs no pager. An answer that is not paged shows none, whatever
    // its total.
    return state_->pagedAnswer() && state_->total().value_or(0) > ModulePageState::pageSize;
}

void ModulePage::addContent(QVBoxLayout *layout, QWidget *parent)
{
    using Body = void (ModulePage::*)(QVBoxLayout *, QWidget *);
    // Modules with a body of their own. A key that is not listed, including an empty one, is drawn
    // by listBody after the loop.
    static const std::pair<const char *, Body> bodies[] = {
        { "devices", &ModulePage::devicesBody },
        { "cases", &ModulePage::casesBody },
        { "clients", &ModulePage::clientsBody },
        { "finance", &ModulePage::financeBody },
        { "dashboard", &ModulePage::dashboardBody },
        { "settings", &ModulePage::settingsBody },
        { "reports", &ModulePage::reportsBody },
    };
    for (const auto &[module, body] : bodies) {
        if (is(module_, module)) {
            (this->*body)(layout, parent);
            return;
        }
    }
    listBody(layout, parent);
}

void ModulePage::devicesBody(QVBoxLayout *layout, QWidget *parent)
{
    // Both stay across redraws: new rows keep the directory's view, and the panel lives as long as
    // the module shows it.
    if (!devices_) {
        devices_ = new DeviceDirectory(
            context_, state_->rows(), opener("devices"), opener("authSessions"), parent);
    } else {
        // The directory already exists, so only its rows change.
        devices_->setRows(state_->rows());
    }
    place(layout, devices_, parent);
    // Both the permission and the owner's role are required. If either is lost later, the panel is
    // not placed and stays hidden under the page.
    if (context_.can(QStringLiteral("devices.manage"))
        && context_.session().role() == QLatin1String("OFFICE_OWNER")) {
        if (!transfers_) {
            transfers_ = named(QStringLiteral("DeviceTransferPanel"), Json::object(), parent);
        }
        place(layout, transfers_, parent);
    }
}

void ModulePage::casesBody(QVBoxLayout *layout, QWidget *parent)
{
    const qint64 total = state_->total().value_or(0);
    if (context_.session().role() == QLatin1String("LAWYER")) {
        auto *hint = new UserText(
            context_.text("تظهر القضايا المسندة إليك حسب الصلاحيات. تتحدث القائمة تلقائياً.",
                "Assigned cases appear according to your permissions. Lists refresh automatically."),
            std::nullopt, parent);
        hint->setObjectName(QStringLiteral("lawyerHint"));
        hint->setWordWrap(true);
        alignAtReadingStart(hint);
        layout->addWidget(hint);
    }
    if (!cases_) {
        CaseDirectory::Options options;
        // The directory calls this to wrap the search field, and that call is what sets
        // orderSearch_ for the lines at the end.
        options.searchBuilder = [this](QWidget *field) { return orderControl(field); };
        cases_ = new CaseDirectory(
            case_rows::model(registerPage(recordsOf(state_->rows())), context_.isArabic()), total,
            context_.isArabic(), search_, [this] { state_->submitSearch(); }, opener("cases"),
            std::move(options), parent);
        cases_->setObjectName(QStringLiteral("caseDirectory"));
    } else {
        // New rows go into the existing model, so the directory keeps its widgets and its search
        // field.
        cases_->cases().reset(registerPage(recordsOf(state_->rows())));
        cases_->setTotal(total);
    }
    place(layout, cases_, parent);
    if (total > ModulePageState::pageSize) {
        layout->addWidget(pagination(parent));
    }
    // The order belongs to the state, so the control is brought in line after each draw.
    if (orderSearch_) {
        orderSearch_->setOrder(state_->order());
    }
}

void ModulePage::clientsBody(QVBoxLayout *layout, QWidget *parent)
{
    // The inputs are put together anew at each redraw, so records, selection and permissions are
    // current. Most callbacks capture the state or the navigator directly instead of going through
    // the page.
    ClientDirectoryInputs inputs;
    inputs.records = registerPage(recordsOf(state_->rows()));
    inputs.total = state_->total().value_or(0);
    inputs.selectedId = state_->selectedClientId();
    inputs.onSelect = [state = state_](const QString &id) { state->selectClient(id); };
    state_->fillDirectory(inputs);
    inputs.arabic = context_.isArabic();
    inputs.onSearch = [state = state_] { state->submitSearch(); };
    inputs.onOpenClient = opener("clients");
    inputs.onOpenCase = opener("cases");
    // Without the permission the callback stays empty. The same goes for the archive below.
    if (context_.can(QStringLiteral("cases.write"))) {
        inputs.onNewCase = [state = state_](const Json &client) { state->run(state->newCase(client)); };
    }
    if (context_.can(QStringLiteral("cases.read"))) {
        inputs.onArchive
            = [navigator = &context_.navigator()] { navigator->choose(QStringLiteral("archive")); };
    }
    inputs.clock = &context_.clock();
    if (!clients_) {
        // The search field and its order control are handed over only when the directory is made;
        // later inputs leave both out, since the directory already has them.
        inputs.search = search_;
        inputs.orderControl = [this](QWidget *field) { return orderControl(field); };
        clients_ = new ClientDirectory(std::move(inputs), parent);
    } else {
        clients_->setInputs(std::move(inputs));
    }
    place(layout, clients_, parent);
    if (state_->total().value_or(0) > ModulePageState::pageSize) {
        layout->addWidget(pagination(parent));
    }
    if (orderSearch_) {
        orderSearch_->setOrder(state_->order());
    }
}

void ModulePage::financeBody(QVBoxLayout *layout, QWidget *parent)
{
    // The panels are laid out elsewhere but get their tables, pager and named pages from this
    // page, so record opening and paging work as in the other modules.
    FinanceParts parts;
    parts.recordTable = [this](const QString &key, const RecordListModel &rows, QWidget *under) {
        return recordTable(key, rows, under);
    };
    parts.pagination = [this](QWidget *under) { return pagination(under); };
    parts.feeClaimEditor = [state = state_](QWidget *) { return state->editFeeClaim(); };
    parts.named = [this](const QString &name, const PageArgs &args, QWidget *under) {
        return named(name, args, under);
    };
    layout->addWidget(financePanels(context_, *state_, std::move(parts), parent));
}

bool ModulePage::dashboardAlone() const
{
    // With no decide function set, the answer is no and the office home is drawn.
    const auto &decide = state_->options().dashboardAlone.decide;
    return decide && decide(*state_, this);
}

void ModulePage::dashboardBody(QVBoxLayout *layout, QWidget *parent)
{
    const ModulePageOptions &options = state_->options();
    // A builder that is not set, or that returns null, gives a placeholder. A piece that already
    // has an object name keeps it.
    const auto drawn = [&](QWidget *piece, const char *name) {
        QWidget *shown = piece ? piece : new NotInThisBuildPage(context_, parent);
        if (shown->objectName().isEmpty()) {
            shown->setObjectName(QString::fromLatin1(name));
        }
        return shown;
    };
    // Kept for the watch in the constructor, which compares a fresh answer with this one.
    alone_ = dashboardAlone();
    if (alone_) {
        layout->addWidget(
            drawn(options.dashboardBody ? options.dashboardBody(*state_, parent) : nullptr, "dashboardBody"));
        return;
    }
    // The office home comes first here and the dashboard body follows as a collapsible section;
    // drawn alone, the dashboard body is the only piece.
    layout->addWidget(drawn(options.officeHome
            ? options.officeHome(*state_, state_->answerObject(), state_->todayWork(), parent)
            : nullptr,
        "officeHome"));
    auto *toggle = new QToolButton(parent);
    toggle->setObjectName(QStringLiteral("officeTools"));
    toggle->setText(context_.text("أدوات المكتب ولوحاتي", "Office tools and personal panels"));
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::DownArrow);
    layout->addWidget(toggle);
    // Built even while collapsed, so opening the section only has to show it.
    QWidget *tools
        = drawn(options.dashboardBody ? options.dashboardBody(*state_, parent) : nullptr, "dashboardBody");
    // Collapsed at first; once opened it stays open across redraws (a switch inside redraws).
    toggle->setChecked(sectionOpen_);
    tools->setVisible(sectionOpen_);
    // Connected after setChecked, so restoring the open state does not run the handler. The
    // section is the connection's context, so the connection ends when the section is deleted.
    connect(toggle, &QToolButton::toggled, tools, [this, tools](bool open) {
        sectionOpen_ = open;
        tools->setVisible(open);
    });
    layout->addWidget(tools);
}

void ModulePage::settingsBody(QVBoxLayout *layout, QWidget *parent)
{
    layout->addWidget(named(QStringLiteral("SettingsHub"), Json::object(), parent));
}

void ModulePage::reportsBody(QVBoxLayout *layout, QWidget *parent)
{
    const Strings &strings = context_.strings();
    layout->addWidget(module_cards::metrics(strings,
        pages::metrics(state_->answerObject(),
            { QStringLiteral("cases_total"), QStringLiteral("sessions_total"), QStringLiteral("tasks_open"),
                QStringLiteral("documents_total") }),
        parent));
    // The second row of cards appears only when the answer carries finance figures.
    if (const auto finance = state_->reportFinance()) {
        layout->addWidget(module_cards::metrics(strings,
            pages::metrics(*finance,
                { QStringLiteral("total_amount"), QStringLiteral("received"), QStringLiteral("outstanding"),
                    QStringLiteral("overdue") }),
            parent));
    }
}

void ModulePage::listBody(QVBoxLayout *layout, QWidget *parent)
{
    infoCards(layout, parent);
    // Cases and clients are missing because their directories hold the search field themselves.
    static const QStringList searchable { QStringLiteral("sessions"), QStringLiteral("tasks"),
        QStringLiteral("documents"), QStringLiteral("inbox"), QStringLiteral("zeziv"),
        QStringLiteral("owner"), QStringLiteral("search") };
    if (searchable.contains(module_)) {
        place(layout, searchBox(), parent);
        if (orderSearch_) {
            orderSearch_->setOrder(state_->order());
        }
    }
    listRegister(layout, parent);
    const bool paging = pagingShown();
    // Search shows its pager at the end, below the client matches, as one pager serves both
    // tables.
    if (!is(module_, "search") && paging) {
        layout->addWidget(pagination(parent));
    }
    const Strings &strings = context_.strings();
    // This module has two tables: the leaves above, from its own list, and the employees here.
    if (is(module_, "hr")) {
        layout->addWidget(sectionTitle(strings(QStringLiteral("employees")), parent));
        layout->addWidget(recordTable(QStringLiteral("employees"), state_->employees(), parent));
    }
    // The configuration panel needs the module, the platform owner's role and the permission
    // together.
    if (is(module_, "owner") && context_.session().role() == QLatin1String("PLATFORM_OWNER")
        && context_.can(QStringLiteral("platform.manage"))) {
        // Made once: its staged changes and its load outlive the body's redraws.
        if (!configuration_) {
            configuration_ = named(QStringLiteral("PlatformConfigurationPanel"), Json::object(), parent);
        }
        place(layout, configuration_, parent);
    }
    // The client matches get their heading and table even when there are none, as long as the
    // answer is paged.
    if (is(module_, "search") && state_->pagedAnswer()) {
        layout->addWidget(sectionTitle(strings(QStringLiteral("clients")), parent));
        layout->addWidget(recordTable(QStringLiteral("clients"), state_->searchClients(), parent));
        if (paging) {
            layout->addWidget(pagination(parent));
        }
    }
}

void ModulePage::infoCards(QVBoxLayout *layout, QWidget *parent)
{
    const Strings &strings = context_.strings();
    if (is(module_, "inbox")) {
        layout->addWidget(
            module_cards::info(strings(QStringLiteral("sandbox")), filledIcon("shield"), parent));
    }
    if (is(module_, "zeziv")) {
        layout->addWidget(
            module_cards::info(strings(QStringLiteral("zezivHint")), filledIcon("verified"), parent));
    }
    if (is(module_, "backup")) {
        layout->addWidget(
            module_cards::info(strings(QStringLiteral("restoreHint")), filledIcon("restore"), parent));
        // Storage and backup status are drawn independently, each only when the state has it.
        if (const auto storage = state_->storage()) {
            layout->addWidget(module_cards::storage(strings, pages::storageUse(*storage), parent));
        }
        if (state_->backupStatus()) {
            layout->addWidget(module_cards::backupProtection(
                context_.isArabic(), pages::backupProtection(*state_->backupStatus()), parent));
        }
    }
}

void ModulePage::listRegister(QVBoxLayout *layout, QWidget *parent)
{
    const bool arabic = context_.isArabic();
    // The page's one work register: the chosen day's hearings, or the tasks.
    const auto showWork = [&](bool hearings) {
        // Whether the register holds hearings or tasks is fixed when it is made. That works
        // because the page keeps its module: sessions always passes true and tasks always false.
        if (!work_) {
            work_ = new WorkRegister(
                work_rows::model(registerPage(recordsOf(state_->rows())), hearings, arabic), arabic, hearings,
                opener(hearings ? "sessions" : "tasks"), context_.clock(), parent);
            work_->setObjectName(QStringLiteral("workRegister"));
        } else {
            work_->records().reset(registerPage(recordsOf(state_->rows())));
        }
        place(layout, work_, parent);
    };
    if (is(module_, "sessions")) {
        layout->addWidget(sessionDayRow(parent));
        // A chosen day uses the work register, no day the weekly one. Both may exist after
        // switching, and the one not placed stays hidden until it is needed again.
        if (state_->sessionDay()) {
            showWork(true);
            return;
        }
        if (!weekly_) {
            weekly_
                = new WeeklySessions(work_rows::weekModel(registerPage(recordsOf(state_->rows())), arabic),
                    arabic, opener("sessions"), context_.clock(), parent);
            weekly_->setObjectName(QStringLiteral("weeklySessions"));
        } else {
            weekly_->hearings().reset(registerPage(recordsOf(state_->rows())));
        }
        place(layout, weekly_, parent);
    } else if (is(module_, "tasks")) {
        showWork(false);
    } else if (is(module_, "owner")) {
        // Unlike the registers above, this directory is made anew at each redraw, with the
        // arguments the state gives at that moment.
        layout->addWidget(
            named(QStringLiteral("PlatformOfficeDirectory"), state_->officeDirectoryArgs(), parent));
    } else if (is(module_, "search")) {
        // An empty result draws no table in search, whereas the modules below draw theirs even
        // without rows.
        if (state_->rows().rowCount() > 0) {
            layout->addWidget(recordTable(module_, state_->rows(), parent, LocalResultsPage::pageSize));
        }
    } else {
        layout->addWidget(recordTable(module_, state_->rows(), parent, LocalResultsPage::pageSize));
    }
}

QWidget *makeModulePage(const PageContext &context, const PageArgs &args, QWidget *parent,
    PendingModuleLinks pending, NamedPageFactory namedPage, ModulePageOptions options)
{
    // The page arguments win over any initial search already in the options. With module "tasks"
    // and search "lease" the page opens on tasks with "lease" in the field; a missing search gives
    // an empty field.
    options.initialSearch = json::text(args, "search").value_or(QString());
    options.pending = pending;
    // A missing module becomes an empty key, which the plain list body handles.
    auto *page = new ModulePage(context, json::text(args, "module").value_or(QString()), std::move(options),
        std::move(namedPage), parent);
    page->setObjectName(QStringLiteral("ModulePage"));
    return page;
}

} // namespace rarade

#include "moc_module_page.cpp"
