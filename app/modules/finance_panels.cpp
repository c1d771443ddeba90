/*
 * Builds the finance module's page body from data the page state has already loaded: a month
 * figure for the office owner, then one section each for fees, payroll and expenses. Rights and
 * role decide which tiles, buttons and collapsible lists a section gets. Nothing here fetches
 * data. Paging writes the new month or page number into the state and asks it to reload, while the
 * buttons start the finance forms as tasks on the state. Tables and the claims pagination come
 * from functions in the parts, and those that are absent are left out.
 */
#include "app/modules/finance_panels.h"

#include "app/modules/finance_rows.h"
#include "app/modules/module_page_state.h"
#include "app/modules/record_table.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_count.h"
#include "app/ui/page/record_list_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Used both to decide whether a pager is needed and to find its last page, for the ledgers and the
// court fees alike. The claims list goes by ModulePageState::pageSize instead.
constexpr int ledgerPageSize = 20;
// The widest a ledger entry's description runs, on at most two lines.
constexpr int descriptionWidth = 280;

// Owned by the widget it builds, whose buttons call back into it.
class FinanceBody : public QObject {
public:
    // The context is copied, but the state is kept by reference and has to outlive the widget. The
    // language is read once here and passed on to the salaries part.
    FinanceBody(const PageContext &context, ModulePageState &state, FinanceParts parts)
        : context_(context)
        , state_(state)
        , parts_(std::move(parts))
        , arabic_(context.isArabic())
    {
    }

    QWidget *build(QWidget *parent)
    {
        auto *body = new QWidget(parent);
        body->setObjectName(QStringLiteral("financePanels"));
        // Hands this object to the widget, which deletes it along with its other children. Until
        // this call nothing owns it, so build has to run once for each FinanceBody.
        setParent(body);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        if (ownerFinance()) {
            layout->addWidget(month(body));
        }
        for (const char *category : { "fees", "payroll", "expenses" }) {
            layout->addWidget(ledger(QString::fromLatin1(category), body));
        }
        return body;
    }

private:
    // These checks decide only what is drawn. The owner's figures need both finance.read and the
    // owner role, so an owner without the right does not see them.
    bool reader() const { return context_.can(QStringLiteral("finance.read")); }
    bool writer() const { return context_.can(QStringLiteral("finance.write")); }
    bool ownerFinance() const
    {
        return reader() && context_.session().role() == QLatin1String("OFFICE_OWNER");
    }
    // A lawyer may add entries without finance.write, while the new claim button asks for that
    // right itself.
    bool entryWriter() const { return writer() || context_.session().role() == QLatin1String("LAWYER"); }
    QString s(const char *key) const { return context_.strings()(QString::fromLatin1(key)); }

    // The task runs on the state and not on this body. The handler does nothing with a failure
    // that gets this far; the forms show their own failures while they are open.
    void runOn(Task<> task)
    {
        state_.run(std::move(task), [](const ApiFailure &) {});
    }

    // Shared by the month, ledger and court fee pagers. Callers still have to set the page, the
    // allowed directions and the click handlers.
    Pager *pager(QWidget *parent) const
    {
        auto *pager = new Pager(s("previous"), s("next"), parent);
        pager->previousButton()->setToolTip(s("previous"));
        pager->nextButton()->setToolTip(s("next"));
        return pager;
    }

    QWidget *month(QWidget *parent)
    {
        auto *content = new QWidget(parent);
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        auto *figure = new UserText(
            finance::monthReceived(state_.extra()), TextStyle { .size = 26, .weight = 800 }, content);
        figure->setObjectName(QStringLiteral("monthFigure"));
        row->addWidget(figure, 1);
        auto *months = pager(content);
        months->setObjectName(QStringLiteral("monthPager"));
        const QDate shown = state_.finance().month;
        // The pager is given the month as its page and the year as its count, so March 2031 is set
        // as page 3 of 2031.
        months->setPage(shown.month(), shown.year());
        // Months have no first or last page, so both directions stay open.
        months->setAllowed(true, true);
        ModulePageState *state = &state_;
        // The handler captures the state and not this object, with the state as its context. It
        // therefore needs nothing from the body, and Qt drops the connection when either the pager
        // or the state is destroyed.
        QObject::connect(months, &Pager::previousClicked, &state_, [state] { moveMonth(*state, -1); });
        QObject::connect(months, &Pager::nextClicked, &state_, [state] { moveMonth(*state, 1); });
        row->addWidget(months);
        auto *section
            = new ReferenceSection(context_.text("تحصيل الأتعاب خلال الشهر", "Fees collected this month"),
                filledIcon("trending_up"), content);
        section->setObjectName(QStringLiteral("financeMonth"));
        section->setParent(parent);
        return section;
    }

