/*
 * Builds the office home as one column of cards out of the dashboard answer, the day's work items
 * and the lists kept on the page's state. officeHome lays out the column and asks a short-lived
 * HomeBuilder for its cards; a builder method may return null when permissions, session or data
 * give it nothing to show, and officeHome leaves such pieces out. Creating the builder refills the
 * shared lists, so the state must hold its answers by then. Tap handlers capture the state, the
 * navigator or a list model but not the builder, which is gone once officeHome returns. They start
 * their flows through the state.
 */
#include "app/dashboard/home/office_home.h"

#include "app/dashboard/design/design_scope.h"
#include "app/dashboard/design/developer_design.h"
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/dashboard/home/dashboard_rules.h"
#include "app/dashboard/home/home_header_image.h"
#include "app/dashboard/home/home_header_image_edit.h"
#include "app/dashboard/home/home_rows.h"
#include "app/dashboard/home/today_work_board.h"
#include "app/dashboard/home/zeziv_news_strip.h"
#include "app/modules/create_forms.h"
#include "app/modules/module_page_state.h"
#include "app/modules/record_table.h"
#include "app/net/api/api.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/notice_card.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/palette.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

namespace {

// The top byte is the alpha, 0xB8 or 184 of 255, about 72 percent. It survives because the colour
// is made with QColor::fromRgba; the QColor constructor taking a QRgb ignores alpha and would hide
// the picture under a solid shade.
constexpr QRgb headerShade = 0xB82C3D54;

// Names and decisions come from records, so the format is fixed to plain text: a value holding
// "<b>" is drawn as typed instead of being taken for rich text.
UserText *plainText(const QString &content, TextStyle style, QWidget *parent)
{
    auto *label = new UserText(content, style, parent);
    label->setTextFormat(Qt::PlainText);
    alignAtReadingStart(label);
    return label;
}

// The header's picture is the one of the design's owner while a design in scope carries one (the
// workbench's preview runs on the previewed role's session), else the page's own.
class HeaderCard : public QWidget {
public:
    // Sibling widgets stack in the order they are made, so the picture lies lowest, the shade
    // above it, and the welcome line and edit button on top. Making the picture or shade later
    // would cover the text.
    HeaderCard(const PageContext &context, const QString &welcome, QWidget *parent)
        : QWidget(parent)
        , session_(&context.session())
        , image_(new SharedHomeHeaderImage(context, context.session(), this))
        , shade_(new HomeHeaderShade(this, Qt::RightEdge, QColor::fromRgba(headerShade), 1))
    {
        setObjectName(QStringLiteral("office-main-header"));
        setFixedHeight(160);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 16, 24, 16);
        // At most two lines, the rest cut with an ellipsis.
        QLabel *line = twoLineText(welcome,
            TextStyle { .size = 21, .weight = 700, .color = DesktopPalette::of(parent).onBrand() }, this);
        line->setObjectName(QStringLiteral("dashboard-personal-welcome"));
        // Qt mirrors AlignRight in a right-to-left layout; AlignAbsolute keeps the line at the
        // physical right, the edge the shade is given, in both languages.
        line->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        layout->addWidget(line);
        action_ = new HomeHeaderImageAction(context, &context.session(), this);
        // follow uses image_, action_ and reader_, so it is first called when all three are set.
        // That direct call gives the header its starting session without waiting for the reader's
        // callback.
        reader_ = new DesignReader(this, [this] { follow(); });
        follow();
    }

protected:
    // The picture and the shade are not in the layout, which holds just the welcome line, so they
    // must be stretched over the card by hand at each new size.
    void resizeEvent(QResizeEvent *) override
    {
        image_->setGeometry(rect());
        shade_->setGeometry(rect());
        // Clipped to the card's rounded corners.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 18, 18);
        // A mask also cuts child widgets, which a rounded background alone would not do to the
        // picture. It is a fixed region in pixels, so it has to be made again whenever the size
        // changes.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    // Picture and button are switched together, so the button edits for the same session whose
    // picture is on view. A design without an owner session falls back to the page's own.
    void follow()
    {
        const DeveloperDesign *design = reader_->design();
        AppSession *session = design && design->ownerSession() ? design->ownerSession() : session_;
        image_->setSession(*session);
        action_->setSession(session);
    }

    AppSession *session_;
    SharedHomeHeaderImage *image_;
    HomeHeaderShade *shade_;
    HomeHeaderImageAction *action_ = nullptr;
    DesignReader *reader_ = nullptr;
};

using TapCard = Tappable<PlainCard>;

// The intercom's box: its height follows the width available and the size of the text in force.
class IntercomBox : public LayoutWidget {
public:
    // The panel arrives as a child of the home; taking it over makes its geometry relative to this
    // box and ties its life to the box.
    IntercomBox(QWidget *panel, QWidget *parent)
        : LayoutWidget(parent)
        , panel_(panel)
    {
        panel_->setParent(this);
    }

protected:
    // With apply false this just measures; with apply true it also places the panel. Both go
    // through the same sum, so the height reported for a width is the one the panel gets.
    int arrange(int width, bool apply) const override
    {
        const int digit = QFontMetrics(font()).boundingRect(QStringLiteral("0")).height();
        const int height = dashboard::intercomBoxHeight(width, digit);
        if (apply) {
            panel_->setGeometry(0, 0, width, height);
        }
        return height;
    }

private:
    QWidget *panel_;
};

// The id carries the time of the press, which sets samples made at different moments apart:
// 1700000000000000 gives "review-1700000000000000". The review_sample flag marks the record as a
// made-up one.
Json reviewSampleHearing(qint64 microseconds)
{
    return Json { { "id", "review-" + std::to_string(microseconds) }, { "status", "scheduled" },
        { "decision", "تجريبي: تقديم المذكرة قبل الجلسة المقبلة." }, { "outcome", "adjourned" },
        { "review_sample", true } };
}

// The record is taken by value because a coroutine may resume after its caller's expression has
// ended, when a reference to a temporary record would dangle. The state and navigator are
// references and must outlive the wait.
Task<> openDecision(ModulePageState &state, Navigator &navigator, Json record)
{
    Json args = Json::object();
    args.emplace("session", std::move(record));
    co_await dashboard::openNamed(state, navigator, QStringLiteral("pages.sessionDecision"), std::move(args));
}

Task<> reviewSample(ModulePageState &state, Navigator &navigator, qint64 microseconds)
{
    Json sample = reviewSampleHearing(microseconds);
    co_await openDecision(state, navigator, std::move(sample));
    // The user may have left the page during the wait, so the answers are loaded again only while
    // it is still shown.
    if (state.shown()) {
        co_await state.load();
    }
}

// Makes the cards of one home while officeHome runs. It keeps references to the answer and the
// panel maker it is given, so it must not be stored, and a lambda that outlives the call must not
// capture this.
class HomeBuilder {
public:
    // HomeLists::of refills the lists here, before a card reads them; the card methods then take
    // their rows from lists_ without asking for a fill themselves.
    HomeBuilder(ModulePageState &state, const Json &answer, std::vector<TodayWorkItem> work,
        const PanelMaker &panels, QWidget *home)
        : state_(state)
        , context_(state.context())
        , answer_(answer)
        , work_(std::move(work))
        , panels_(panels)
        , home_(home)
        , lists_(HomeLists::of(state))
        , arabic_(context_.isArabic())
        , role_(context_.session().role())
    {
    }

