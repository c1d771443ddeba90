/*
 * Builds the WhatsApp assistant page once and redraws it from one state object. The constructor
 * lays out the header, the counters, the view chooser and a stack of four views, then connects the
 * state's changed signal to render, draws once and starts the state. Clicks on the page's own
 * buttons go to the state, and render copies what the state then holds into the widgets. Texts and
 * flags are set at every render, while lists and template cards are rebuilt only when a load, the
 * manual reply switch or, for the cards, the busy flag has changed.
 */
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_settings.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/expandable_card.h"
#include "app/ui/kit/flow_grid.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/assistant_messages.h"
#include "app/whatsapp/assistant_templates.h"
#include "app/whatsapp/assistant_views.h"
#include "app/whatsapp/campaign_panel.h"
#include "app/whatsapp/manual_tasks.h"
#include "app/whatsapp/whatsapp_card.h"
#include "app/whatsapp/whatsapp_reminder_rules.h"
#include "app/whatsapp/whatsapp_reply_controls.h"
#include "app/whatsapp/whatsapp_template_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {

namespace {

using State = WhatsAppAssistantState;

// The views the chooser offers and the page of the stack each shows.
struct ViewChip {
    int view;
    const char *glyph;
    const char16_t *arabic;
    const char16_t *english;
};
// The position of an entry is also the index of its page in views_ and of its button in chips_. A
// new view therefore needs its entry here and its addWidget call at the same place in the
// constructor. In the present order messageLog is entry 3 and shows the fourth page added.
constexpr ViewChip viewChips[] = {
    { State::overview, "dashboard", u"لوحة المساعد", u"Assistant overview" },
    { State::conversations, "forum", u"المحادثات", u"Conversations" },
    { State::templatesView, "description", u"القوالب", u"Templates" },
    { State::messageLog, "history", u"سجل الرسائل", u"Message log" },
};

// Searches by the view's value, so the State constants need not run from 0 or follow the order of
// the pages. A value without an entry gives 0, the overview page, and in that case render checks
// no chip.
int stackIndex(int view)
{
    for (int i = 0; i < int(std::size(viewChips)); ++i) {
        if (viewChips[i].view == view) {
            return i;
        }
    }
    return 0;
}

// Empties a layout before it is filled again. takeAt gives up the item, so it is deleted here,
// while its widget, which an item does not own, goes to retire. Only widgets placed directly in
// the layout are found; those inside a nested layout would stay behind. That is why the fill
// methods add one whole widget per entry to the layouts they clear.
void clear(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            retire(widget);
        }
        delete item;
    }
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Changes one role in a copy of the label's palette, so the other colours stay as they were.
// WindowText is the role a QLabel draws its text with by default.
void tint(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

WhatsAppAssistant::WhatsAppAssistant(
    const PageContext &context, WhatsAppAssistantOptions options, QWidget *parent)
    : QWidget(parent)
    , state_(new WhatsAppAssistantState(context, std::move(options), this))
{
    setObjectName(QStringLiteral("whatsapp-assistant"));
    setLayoutDirection(context.direction());
    applyCompactWorkspace(this);
    const bool ar = context.isArabic();
    // The texts built in the constructor get their language here, once. Later redraws choose again
    // only for the texts they write themselves.
    const auto t
        = [ar](const char16_t *arabic, const char16_t *english) { return inlineText(ar, arabic, english); };
    const WhatsAppAssistantColours c = assistant::colours(this);

    ScrollingOptions scrolling;
    scrolling.name = "wa-scroll";
    scrolling.sideways = false;
    scrolling.seeThrough = true;
    scrolling.margins = QMargins(20, 20, 20, 20);
    QVBoxLayout *column = scrollingColumn(this, scrolling);
    QWidget *content = column->parentWidget();

    // The header: the title over its line, Refresh beside them.
    // The office number's connection and the settings page, above the header.
    column->addWidget(whatsAppConnectionRow(*state_, *new WhatsAppConnectionFlows(*state_), content));
    auto *header = new QWidget(content);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout();
    auto *title = assistant::label(QStringLiteral("WhatsApp"), header, 24, true);
    title->setObjectName(QStringLiteral("wa-title"));
    titles->addWidget(title);
    titles->addWidget(assistant::label(
        t(u"تواصل منظم مع الموكلين، وطابور قرارات واضح، وإرسال يدوي عند الحاجة",
            u"Organized client communication, clear decisions, and manual sending when needed"),
        header, 13));
    headerLine->addLayout(titles, 1);
    refresh_ = assistant::button(t(u"تحديث", u"Refresh"), outlinedIcon("refresh"), false, header);
    refresh_->setObjectName(QStringLiteral("wa-refresh"));
    connect(refresh_, &QPushButton::clicked, state_, &State::load);
    headerLine->addWidget(refresh_, 0, Qt::AlignTop);
    sendThroughMeta_
        = assistant::button(t(u"إرسال عبر Meta", u"Send through Meta"), outlinedIcon("add"), true, header);
    sendThroughMeta_->setObjectName(QStringLiteral("wa-send-through-meta"));
    // The lambda copies the state pointer and names the state as context object, so Qt cuts the
    // connection when the state is destroyed and the pointer is not used after that. The other
    // buttons with a lambda on state_ work the same way.
    connect(sendThroughMeta_, &QPushButton::clicked, state_, [state = state_] { state->campaign(); });
    headerLine->addWidget(sendThroughMeta_, 0, Qt::AlignTop);
    column->addWidget(header);

    // Meta's capacity.
    auto *allowance = new detail::WaCard(18, false, content);
    allowance->setObjectName(QStringLiteral("wa-allowance"));
    auto *allowanceRow = new QHBoxLayout();
    allowanceRow->addWidget(new detail::WaBadge(filledIcon("verified"), false, allowance), 0, Qt::AlignTop);
    auto *allowanceText = new QVBoxLayout();
    allowanceText->addWidget(
        assistant::label(t(u"حد Meta الفعلي", u"Actual Meta capacity"), allowance, 14, true));
    capacity_ = assistant::label({}, allowance, 20, true);
    capacity_->setObjectName(QStringLiteral("wa-capacity"));
    allowanceText->addWidget(capacity_);
    auto *explanation
        = assistant::label(t(u"عدد مستلمين مختلفين خلال 24 ساعة متحركة لحافظة الأعمال؛ ليس رصيد رسائل مجاني "
                             u"أو حداً شهرياً يضعه المالك.",
                               u"Unique recipients per rolling 24 hours for the business portfolio; not free "
                               u"messages or an owner-entered monthly cap."),
            allowance, 12);
    tint(explanation, c.muted);
    allowanceText->addWidget(explanation);
    allowanceRow->addLayout(allowanceText, 1);
    // The cast is not checked at run time: it holds as long as a WaCard carries a QVBoxLayout. The
    // hero, inbox, schedule, conversation, log and settings cards depend on the same thing.
    static_cast<QVBoxLayout *>(allowance->layout())->addLayout(allowanceRow);
    column->addWidget(allowance);

    // The hero, dark with white text.
    auto *hero = new detail::WaCard(22, true, content);
    hero->setObjectName(QStringLiteral("wa-hero"));
    auto *heroColumn = static_cast<QVBoxLayout *>(hero->layout());
    // Gives the label back so that the call can stand inside addWidget. It captures by reference
    // and must not be kept beyond the constructor.
    const auto white = [&](QLabel *label) {
        tint(label, c.onDark);
        return label;
    };
    heroColumn->addWidget(white(
        assistant::label(t(u"المساعد الآلي · واتساب المكتب", u"Office WhatsApp · assistant"), hero, 12)));
    heroColumn->addWidget(
        white(assistant::label(t(u"تواصل منظّم مع موكليك، وكل قرار بين يديك",
                                   u"Organized client communication. Every decision stays with you."),
            hero, 20, true)));
    heroColumn->addWidget(white(assistant::label(
        t(u"جدولة الرسائل المعتمدة، ومتابعة الردود، وإرسال كل رسالة بلغة موكلها.",
            u"Queue approved messages, follow replies, and use each client’s preferred language."),
        hero, 13)));
    pill_ = assistant::label({}, hero, 12, true);
    pill_->setObjectName(QStringLiteral("wa-status"));
    pill_->setWordWrap(false);
    heroColumn->addWidget(pill_, 0, Qt::AlignLeading);
    // Example for the rule below: a grid 556 wide counts as 556 + 44 = 600 and gets four columns,
    // one of 555 counts as 599 and gets two.
    FlowGrid::Options tileGrid;
    // Four in a row from a card of 600: the card is the grid and its inner spacing on both sides.
    tileGrid.columns = [](int width) { return width + 2 * 22 >= 600 ? 4 : 2; };
    tileGrid.gap = 8;
    tileGrid.equalHeights = true;
    auto *tiles = new FlowGrid(tileGrid, hero);
    tiles->setObjectName(QStringLiteral("wa-tiles"));
    // The rows stand in the order of the values array in render, which writes its number i into
    // counts_[i]. Moving a row here without the same move there would put a count under the wrong
    // title. The accent ground below also goes by position.
    const struct {
        const char *name;
        const char16_t *arabic, *english, *captionArabic, *captionEnglish;
    } tileTexts[] = {
        { "wa-count-scheduled", u"رسائل مجدولة", u"Scheduled messages", u"بانتظار موعد الإرسال",
            u"Waiting for sending time" },
        { "wa-count-held", u"تحتاج قرارك", u"Needs your decision", u"لا تُرسل قبل المعالجة",
            u"Held until reviewed" },
        { "wa-count-delivered", u"رسائل مُسلّمة", u"Delivered messages", u"ضمن السجل المحمّل",
            u"In the loaded log" },
        { "wa-count-approved", u"قوالب معتمدة", u"Approved templates", u"حسب اللغة والإصدار",
            u"By language and revision" },
    };
    for (int i = 0; i < 4; ++i) {
        auto *tile = new QFrame(tiles);
        tile->setObjectName(QStringLiteral("wa-tile"));
        tile->setAutoFillBackground(true);
        QPalette palette = tile->palette();
        // The second tile, for the messages that need a decision, has the accent colour as a solid
        // ground. The others take the text colour at alpha 36 of 255, about 14 percent, so the
        // dark card shows through and the text stays readable.
        QColor ground = i == 1 ? c.accent : c.onDark;
        if (i != 1) {
            ground.setAlpha(36);
        }
        palette.setColor(QPalette::Window, ground);
        tile->setPalette(palette);
        auto *lines = new QVBoxLayout(tile);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->addWidget(
            white(assistant::label(t(tileTexts[i].arabic, tileTexts[i].english), tile, 12, true)));
        counts_[i] = white(assistant::label(QStringLiteral("0"), tile, 26, true));
        counts_[i]->setObjectName(QLatin1String(tileTexts[i].name));
        lines->addWidget(counts_[i]);
        lines->addWidget(
            white(assistant::label(t(tileTexts[i].captionArabic, tileTexts[i].captionEnglish), tile, 11)));
        tiles->add(tile);
    }
    heroColumn->addWidget(tiles);
    column->addWidget(hero);

    busy_ = busyBar(content);
    busy_->setObjectName(QStringLiteral("wa-busy"));
    busy_->setFixedHeight(2);
    column->addWidget(busy_);
    error_ = assistant::label({}, content, 13);
    error_->setObjectName(QStringLiteral("wa-error"));
    tint(error_, c.error);
    column->addWidget(error_);

    // The view chooser; the templates view comes with its own panel.
    auto *chooser = new QWidget(content);
    auto *chipLine = new QHBoxLayout(chooser);
    chipLine->setContentsMargins(0, 0, 0, 0);
    for (const ViewChip &chip : viewChips) {
        auto *button
            = assistant::button(t(chip.arabic, chip.english), outlinedIcon(chip.glyph), false, chooser);
        button->setObjectName(QStringLiteral("wa-view-%1").arg(chip.view));
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, view = chip.view] { state_->setView(view); });
        chipLine->addWidget(button);
        chips_.push_back(button);
    }
    chipLine->addStretch(1);
    column->addWidget(chooser);

    views_ = new QStackedWidget(content);
    views_->setObjectName(QStringLiteral("wa-views"));

    // View 0: the settings and decisions columns, then the schedule.
    auto *overview = new QWidget(views_);
    auto *overviewColumn = new QVBoxLayout(overview);
    overviewColumn->setContentsMargins(0, 0, 0, 0);
    FlowGrid::Options rowGrid;
    // From a width of 820 the settings and the decisions stand side by side, with weights of 13
    // and 10; at 819 there is one column.
    rowGrid.columns = [](int width) { return width >= 820 ? 2 : 1; };
    rowGrid.gap = 12;
    rowGrid.weights = { 13, 10 };
    auto *settingsRow = new FlowGrid(rowGrid, overview);
    settingsRow->setObjectName(QStringLiteral("wa-settings-row"));
    settingsRow->add(buildSettings(settingsRow));
    auto *decisions = new QWidget(settingsRow);
    decisions->setObjectName(QStringLiteral("wa-decisions"));
    // The cards get a widget of their own inside the column. clear(decisions_) then removes the
    // cards alone and leaves the section titles and the inbox card around them, and fillDecisions
    // finds the parent for new cards through decisions_->parentWidget().
    decisions_ = new QVBoxLayout(decisions);
    decisions_->setContentsMargins(0, 0, 0, 0);
    auto *decisionsColumn = new QWidget(settingsRow);
    auto *decisionsLines = new QVBoxLayout(decisionsColumn);
    decisionsLines->setContentsMargins(0, 0, 0, 0);
    decisionsLines->addWidget(assistant::section(t(u"يحتاج قرارك", u"Needs your decision"),
        t(u"لا يتجاوز المساعد هذه الحالات", u"These messages remain on hold"), decisionsColumn));
    decisions->setParent(decisionsColumn);
    decisionsLines->addWidget(decisions);
    decisionsLines->addWidget(assistant::section(t(u"المحادثات الواردة", u"Incoming conversations"),
        t(u"الرد من واتساب المكتب", u"Reply from office WhatsApp"), decisionsColumn));
    auto *inboxCard = new detail::WaCard(14, false, decisionsColumn);
    inboxCard->setObjectName(QStringLiteral("wa-inbox-preview"));
    inboxPreview_ = static_cast<QVBoxLayout *>(inboxCard->layout());
    decisionsLines->addWidget(inboxCard);
    decisionsLines->addStretch(1);
    settingsRow->add(decisionsColumn);
    overviewColumn->addWidget(settingsRow);
    overviewColumn->addWidget(assistant::section(t(u"الجدول القادم", u"Upcoming schedule"),
        t(u"رسائل الطابور الفعلية", u"Actual queued messages"), overview));
    auto *scheduleCard = new detail::WaCard(14, false, overview);
    scheduleCard->setObjectName(QStringLiteral("wa-schedule"));
    schedule_ = static_cast<QVBoxLayout *>(scheduleCard->layout());
    overviewColumn->addWidget(scheduleCard);
    campaignPanel_ = new CampaignPanel(*state_, overview);
    overviewColumn->addWidget(campaignPanel_);
    overviewColumn->addStretch(1);
    views_->addWidget(overview);

    // View 1: every conversation.
    auto *conversationCard = new detail::WaCard(14, false, views_);
    auto *conversationColumn = static_cast<QVBoxLayout *>(conversationCard->layout());
    conversationsEmpty_
        = assistant::empty(filledIcon("forum"), t(u"لا توجد محادثات واردة", u"No incoming conversations"),
            t(u"ستظهر محادثات المكتب هنا", u"Office conversations appear here"), conversationCard);
    conversationColumn->addWidget(conversationsEmpty_);
    // Built once around the state's inbox model. renderLists later passes it no rows, only its
    // visibility and the reply settings. The message log below is tied to the outbox in the same
    // way.
    conversations_ = new AssistantConversationList(state_->inbox(), ar, conversationCard);
    connect(conversations_, &AssistantConversationList::replyPressed, state_, &State::replyTo);
    conversationColumn->addWidget(conversations_);
    views_->addWidget(conversationCard);

    // View 2: the templates, Arabic cards on local pages that a reload keeps.
    auto *templatesPage = new QWidget(views_);
    templatesPage->setObjectName(QStringLiteral("wa-templates"));
    auto *templatesColumn = new QVBoxLayout(templatesPage);
    templatesColumn->setContentsMargins(0, 0, 0, 0);
    templatesColumn->addWidget(assistant::section(t(u"قوالب الرسائل", u"Message templates"),
        t(u"عرض عربي؛ الإرسال بلغة الموكل", u"Arabic display; send in client language"), templatesPage));
    addTemplate_ = assistant::button(
        t(u"إضافة قالب جديد", u"Add a template"), outlinedIcon("add"), true, templatesPage);
    addTemplate_->setObjectName(QStringLiteral("wa-add-template"));
    connect(
        addTemplate_, &QPushButton::clicked, state_, [state = state_] { state->editTemplate(std::nullopt); });
    templatesColumn->addWidget(addTemplate_, 0, Qt::AlignLeading);
    templatesEmpty_ = new detail::WaCard(12, false, templatesPage);
    templatesEmpty_->setObjectName(QStringLiteral("wa-templates-empty"));
    templatesEmpty_->layout()->addWidget(assistant::empty(outlinedIcon("description"),
        t(u"لا توجد قوالب بعد", u"No templates yet"),
        t(u"أضف عدة قوالب وترجمات حسب حاجتك", u"Add templates and translations as needed"), templatesEmpty_));
    templatesColumn->addWidget(templatesEmpty_);
    // The page calls back with a first index and a count when it needs cards. The lambda reaches
    // cards_ through this, so it builds from the list that the latest renderTemplates stored and
    // not from a copy taken here.
    templatePages_ = new LocalResultsPage(
        true, [this](int first, int count, QWidget *parent) { return templateGrid(first, count, parent); },
        templatesPage);
    templatePages_->setObjectName(QStringLiteral("wa-template-pages"));
    templatesColumn->addWidget(templatePages_);
    templatesColumn->addStretch(1);
    views_->addWidget(templatesPage);

    // View 3: the whole message log.
    auto *logCard = new detail::WaCard(14, false, views_);
    auto *logColumn = static_cast<QVBoxLayout *>(logCard->layout());
    log_ = new AssistantMessageLog(state_->outbox(), ar, logCard);
    logColumn->addWidget(log_);
    logEmpty_ = assistant::empty(outlinedIcon("history"), t(u"لا رسائل مرسلة بعد", u"No messages sent yet"),
        t(u"كل إرسال يظهر هنا مع حالته وهوية مرسله", u"Every message shows its status and sender"), logCard);
    logColumn->addWidget(logEmpty_);
    views_->addWidget(logCard);
    column->addWidget(views_);
    column->addStretch(1);

    // The order matters. render uses the widgets made above without testing for null, so it cannot
    // run before the page is complete. The connection comes before start(), so a change signalled
    // during the start is drawn as well, and the direct call to render fills the page without
    // waiting for a signal.
    connect(state_, &PageController::changed, this, &WhatsAppAssistant::render);
    render();
    state_->start();
}