    static void moveMonth(ModulePageState &state, int by)
    {
        // addMonths carries over the year, so one step back from January lands in December of the
        // year before. The month is read from the state on each click, so two quick clicks move
        // two months. It has to be stored before the reload that uses it.
        state.finance().month = state.finance().month.addMonths(by);
        state.reload();
    }

    QWidget *metrics(std::vector<ReferenceMetric> values, const char *name, QWidget *parent) const
    {
        auto *tiles = new ReferenceMetrics(std::move(values), parent);
        tiles->setObjectName(QString::fromLatin1(name));
        return tiles;
    }

    // Builds a whole section from top to bottom: optional tiles or salaries, the entry counts, the
    // buttons, the table, its pager, and for fees the claims and court fees. The category is the
    // key for the figures, the table and the remembered page alike.
    QWidget *ledger(const QString &category, QWidget *parent)
    {
        const finance::LedgerFigures figures = finance::ledgerFigures(state_.extra(), category);
        auto *content = new QWidget(parent);
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        const bool fees = category == QLatin1String("fees");
        const IconGlyph wallet = filledIcon("account_balance_wallet");
        const IconGlyph check = filledIcon("check_circle");
        const IconGlyph clock = filledIcon("schedule");
        const IconGlyph warning = filledIcon("warning");
        // These totals belong to the owner's view of fees; other readers of the same section start
        // at the heading below.
        if (fees && ownerFinance()) {
            const finance::SummaryFigures summary = finance::summaryFigures(state_.extra());
            layout->addWidget(
                metrics({ { s("total"), summary.total, wallet }, { s("received"), summary.received, check },
                            { s("outstanding"), summary.outstanding, clock },
                            { s("overdue"), summary.overdue, warning } },
                    "ownerTiles", content));
        }
        // Salaries need the right to read both finance and HR, as well as a function that can
        // build the named part.
        if (category == QLatin1String("payroll") && reader() && context_.can(QStringLiteral("hr.read"))
            && parts_.named) {
            layout->addWidget(
                parts_.named(QStringLiteral("EmployeeSalaries"), Json { { "arabic", arabic_ } }, content));
        }
        auto *heading
            = new UserText(context_.text("بنود السجل · جميع الفترات", "Ledger entries · all periods"),
                TextStyle { .size = 16, .weight = 700 }, content);
        alignAtReadingStart(heading);
        layout->addWidget(heading);
        // The count covers the whole ledger and not just the rows on the current page, so it
        // serves both the first tile and the pager.
        const qint64 total = figures.total;
        const Strings &strings = context_.strings();
        layout->addWidget(metrics(
            { { context_.text("عدد البنود", "Entries"), QString::number(total), wallet },
                { finance::financeLabel(strings, QStringLiteral("approved")), figures.approved, check },
                { finance::financeLabel(strings, QStringLiteral("pending")), figures.pending, clock },
                { finance::financeLabel(strings, QStringLiteral("rejected")), figures.rejected, warning } },
            "ledgerTiles", content));
        layout->addWidget(buttons(category, content));
        layout->addWidget(entries(category, content));
        // Up to 20 entries fit on one page, so the pager appears from the 21st on.
        if (total > ledgerPageSize) {
            auto *pages = pager(content);
            pages->setObjectName(QStringLiteral("ledgerPager"));
            const int page = state_.finance().ledgerPage(category);
            pages->setPage(page, pageCount(total, ledgerPageSize));
            // Next is allowed while entries remain beyond this page: with 41 entries, page 2 gives
            // 40 < 41 and allows it, page 3 gives 60 and does not. The product is taken in 64 bits
            // because the total is 64 bits wide and an int could overflow.
            pages->setAllowed(page > 1, qint64(page) * ledgerPageSize < total);
            ModulePageState *state = &state_;
            // The page number is fixed when the pager is built. Two quick clicks on next ask for
            // the same page, so they cannot run past the last one.
            QObject::connect(pages, &Pager::previousClicked, &state_,
                [state, category, page] { turnLedger(*state, category, page - 1); });
            QObject::connect(pages, &Pager::nextClicked, &state_,
                [state, category, page] { turnLedger(*state, category, page + 1); });
            layout->addWidget(pages, 0, Qt::AlignHCenter);
        }
        // Claims and court fees appear under fees only, and reading finance is enough to see them.
        if (fees && reader()) {
            layout->addWidget(collapsible(
                QStringLiteral("claims"), context_.text("مطالبات الموكلين", "Client claims"),
                [this](QWidget *under) { return claims(under); }, content));
            layout->addWidget(collapsible(
                QStringLiteral("courtFees"), s("courtFeePayables"),
                [this](QWidget *under) { return courtFees(under); }, content));
        }
        const char *icon = fees                    ? "balance"
            : category == QLatin1String("payroll") ? "groups"
                                                   : "account_balance_wallet";
        const QString title = fees ? context_.text("أتعاب المحاماة والتحصيل", "Zeziv fees and collections")
            : category == QLatin1String("payroll") ? context_.text("رواتب الموظفين", "Employee payroll")
                                                   : context_.text("مصروفات المكتب", "Office expenses");
        auto *section = new ReferenceSection(title, filledIcon(icon), content,
            context_.text("السجلات والعمليات المالية للمكتب", "Office financial records"));
        section->setObjectName(QStringLiteral("ledger-") + category);
        section->setParent(parent);
        return section;
    }