    // The key becomes the card's object name, by which the card can be found later; without one
    // the card stays unnamed.
    QWidget *tile(const QString &title, const char *icon, QWidget *content, const char *key = nullptr)
    {
        auto *card = new DashboardCard({ .title = title,
                                           .icon = filledIcon(icon),
                                           .color = context_.theme().scheme.error,
                                           .iconSize = 21,
                                           .divider = true },
            content, home_);
        if (key) {
            card->setObjectName(QString::fromLatin1(key));
        }
        return card;
    }
    QWidget *header()
    {
        const QString name = json::textOr(context_.session().user(), "name");
        return new HeaderCard(context_, dashboard::welcomeLine(arabic_, role_, name), home_);
    }
    QWidget *quickAccess()
    {
        // The permission check is handed in as a function, so the choice of tiles needs the role
        // and this callback but not the page. The callback may capture this, as it is used during
        // the call.
        const auto tiles = dashboard::quickTiles(role_, [this](const QString &p) { return context_.can(p); });
        if (tiles.empty()) {
            return nullptr;
        }
        auto *row = new WrappingRow(8, home_);
        for (const dashboard::QuickTile &quick : tiles) {
            const QString key = QString::fromLatin1(quick.key);
            auto *button = new QPushButton(inlineText(arabic_, quick.arabic, quick.english), row);
            button->setObjectName(QStringLiteral("quick-") + key);
            button->setMinimumSize(116, 48);
            setButtonVariant(button, "outlined");
            // A key without artwork leaves its button with text alone.
            if (const auto artwork = journeyArtwork(key)) {
                button->setIcon(QIcon(QPixmap::fromImage(artworkImage(*artwork))));
            }
            button->setIconSize(QSize(28, 28));
            // The handler is worked out once, here, and not at the click. With row as the context
            // object, the connection ends when the row is destroyed.
            QObject::connect(button, &QPushButton::clicked, row, action(key));
            row->add(button);
        }
        QWidget *card = tile(inlineText(arabic_, "الوصول السريع", "Quick access"), "space_dashboard", row,
            "office-quick-strip");
        return card;
    }
    // Turns a tile's key into what its click does, capturing pointers that outlive the builder. An
    // unmatched key gives an empty function, and calling one throws std::bad_function_call, so a
    // key added to the quick tiles needs a branch here too.
    std::function<void()> action(const QString &key)
    {
        ModulePageState *state = &state_;
        Navigator *navigator = &context_.navigator();
        const auto module = [navigator](const char *name) {
            return [navigator, name] { navigator->choose(QString::fromLatin1(name)); };
        };
        // The "tasks" key opens the task distribution, not the tasks module; the module is reached
        // by the "today" key below.
        if (key == QLatin1String("tasks")) {
            return [state] { state->run(state->openTaskDistribution()); };
        }
        if (key == QLatin1String("addClient")) {
            return [state] { state->run(state->newClient()); };
        }
        if (key == QLatin1String("addCase")) {
            return [state] { state->run(state->newCase()); };
        }
        if (key == QLatin1String("newTask")) {
            return [state] { state->run(state->newTask(false)); };
        }
        if (key == QLatin1String("today")) {
            return module("tasks");
        }
        // These keys are also the names of their modules. The lambda keeps the bare pointer, which
        // is sound because the names are literals that last as long as the program.
        static const char *const modules[] = { "devices", "cases", "clients", "sessions" };
        for (const char *name : modules) {
            if (key == QLatin1String(name)) {
                return module(name);
            }
        }
        return {};
    }
    // Gives no card without the permission to read sessions, and none when no decision is waiting,
    // in contrast to recentCases, which keeps its card and says that it is empty.
    QWidget *decisions()
    {
        RecordListModel *rows = &lists_.rows(dashboard::HomeList::decisions);
        if (!context_.can(QStringLiteral("sessions.read")) || rows->rowCount() == 0) {
            return nullptr;
        }
        auto *list = new QWidget(home_);
        auto *layout = new QVBoxLayout(list);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(3);
        ModulePageState *state = &state_;
        Navigator *navigator = &context_.navigator();
        for (int i = 0; i < rows->rowCount(); ++i) {
            // The handler keeps the row number and fetches the record at the tap. The model
            // belongs to the lists on the state and so outlives the builder, but the cards must be
            // drawn again after a refill to keep number and record matched.
            auto *card
                = new TapCard([state, navigator, rows,
                                  i] { state->run(openDecision(*state, *navigator, rows->record(i))); },
                    list);
            card->setObjectName(QStringLiteral("decision-card"));
            auto *row = new QHBoxLayout(card);
            row->setContentsMargins(16, 8, 16, 14);
            row->addWidget(new PriorityPulse(card, &context_.timers()));
            auto *texts = new QVBoxLayout;
            const bool urgent = rows->value(i, "urgent").toBool();
            // An urgent decision in case 118 reads "Urgent · 118", one with another priority
            // "Important · 118". The separator is there even when the case number is empty.
            auto *title
                = plainText(inlineText(arabic_, urgent ? "عاجل" : "مهم", urgent ? "Urgent" : "Important")
                        + QStringLiteral(" · ") + rows->value(i, "case_number").toString(),
                    TextStyle { .size = 14, .weight = 700, .color = context_.theme().scheme.error }, card);
            title->setObjectName(QStringLiteral("decision-title"));
            texts->addWidget(title);
            auto *decision = plainText(rows->value(i, "decision").toString(), TextStyle { .size = 13 }, card);
            decision->setWordWrap(true);
            // Room for two lines and 2 pixels to spare: a line spacing of 17 gives 36. Longer
            // decisions are cut there, and the tap opens the full record.
            decision->setMaximumHeight(QFontMetrics(decision->font()).lineSpacing() * 2 + 2);
            texts->addWidget(decision);
            row->addLayout(texts, 1);
            layout->addWidget(card);
        }
        return tile(inlineText(arabic_, "قرارات المحكمة ذات الأولوية", "Priority court decisions"), "gavel",
            list, "office-priority-decisions");
    }
    // Offered just in a developer preview session that is on a review run; the cast gives null for
    // other kinds of session. officeHome also uses the result to decide where the decisions go.
    QWidget *reviewButton()
    {
        const auto *preview = dynamic_cast<const DeveloperPreviewSession *>(&context_.session());
        if (!preview || !preview->reviewRun()) {
            return nullptr;
        }
        auto *button = new QPushButton(glyphIcon(filledIcon("gavel"), 18, context_.theme().scheme.onPrimary),
            reviewSampleLabel(), home_);
        button->setObjectName(QStringLiteral("review-sample"));
        setButtonVariant(button, "filled");
        ModulePageState *state = &state_;
        Navigator *navigator = &context_.navigator();
        const Clock *clock = &context_.clock();
        // The clock is kept by pointer and read at the press, so two presses do not share the time
        // at which the page was built. Milliseconds times 1000 give the microseconds the sample's
        // id is made from.
        QObject::connect(button, &QPushButton::clicked, button, [state, navigator, clock] {
            state->run(reviewSample(*state, *navigator, clock->nowUtc().toMSecsSinceEpoch() * 1000));
        });
        return button;
    }
    // Permission alone decides whether this card appears; the number of rows is not looked at
    // here. Despite the object name, the list holds today's hearings followed by upcoming ones.
    QWidget *upcomingHearings()
    {
        if (!context_.can(QStringLiteral("sessions.read"))) {
            return nullptr;
        }
        return tile(inlineText(arabic_, "الجلسات القادمة", "Upcoming hearings"), "event",
            dashboard::miniRecords(
                state_, lists_, dashboard::HomeList::hearings, QStringLiteral("sessions"), home_),
            "approved-panel-todaySessions");
    }
    // Up to three work items from lane 0 come first, then the notifications. This method has no
    // null result, which officeHome relies on when it adds the utility row without checking for
    // pieces.
    QWidget *alerts()
    {
        auto *box = new QWidget(home_);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        ModulePageState *state = &state_;
        int shown = 0;
        // On a dark theme the error colour is made 60 percent brighter to stand out from the
        // background.
        const QColor red = context_.theme().dark ? context_.theme().scheme.error.lighter(160)
                                                 : context_.theme().scheme.error;
        for (const TodayWorkItem &item : work_) {
            // The first three lane 0 items in the order of the work list are taken: with five of
            // them, the fourth and fifth are passed over.
            if (item.lane != 0 || shown == 3) {
                continue;
            }
            ++shown;
            // The record and module are copied into the handler, because the item belongs to the
            // builder's work list and is destroyed with it.
            auto *row = new TapCard(
                [state, record = item.record, module = item.module] { state->openRecord(record, module); },
                box);
            row->setObjectName(QStringLiteral("urgent-item"));
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(14, 6, 14, 14);
            line->addWidget(new PriorityPulse(row, &context_.timers()));
            auto *title = plainText(item.title, TextStyle { .size = 14, .weight = 600, .color = red }, row);
            title->setObjectName(QStringLiteral("urgent-title"));
            line->addWidget(title, 1);
            layout->addWidget(row);
        }
        layout->addWidget(dashboard::miniRecords(
            state_, lists_, dashboard::HomeList::notifications, QStringLiteral("notifications"), box));
        return tile(inlineText(arabic_, "آخر التنبيهات والمهام ذات الأولوية", "Alerts and priority tasks"),
            "notifications_active", box, "approved-panel-attention");
    }
    // Needs both the permission to read cases and a set of three counts in the answer; lacking
    // either, the card is left out instead of showing zeros.
    QWidget *caseStatus()
    {
        const std::optional<std::array<qint64, 3>> counts = dashboard::caseStatus(answer_);
        if (!context_.can(QStringLiteral("cases.read")) || !counts) {
            return nullptr;
        }
        const auto [scroll, inner, centred] = scrollingPart(
            home_, { .name = "case-status-box", .margins = std::nullopt, .spacing = std::nullopt });
        // The window's width is read once, while building, so a later resize does not change the
        // height by itself. At 1000 wide an office owner gets 260 and a lawyer 180; at 800 both
        // get 180.
        const bool tall = role_ != QLatin1String("LAWYER") && windowWidth(home_) >= 850;
        scroll->setFixedHeight(tall ? 260 : 180);
        centred->addWidget(dashboard::caseStatusSummary(state_, *counts, inner), 0, Qt::AlignCenter);
        return tile(
            inlineText(arabic_, "حالة القضايا", "Case status"), "balance", scroll, "office-status-card");
    }
    QWidget *officeCalendar()
    {
        if (!context_.can(QStringLiteral("sessions.read"))) {
            return nullptr;
        }
        return tile(inlineText(arabic_, "تقويم المكتب", "Office calendar"), "calendar_month",
            dashboard::calendar(state_, answer_, true, home_), "office-calendar");
    }
    // There are three ways to no card: the session is on a phone, no panel maker was given, or the
    // maker returned null. The maker is tested before the call because calling an empty
    // std::function throws.
    QWidget *intercom()
    {
        if (dashboard::onPhone(context_.session().principal())) {
            return nullptr;
        }
        QWidget *panel = panels_ ? panels_(QStringLiteral("OfficeIntercomPanel"),
                             Json { { "arabic", arabic_ }, { "sample", false } }, home_)
                                 : nullptr;
        if (!panel) {
            return nullptr;
        }
        return tile(inlineText(arabic_, "الإنتركوم الداخلي", "Office intercom"), "phone_in_talk",
            new IntercomBox(panel, home_), "office-live-intercom");
    }
    QWidget *recentCases()
    {
        if (!context_.can(QStringLiteral("cases.read"))) {
            return nullptr;
        }
        RecordListModel *rows = &lists_.rows(dashboard::HomeList::recentCaseCards);
        QWidget *content;
        // An empty list still gets its card, with a line saying so, which tells a user who may
        // read cases that there are none yet.
        if (rows->rowCount() == 0) {
            auto *empty
                = plainText(context_.strings()(QStringLiteral("empty")), TextStyle { .size = 13 }, home_);
            empty->setObjectName(QStringLiteral("mini-empty"));
            content = empty;
        } else {
            auto *list = new QWidget(home_);
            auto *layout = new QVBoxLayout(list);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(3);
            ModulePageState *state = &state_;
            const Strings &strings = context_.strings();
            for (int i = 0; i < rows->rowCount(); ++i) {
                // As with the decision cards, the row number is turned into a record at the tap,
                // so these cards also go with the filling they were drawn from.
                auto *card = new TapCard(
                    [state, rows, i] { state->openRecord(rows->record(i), QStringLiteral("cases")); }, list);
                card->setObjectName(QStringLiteral("recent-case"));
                auto *row = new QHBoxLayout(card);
                row->setContentsMargins(14, 6, 14, 14);
                row->addWidget(new JourneyIcon(QStringLiteral("cases"), filledIcon("folder_open"),
                    context_.theme().scheme.error, 24, card));
                auto *texts = new QVBoxLayout;
                auto *heading = plainText(
                    rows->value(i, "title").toString(), TextStyle { .size = 14, .weight = 600 }, card);
                heading->setObjectName(QStringLiteral("recent-case-title"));
                texts->addWidget(heading);
                texts->addWidget(plainText(rows->value(i, "client").toString() + QStringLiteral(" · ")
                        + rows->value(i, "court").toString(),
                    TextStyle { .size = 12 }, card));
                row->addLayout(texts, 1);
                row->addWidget(new StatusPill(strings, rows->value(i, "status").toString(), true, card));
                layout->addWidget(card);
            }
            content = list;
        }
        return tile(inlineText(arabic_, "أحدث القضايا", "Recent cases"), "folder_open", content,
            "office-recent-cases");
    }