// Called once, by the constructor, and returns the finished column as a child of parent. It also
// sets replyControls_ and rules_, which render needs later to hand over new templates, so it has
// to run before the first render.
QWidget *WhatsAppAssistant::buildSettings(QWidget *parent)
{
    const PageContext &context = state_->context();
    const bool ar = context.isArabic();
    const auto t
        = [ar](const char16_t *arabic, const char16_t *english) { return inlineText(ar, arabic, english); };
    auto *settings = new QWidget(parent);
    settings->setObjectName(QStringLiteral("wa-settings"));
    auto *lines = new QVBoxLayout(settings);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(assistant::section(t(u"إعداد المساعد والردود", u"Assistant and reply settings"),
        t(u"مفتاحان مستقلان للمالك", u"Two independent owner controls"), settings));
    auto *card = new detail::WaCard(16, false, settings);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    // Made once: a new template list reaches them after each load, so they never load twice.
    replyControls_ = new WhatsAppReplyControls(
        context, state_->templates(), [state = state_](bool on) { state->setManualRepliesEnabled(on); },
        state_->options().confirmPassword, card);
    column->addWidget(replyControls_);
    column->addWidget(divider(card));
    column->addWidget(new WhatsAppManualTasks(context, false, {}, card));
    auto *rules = new QWidget(card);
    auto *rulesColumn = new QVBoxLayout(rules);
    rulesColumn->setContentsMargins(0, 0, 0, 0);
    // One panel is made for manual and one for the other case. Both are kept in rules_, so that
    // render gives the two the same templates after a load.
    for (bool manual : { true, false }) {
        rules_.push_back(new WhatsAppReminderRules(context, manual, state_->templates(), rules));
        rulesColumn->addWidget(rules_.back());
    }
    column->addWidget(expandableCard(t(u"قواعد التذكير المتقدمة", u"Advanced reminder rules"), rules, card,
        QStringLiteral("wa-reminder-rules")));
    column->addWidget(divider(card));
    // These rows are fixed text. The hours and languages are not read from the state or the
    // policy, and the check mark at the end of each row is drawn without a condition, so a changed
    // rule has to be written here by hand.
    const struct {
        const char *glyph;
        const char16_t *titleArabic, *titleEnglish, *lineArabic, *lineEnglish;
    } fixedRows[] = {
        { "translate", u"قوالب معتمدة لكل لغة", u"Approved templates for each language",
            u"العربية · الإنجليزية · الفرنسية · الأوردو · الصينية",
            u"Arabic · English · French · Urdu · Chinese" },
        { "schedule", u"ساعات الإرسال والعطل", u"Sending hours and holidays",
            u"08:00–21:00 بتوقيت مسقط · تؤجل الرسائل خارجها",
            u"08:00–21:00 Muscat · defer outside these hours" },
        { "verified", u"الموافقة قبل الإرسال", u"Consent before sending",
            u"لا تُرسل رسالة بلا موافقة صالحة وقالب معتمد",
            u"Messages require valid consent and an approved template" },
    };
    const WhatsAppAssistantColours c = assistant::colours(this);
    for (const auto &row : fixedRows) {
        auto *line = new QHBoxLayout();
        auto *icon = new GlyphIcon(outlinedIcon(row.glyph), 20, c.plainIcon, card);
        line->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->addWidget(assistant::label(t(row.titleArabic, row.titleEnglish), card, 13, true));
        auto *note = assistant::label(t(row.lineArabic, row.lineEnglish), card, 12);
        tint(note, c.muted);
        texts->addWidget(note);
        line->addLayout(texts, 1);
        line->addWidget(new GlyphIcon(filledIcon("check_circle"), 18, c.good, card), 0, Qt::AlignVCenter);
        column->addLayout(line);
    }
    lines->addWidget(card);
    return settings;
}