    static void turnLedger(ModulePageState &state, const QString &category, int page)
    {
        // Each category remembers its own page, so turning the payroll ledger leaves fees and
        // expenses where they were.
        state.finance().ledgerPages[category] = page;
        state.reload();
    }

    QWidget *buttons(const QString &category, QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        if (entryWriter()) {
            auto *add = new QPushButton(context_.text("إضافة بند", "Add entry"), holder);
            add->setObjectName(QStringLiteral("addEntry"));
            // The category is captured by value because the parameter is a reference that ends
            // with this call. The form task gets its own copy too, and so does not depend on these
            // widgets once it has started.
            QObject::connect(add, &QPushButton::clicked, holder,
                [this, category] { runOn(finance::addEntry(state_, category)); });
            row->addWidget(add);
        }
        if (category == QLatin1String("fees") && writer()) {
            auto *claim = new QPushButton(context_.text("مطالبة أتعاب جديدة", "New fee claim"), holder);
            claim->setObjectName(QStringLiteral("newClaim"));
            // An empty editor in the parts is allowed: newClaim then falls back to the one
            // registered by name.
            QObject::connect(claim, &QPushButton::clicked, holder,
                [this] { runOn(finance::newClaim(state_, parts_.feeClaimEditor)); });
            row->addWidget(claim);
        }
        // Takes up the remaining width, so the buttons keep their own size at the start of the
        // row. With neither button the holder is simply an empty row.
        row->addStretch();
        return holder;
    }

    QWidget *entries(const QString &category, QWidget *parent)
    {
        const RecordListModel &model = state_.ledger(category);
        // An empty ledger shows a sentence in place of a table with headings alone.
        if (model.rowCount() == 0) {
            auto *empty = new UserText(
                context_.text("لا توجد بنود مسجلة في هذا القسم", "No recorded entries in this section"),
                std::nullopt, parent);
            empty->setObjectName(QStringLiteral("noEntries"));
            alignAtReadingStart(empty);
            return empty;
        }
        // The five headings have to match the cells of each row: the description, the model's
        // columns from 1 on, and the action. That calls for a model of four columns.
        std::vector<ReferenceTableColumn> columns;
        for (const auto &[arabic, english] : { std::pair { "البيان", "Description" },
                 std::pair { "المبلغ", "Amount" }, std::pair { "التاريخ", "Date" },
                 std::pair { "الحالة", "Status" }, std::pair { "الإجراء", "Action" } }) {
            columns.push_back({ textPiece(context_.text(arabic, english)) });
        }
        std::vector<ReferenceTableRow> rows;
        for (int entry = 0; entry < model.rowCount(); ++entry) {
            const QString id = model.value(entry, "id").toString();
            ReferenceTableRow row;
            row.key = id;
            const QString description = model.cell(entry, 0).toString();
            // The cell is a function that builds its widget when given a parent, so it holds its
            // own copy of the text and not a reference into the model.
            row.cells.push_back([description](QWidget *under) -> QWidget * {
                QLabel *label = twoLineText(description, std::nullopt, under);
                label->setObjectName(QStringLiteral("description"));
                label->setMaximumWidth(descriptionWidth);
                return label;
            });
            // Starts at 1 because column 0 is the description, added above with its own width
            // limit.
            for (int column = 1; column < model.columnCount(); ++column) {
                row.cells.push_back(textPiece(model.cell(entry, column).toString()));
            }
            if (model.value(entry, "reviewable").toBool()) {
                // Taken now: a later load resets the state's model before this table is rebuilt.
                row.cells.push_back([this, record = model.record(entry), id](QWidget *under) -> QWidget * {
                    auto *review = new QPushButton(context_.text("مراجعة", "Review"), under);
                    review->setObjectName(QStringLiteral("review-") + id);
                    QObject::connect(review, &QPushButton::clicked, under,
                        [this, record] { runOn(finance::reviewEntry(state_, record)); });
                    return review;
                });
            } else {
                // An entry that cannot be reviewed still gets a cell, which keeps the row as long
                // as the headings.
                row.cells.push_back(textPiece(QStringLiteral("—")));
            }
            rows.push_back(std::move(row));
        }
        auto *table = new ReferenceTable(std::move(columns), std::move(rows), 640, parent);
        table->setObjectName(QStringLiteral("entries-") + category);
        return table;
    }