    const std::vector<TodayWorkItem> &work() const { return work_; }

private:
    // Members are initialised in the order declared here: context_ is taken from the state, and
    // arabic_ and role_ are then read from context_. Moving either above it would read a reference
    // not yet bound.
    ModulePageState &state_;
    const PageContext &context_;
    const Json &answer_;
    std::vector<TodayWorkItem> work_;
    const PanelMaker &panels_;
    QWidget *home_;
    HomeLists &lists_;
    bool arabic_;
    QString role_;
};

} // namespace

// The text is Arabic whichever language the page is in, unlike the other labels, which go through
// inlineText.
QString reviewSampleLabel()
{
    return QStringLiteral("تجربة تسجيل قرار المحكمة");
}

QWidget *officeHome(ModulePageState &state, const Json &dashboard, std::vector<TodayWorkItem> work,
    const PanelMaker &panels, QWidget *parent)
{
    auto *home = new QWidget(parent);
    home->setObjectName(QStringLiteral("office-home"));
    auto *layout = new QVBoxLayout(home);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // work is moved into the builder here, so from this line on the items must be read through
    // build.work() and not from the parameter.
    HomeBuilder build(state, dashboard, std::move(work), panels, home);
    // Drops null pieces, so the calls below can pass on a builder's result without testing it.
    const auto add = [layout](QWidget *piece) {
        if (piece) {
            layout->addWidget(piece);
        }
    };
    add(build.header());
    auto *news = new ZezivNewsStrip(state.context(), home);
    news->setProperty("homeKey", QStringLiteral("home-legal-news"));
    add(news);
    // The spacer is 8 - 16 = -8 and is taken off the ordinary gap, leaving 8 below the news strip.
    // Working from the layout's spacing keeps it at 8 if the 16 above changes.
    layout->addSpacing(8 - layout->spacing());
    QWidget *review = build.reviewButton();
    QWidget *decisions = build.decisions();
    // On a review run the button and the decisions come straight after the news, so the sample and
    // its outcome are seen together; otherwise the decisions follow the metrics and quick access.
    // The two tests are opposites, so the card is added once.
    if (review) {
        add(review);
        add(decisions);
    }
    add(dashboard::metrics(state, dashboard, home));
    add(build.quickAccess());
    if (!review) {
        add(decisions);
    }
    // Either permission is enough, since the board mixes hearings and tasks.
    if (state.context().can(QStringLiteral("sessions.read"))
        || state.context().can(QStringLiteral("tasks.read"))) {
        const bool arabic = state.context().isArabic();
        ModulePageState *owner = &state;
        add(new TodayWorkBoard(state.context(),
            { .arabic = arabic,
                .calendarOffered = true,
                .compact = state.context().session().role() == QLatin1String("LAWYER"),
                .title = arabic ? QStringLiteral("أعمال المكتب اليوم") : QStringLiteral("Office work today"),
                .items = build.work(),
                .modes = TodayWorkModeStore::of(&state),
                .open = [owner](const TodayWorkItem &item) { owner->openRecord(item.record, item.module); } },
            home));
    }
    add(build.upcomingHearings());

    const bool lawyer = state.context().session().role() == QLatin1String("LAWYER");
    std::vector<QWidget *> utility;
    // A braced list is evaluated from left to right, so this order is also the order of the cards
    // in the row.
    for (QWidget *piece : { build.caseStatus(), build.alerts(), build.officeCalendar() }) {
        if (piece) {
            utility.push_back(piece);
        }
    }
    const int cells = int(utility.size());
    // The column function runs later, whenever the grid is laid out, so it holds its numbers by
    // value. Without the calendar two pieces remain: at 900 wide they share two columns, at 700
    // they stack, and for a lawyer they stack at any width.
    auto *row = new FlowGrid(
        { .columns = [lawyer, cells](int width) { return width >= 800 && !lawyer ? cells : 1; },
            .gap = 16,
            .equalHeights = true },
        home);
    row->setObjectName(QStringLiteral("office-utility-row"));
    for (QWidget *piece : utility) {
        row->add(piece);
    }
    add(row);

    std::vector<QWidget *> lists;
    for (QWidget *piece : { build.intercom(), build.recentCases() }) {
        if (piece) {
            lists.push_back(piece);
        }
    }
    // Both pieces can be missing, and then no grid is added, as an empty one would still take a
    // gap in the column.
    if (!lists.empty()) {
        const bool pair = lists.size() == 2;
        // Two columns need both pieces, a width of 650 or more and a role other than lawyer. A
        // piece on its own gets one column at any width, so no empty column stands beside it.
        auto *shortLists = new FlowGrid(
            { .columns = [lawyer, pair](int width) { return pair && width >= 650 && !lawyer ? 2 : 1; },
                .gap = 10,
                .weights = { 4, 6 } },
            home);
        shortLists->setObjectName(QStringLiteral("office-short-lists"));
        for (QWidget *piece : lists) {
            shortLists->add(piece);
        }
        add(shortLists);
    }
    return home;
}

} // namespace rarade