// Runs at every changed signal and once from the constructor, so it has to cope with any stage of
// a load. The first part only sets texts, flags and the current page and can be repeated at little
// cost. The part that creates widgets comes last, behind a comparison with the drawn values kept
// from the previous run.
void WhatsAppAssistant::render()
{
    const bool ar = state_->context().isArabic();
    const bool busy = state_->busy();
    refresh_->setEnabled(!busy);
    // Sending needs the right to write, the right to manage and no running work. renderTemplates
    // and templateGrid test the same three conditions, so a change to the rule belongs in all
    // three places.
    sendThroughMeta_->setEnabled(state_->mayWrite() && state_->manage() && !busy);
    campaignPanel_->render();
    busy_->setVisible(busy);
    error_->setVisible(state_->error().has_value());
    // Without an error the text is emptied too, so the hidden label does not keep the previous
    // message.
    error_->setText(state_->error().value_or(QString()));
    capacity_->setText(assistant::capacityLabel(state_->policy(), ar));
    const WhatsAppAssistantColours c = assistant::colours(this);
    pill_->setText(QStringLiteral("● ")
        + (state_->ready() ? inlineText(ar, u"واتساب المكتب متصل", u"Office WhatsApp connected")
                           : inlineText(ar, u"بانتظار الربط", u"Awaiting connection")));
    // The colour is set at each render because it follows ready(), like the text: one colour for a
    // connected office number, another while the connection is awaited.
    tint(pill_, state_->ready() ? c.goodGround : c.waiting);
    const State::Counts &counts = state_->counts();
    const int values[] = { counts.scheduled, counts.held, counts.delivered, counts.approved };
    for (int i = 0; i < 4; ++i) {
        counts_[i]->setText(QString::number(values[i]));
    }
    // The chips are checkable one by one and are not put into a button group here. A click would
    // leave the earlier chip checked, so this loop sets each of them from the state's view.
    for (size_t i = 0; i < chips_.size(); ++i) {
        chips_[i]->setChecked(viewChips[i].view == state_->view());
    }
    // Set before the loop below, which asks for currentIndex() to find the page that may claim
    // height.
    views_->setCurrentIndex(stackIndex(state_->view()));
    // The stack is as tall as the view shown, not as its tallest view.
    for (int i = 0; i < views_->count(); ++i) {
        const bool current = i == views_->currentIndex();
        // A stacked widget takes its size hint from its largest page, but a page whose height
        // policy is Ignored counts as 0 high. With pages 900 and 300 high and the second one
        // current, the hint is 300 and not 900. The width policy stays Preferred for each page, so
        // the width does not jump between views.
        views_->widget(i)->setSizePolicy(
            QSizePolicy::Preferred, current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    views_->updateGeometry();
    // A new value of loads() means new records, so everything drawn from them is rebuilt. A change
    // of the reply switch alone rebuilds the lists too, because the Reply buttons take their
    // enabled state when they are made, but it leaves the settings panels with the templates they
    // have. A change of view alone passes both branches, so the cards and their page widgets stay.
    if (drawnLoads_ != state_->loads() || drawnReply_ != state_->manualRepliesEnabled()) {
        if (drawnLoads_ != state_->loads()) {
            replyControls_->setTemplates(state_->templates());
            for (WhatsAppReminderRules *rules : rules_) {
                rules->setTemplates(state_->templates());
            }
        }
        // Noted before the rebuild, so a render entered again while the lists are being drawn does
        // not take this branch a second time for the same load.
        drawnLoads_ = state_->loads();
        drawnReply_ = state_->manualRepliesEnabled();
        renderLists();
        renderTemplates();
    } else if (drawnBusy_ != busy) {
        // The cards' buttons wait while something runs.
        renderTemplates();
    }
    // Written after both branches, since the first one also draws the cards with the current busy
    // flag. If neither branch ran, the value was equal already.
    drawnBusy_ = busy;
}

// Builds the cards of one range and returns them in a grid owned by parent. The second bound in
// the loop stops at the end of cards_: with 15 cards, first 12 and count 12 give the cards 12, 13
// and 14. A range past the end gives an empty grid.
QWidget *WhatsAppAssistant::templateGrid(int first, int count, QWidget *parent)
{
    FlowGrid::Options options;
    // A width of 1200 gives three columns, 1199 gives two and 759 gives one.
    options.columns = [](int width) { return width >= 1200 ? 3 : width >= 760 ? 2 : 1; };
    options.gap = 16;
    auto *grid = new FlowGrid(options, parent);
    grid->setObjectName(QStringLiteral("wa-template-grid"));
    // The rights are read once, while the cards are made. A card does not ask again later, which
    // is why render rebuilds the cards when the busy flag changes.
    const bool may = state_->mayWrite() && state_->manage() && !state_->busy();
    for (int i = first; i < first + count && i < int(cards_.size()); ++i) {
        const whatsapp::TemplateRow &record = cards_[size_t(i)];
        // An empty function tells the card that the action is not available. Editing needs the
        // rights above; asking for approval needs a connected office number as well.
        std::function<void()> edit, approve;
        if (may) {
            // Both lambdas hold a copy of the row. record refers into cards_, which
            // renderTemplates replaces, so a captured reference would dangle after the next load.
            edit = [state = state_, record] { state->editTemplate(record); };
            if (state_->ready()) {
                approve = [state = state_, record] { state->requestApproval(record); };
            }
        }
        grid->add(new WhatsAppTemplateCard(
            assistant::templateCardView(record), std::move(edit), std::move(approve), grid));
    }
    return grid;
}

void WhatsAppAssistant::renderTemplates()
{
    addTemplate_->setEnabled(state_->mayWrite() && state_->manage() && !state_->busy());
    // Replaced before setItems, because the callback that builds the grids reads cards_ by index
    // and has to find the new list.
    cards_ = assistant::templateCards(state_->templates());
    templatesEmpty_->setVisible(state_->templates().empty());
    templatePages_->setVisible(!cards_.empty());
    // templateList_ grows by one with each call, so the second argument differs even when the
    // number of cards does not. After a reload that again gives 8 cards, the count alone would not
    // show that the cards are new.
    templatePages_->setItems(int(cards_.size()), ++templateList_);
}

// Shows either a list or its empty notice, never both, by the number of rows in its model. The two
// long lists draw from models they got when they were made, so only the schedule, the decisions
// and the inbox preview are filled again here.
void WhatsAppAssistant::renderLists()
{
    const bool hasInbox = state_->inbox().rowCount() > 0;
    conversationsEmpty_->setVisible(!hasInbox);
    conversations_->setVisible(hasInbox);
    conversations_->setReply(state_->mayReply(), state_->manualRepliesEnabled());
    const bool hasOutbox = state_->outbox().rowCount() > 0;
    logEmpty_->setVisible(!hasOutbox);
    log_->setVisible(hasOutbox);
    fillSchedule();
    fillDecisions();
}

// schedule() gives row numbers of outbox() and not records. Such a number is good only for the
// outbox it was worked out from, so the rows are read at once and none of the numbers is kept in a
// widget.
void WhatsAppAssistant::fillSchedule()
{
    clear(schedule_);
    const bool ar = state_->context().isArabic();
    QWidget *card = schedule_->parentWidget();
    if (state_->schedule().empty()) {
        schedule_->addWidget(assistant::empty(outlinedIcon("schedule"),
            inlineText(ar, u"لا توجد رسائل مجدولة حاليًا", u"No scheduled messages"),
            inlineText(
                ar, u"ستظهر هنا الرسائل بعد تأكيد حملتك", u"Messages appear after you confirm a campaign"),
            card));
        return;
    }
    const RecordListModel &outbox = state_->outbox();
    const WhatsAppAssistantColours c = assistant::colours(this);
    for (int row : state_->schedule()) {
        auto *line = new QWidget(card);
        line->setObjectName(QStringLiteral("wa-scheduled"));
        auto *parts = new QHBoxLayout(line);
        parts->setContentsMargins(0, 2, 0, 2);
        auto *when = assistant::label(outbox.value(row, "scheduledAt").toString(), line, 13, true);
        when->setObjectName(QStringLiteral("wa-scheduled-at"));
        when->setWordWrap(false);
        tint(when, c.scheduleDate);
        parts->addWidget(when);
        auto *texts = new QVBoxLayout();
        auto *name = assistant::label({}, line, 13, true);
        name->setObjectName(QStringLiteral("wa-scheduled-name"));
        // The cells are addressed by column number, so a change to the columns of the outbox model
        // has to be followed here and in fillDecisions. Fields read with value() go by name and do
        // not depend on the column order.
        text_cut::showLine(name, outbox.cell(row, 0).toString());
        texts->addWidget(name);
        auto *under = assistant::label(outbox.cell(row, 1).toString() + QStringLiteral(" · ")
                + outbox.value(row, "senderName").toString(),
            line, 12);
        tint(under, c.muted);
        texts->addWidget(under);
        parts->addLayout(texts, 1);
        parts->addWidget(
            assistant::tag(outbox.cell(row, 2).toString(), outbox.value(row, "pending").toBool(), line));
        schedule_->addWidget(line);
    }
}

// Fills two separate layouts, the decisions from rows of the outbox and the preview from the first
// rows of the inbox. Both are emptied first, since the method runs again after each load and would
// otherwise add to the earlier cards.
void WhatsAppAssistant::fillDecisions()
{
    clear(decisions_);
    clear(inboxPreview_);
    const bool ar = state_->context().isArabic();
    const auto t
        = [ar](const char16_t *arabic, const char16_t *english) { return inlineText(ar, arabic, english); };
    const WhatsAppAssistantColours c = assistant::colours(this);
    QWidget *column = decisions_->parentWidget();
    const RecordListModel &outbox = state_->outbox();
    // Unlike fillSchedule this does not return after the notice: the loop below then has no rows
    // to draw, and the inbox preview still has to be filled.
    if (state_->decisions().empty()) {
        auto *none = new detail::WaCard(14, false, column);
        none->setObjectName(QStringLiteral("wa-no-decisions"));
        auto *line = new QHBoxLayout();
        line->addWidget(new GlyphIcon(filledIcon("check_circle"), 20, c.good, none));
        line->addWidget(assistant::label(t(u"لا توجد رسائل متوقفة في السجل الحالي",
                                             u"No blocked messages in the current log"),
                            none, 13),
            1);
        static_cast<QVBoxLayout *>(none->layout())->addLayout(line);
        decisions_->addWidget(none);
    }
    for (int row : state_->decisions()) {
        auto *card = new detail::WaCard(12, false, column);
        card->setObjectName(QStringLiteral("wa-decision"));
        auto *line = new QHBoxLayout();
        line->addWidget(new detail::WaBadge(filledIcon("person"), false, card), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        auto *name = assistant::label({}, card, 13, true);
        name->setObjectName(QStringLiteral("wa-decision-name"));
        text_cut::showLine(name, outbox.cell(row, 0).toString());
        texts->addWidget(name);
        auto *reason = assistant::label(outbox.value(row, "reason").toString(), card, 12);
        reason->setObjectName(QStringLiteral("wa-decision-reason"));
        texts->addWidget(reason);
        auto *actions = new QHBoxLayout();
        actions->addWidget(assistant::tag(outbox.cell(row, 1).toString(), false, card));
        actions->addStretch(1);
        auto *review = new QPushButton(t(u"مراجعة السجل", u"Review log"), card);
        review->setObjectName(QStringLiteral("wa-review-log"));
        review->setFlat(true);
        // Only opens the log view. The row is not passed on and the message stays on hold.
        connect(
            review, &QPushButton::clicked, state_, [state = state_] { state->setView(State::messageLog); });
        actions->addWidget(review);
        texts->addLayout(actions);
        line->addLayout(texts, 1);
        static_cast<QVBoxLayout *>(card->layout())->addLayout(line);
        decisions_->addWidget(card);
    }

    QWidget *preview = inboxPreview_->parentWidget();
    const RecordListModel &inbox = state_->inbox();
    if (inbox.rowCount() == 0) {
        inboxPreview_->addWidget(
            assistant::empty(filledIcon("chat"), t(u"لا توجد رسائل واردة", u"No incoming messages"),
                t(u"ستظهر ردود العملاء هنا", u"Client replies appear here"), preview));
        return;
    }
    for (int row = 0; row < std::min(inbox.rowCount(), 3); ++row) {
        auto *entry = new QWidget(preview);
        entry->setObjectName(QStringLiteral("wa-incoming"));
        auto *line = new QHBoxLayout(entry);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new detail::WaBadge(filledIcon("chat"), false, entry), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        auto *sender = assistant::label({}, entry, 13, true);
        sender->setObjectName(QStringLiteral("wa-incoming-sender"));
        text_cut::showLine(sender, inbox.cell(row, 0).toString());
        texts->addWidget(sender);
        auto *body = assistant::label({}, entry, 12);
        body->setObjectName(QStringLiteral("wa-incoming-text"));
        // Two lines at most: the label keeps the whole text as its tooltip.
        const QString full = inbox.cell(row, 1).toString();
        // Both calls get the same limit of 160, so the shortened text and the kept full text agree
        // on whether anything was cut.
        body->setText(text_cut::shown(full, 160));
        text_cut::keepFull(body, full, 160);
        // The cut at 160 characters does not bound the height, because a narrow column can wrap
        // that text into more than two lines. With a line spacing of 16 the label is at most 34
        // high.
        body->setMaximumHeight(body->fontMetrics().lineSpacing() * 2 + 2);
        texts->addWidget(body);
        // Two separate conditions: without mayReply() there is no button at all, while with manual
        // replies switched off it is there but disabled. Turning the switch brings render back
        // here through drawnReply_.
        if (state_->mayReply()) {
            auto *reply = new QPushButton(t(u"رد", u"Reply"), entry);
            reply->setObjectName(QStringLiteral("wa-reply"));
            reply->setFlat(true);
            reply->setEnabled(state_->manualRepliesEnabled());
            // The button remembers the row number and not the message, so the preview has to be
            // rebuilt whenever the inbox changes. render does this when loads() has changed.
            connect(reply, &QPushButton::clicked, state_, [state = state_, row] { state->replyTo(row); });
            texts->addWidget(reply, 0, Qt::AlignLeading);
        }
        line->addLayout(texts, 1);
        inboxPreview_->addWidget(entry);
    }
    // With exactly three rows the preview leaves nothing out, so the button appears from the
    // fourth conversation on.
    if (inbox.rowCount() > 3) {
        auto *all = new QPushButton(t(u"كل المحادثات", u"All conversations"), preview);
        all->setObjectName(QStringLiteral("wa-all-conversations"));
        all->setFlat(true);
        connect(
            all, &QPushButton::clicked, state_, [state = state_] { state->setView(State::conversations); });
        inboxPreview_->addWidget(all, 0, Qt::AlignLeading);
    }
}

void WhatsAppAssistant::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const WhatsAppAssistantColours c = assistant::colours(this);
    // The solid ground goes first, as the light painted over it is partly transparent.
    painter.fillRect(rect(), c.workspace);
    // A soft light from the top corner at the reading start.
    const QPointF corner = layoutDirection() == Qt::RightToLeft ? QPointF(width(), 0) : QPointF(0, 0);
    // The radius follows the longer side: a page of 1000 by 700 gets 800, so the light fades out
    // before the far end of that side.
    QRadialGradient light(corner, std::max(width(), height()) * 0.8);
    QColor glow = c.cardTop;
    glow.setAlpha(150);
    light.setColorAt(0, glow);
    // The same colour with alpha 0, so the light loses strength from 150 to nothing without
    // changing its hue. Beyond the radius the last stop continues and the plain ground remains.
    QColor none = c.cardTop;
    none.setAlpha(0);
    light.setColorAt(1, none);
    painter.fillRect(rect(), light);
}

} // namespace rarade

#include "moc_whatsapp_assistant.cpp"