    // The open or closed state is held by the toggle alone, so a section that is built again
    // starts closed.
    QWidget *collapsible(const QString &name, const QString &title,
        std::function<QWidget *(QWidget *)> content, QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        holder->setObjectName(QStringLiteral("section-") + name);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *toggle = new QToolButton(holder);
        toggle->setObjectName(QStringLiteral("toggle-") + name);
        toggle->setText(title);
        toggle->setCheckable(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(Qt::DownArrow);
        layout->addWidget(toggle, 0, Qt::AlignLeading);
        // The content is built at once and not on first opening. It is hidden explicitly because
        // the toggle starts unchecked and its signal comes only with a change; without this the
        // section would start open.
        QWidget *inner = content(holder);
        inner->hide();
        QObject::connect(toggle, &QToolButton::toggled, inner, &QWidget::setVisible);
        layout->addWidget(inner);
        return holder;
    }

    QWidget *claims(QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // The table function may be absent, and the section is then left without a list.
        if (parts_.recordTable) {
            layout->addWidget(parts_.recordTable(QStringLiteral("finance"), state_.rows(), holder));
        }
        // A total that is not known counts as 0, so no pagination is shown for it. The claims are
        // the module's main list, which is why the page's own rows, total and pagination are used
        // here.
        if (state_.total().value_or(0) > ModulePageState::pageSize && parts_.pagination) {
            layout->addWidget(parts_.pagination(holder));
        }
        return holder;
    }

    QWidget *courtFees(QWidget *parent)
    {
        auto *holder = new QWidget(parent);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        if (parts_.recordTable) {
            layout->addWidget(parts_.recordTable(QStringLiteral("courtFees"), state_.courtFees(), holder));
        }
        // The total comes from the extra data under "courtFees", while the rows come from the
        // state's separate court fee list.
        const qint64 total = finance::panelTotal(state_.extra(), "courtFees");
        if (total > ledgerPageSize) {
            auto *pages = pager(holder);
            pages->setObjectName(QStringLiteral("courtFeesPager"));
            const int page = state_.finance().courtFeesPage;
            pages->setPage(page, pageCount(total, ledgerPageSize));
            // The same rule as for the ledgers: with 20 fees there is no pager, and with 21 page 1
            // allows next and page 2 does not.
            pages->setAllowed(page > 1, qint64(page) * ledgerPageSize < total);
            ModulePageState *state = &state_;
            QObject::connect(
                pages, &Pager::previousClicked, &state_, [state, page] { turnCourtFees(*state, page - 1); });
            QObject::connect(
                pages, &Pager::nextClicked, &state_, [state, page] { turnCourtFees(*state, page + 1); });
            layout->addWidget(pages, 0, Qt::AlignHCenter);
        }
        return holder;
    }

    static void turnCourtFees(ModulePageState &state, int page)
    {
        // The page is stored before the reload so that the reload can pick it up.
        state.finance().courtFeesPage = page;
        state.reload();
    }

    PageContext context_;
    ModulePageState &state_;
    FinanceParts parts_;
    bool arabic_;
};

} // namespace

QWidget *financePanels(
    const PageContext &context, ModulePageState &state, FinanceParts parts, QWidget *parent)
{
    // The body object has no parent at this point; build ties its life to the widget it returns,
    // so the caller has only that widget to look after.
    auto *body = new FinanceBody(context, state, std::move(parts));
    return body->build(parent);
}

} // namespace rarade
