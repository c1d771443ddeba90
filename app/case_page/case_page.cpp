#include "app/case_page/case_page.h"

#include "app/case_page/case_actions_controls.h"
#include "app/case_page/case_documents.h"
#include "app/case_page/case_page_layout.h"
#include "app/modules/create_forms.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/palette.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rarade {

void addCaseWorkControls(CasePageSeams &seams)
{
    // Each part of the case work adds its controls here, one line for each.
    addCaseActionControls(seams);
}

namespace {

const QString dash = QStringLiteral("—");

QString textOf(const Json &record, const char *key)
{
    return json::text(record, key).value_or(QString());
}

QString shownText(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key)).trimmed();
    return text.isEmpty() ? dash : text;
}

QLabel *plainLabel(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (name) {
        label->setObjectName(QString::fromLatin1(name));
    }
    // A date or a number alone would otherwise sit at the far side of an Arabic row.
    alignAtReadingStart(label);
    return label;
}

void setColour(QWidget *widget, const QColor &color)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    widget->setPalette(colours);
}

// The court stage's label from the classification form's choices; none outside them.
std::optional<QString> stageLabel(const Strings &strings, const QString &stage)
{
    for (const FieldSpec &field : case_deadline_panel::caseClassificationFields(strings)) {
        if (field.key != QLatin1String("case_stage")) {
            continue;
        }
        for (const auto &[value, label] : field.options.value_or(url::QueryItems {})) {
            if (value == stage) {
                return label;
            }
        }
    }
    return std::nullopt;
}

bool finished(const QString &status, std::initializer_list<const char *> done)
{
    const QString lowered = status.toLower();
    return std::any_of(
        done.begin(), done.end(), [&](const char *one) { return lowered == QLatin1String(one); });
}

std::optional<QDateTime> instantOf(const QString &text)
{
    QDateTime instant = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!instant.isValid()) {
        return std::nullopt;
    }
    return instant;
}

// A row of a section: title, the lines under it, and the trailing pieces a place collects.
struct Row {
    QWidget *widget;
    QHBoxLayout *line;
    QHBoxLayout *end;
};

Row makeRow(const QString &title, const QStringList &lines, std::function<void()> onTap, const char *name)
{
    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *heading = plainLabel(title, content, "row-title");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    for (const QString &text : lines) {
        if (!text.isEmpty()) {
            texts->addWidget(plainLabel(text, content, "row-line"));
        }
    }
    line->addLayout(texts, 1);
    auto *end = new QHBoxLayout;
    end->setSpacing(6);
    line->addLayout(end);
    auto *row = new RaisedResultRow(content, std::move(onTap));
    if (name) {
        row->setObjectName(QString::fromLatin1(name));
    }
    return { row, line, end };
}

} // namespace

CasePage::CasePage(const PageContext &context, QString caseId, CasePageOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new CasePageController(context, std::move(caseId), options_.controller, this))
    , search_(new QLineEdit)
{
    addCaseWorkControls(options_.seams);
    setObjectName(QStringLiteral("CasePage"));
    setLayoutDirection(context.direction());
    controller_->setHost(this);
    search_->setObjectName(QStringLiteral("document-type-search"));
    connect(search_, &QLineEdit::textEdited, controller_, &CasePageController::setDocumentTypeQuery);
    connect(search_, &QLineEdit::returnPressed, this, &CasePage::reloadCase);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("case-app-bar"));
    bar->setAutoFillBackground(true);
    const DesktopPalette palette = context.theme().paletteOrDefault();
    QPalette barColours = bar->palette();
    barColours.setColor(QPalette::Window, palette.surface());
    bar->setPalette(barColours);
    auto *barLine = new QHBoxLayout(bar);
    barLine->setContentsMargins(16, 8, 16, 8);
    title_ = plainLabel(QString(), bar, "case-title");
    QFont heavy = title_->font();
    heavy.setPointSizeF(15);
    heavy.setWeight(QFont::Black);
    title_->setFont(heavy);
    setColour(title_, palette.ink());
    barLine->addWidget(title_, 1);
    auto *refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("case-refresh"));
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 22, palette.ink()));
    refresh->setToolTip(context.strings()(QStringLiteral("refresh")));
    refresh->setAccessibleName(refresh->toolTip());
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &CasePage::reloadCase);
    barLine->addWidget(refresh);
    column->addWidget(bar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("case-scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pageColours = scroll_->palette();
    pageColours.setColor(QPalette::Window, palette.page());
    scroll_->setPalette(pageColours);
    scroll_->viewport()->setAutoFillBackground(true);
    scroll_->viewport()->setPalette(pageColours);
    column->addWidget(scroll_, 1);

    connect(controller_, &PageController::changed, this, &CasePage::rebuild);
    rebuild();
}

CasePage::~CasePage()
{
    // The field may stand in a body that is already retired.
    delete search_;
}

QString CasePage::title() const
{
    const auto &record = controller_->caseRecord();
    const QString number = record ? textOf(*record, "number") : QString();
    return context_.strings()(QStringLiteral("case360")) + QStringLiteral(" · ") + number;
}

bool CasePage::wide() const
{
    return width() >= wideFrom;
}

int CasePage::margin() const
{
    return wide() ? 28 : 16;
}

void CasePage::run(Task<> task)
{
    controller_->run(std::move(task), [this](const ApiFailure &failure) {
        controller_->notify(forms::failureText(context_.strings(), failure));
    });
}

void CasePage::reloadCase()
{
    controller_->reload();
}

void CasePage::fill(const std::vector<CasePageSeams::Place> &hooks, CasePlace &place)
{
    for (const auto &hook : hooks) {
        hook(*this, place);
    }
}

void CasePage::fillRow(
    const std::vector<CasePageSeams::RowPlace> &hooks, const Json &record, CasePlace &place)
{
    for (const auto &hook : hooks) {
        hook(*this, record, place);
    }
}

void CasePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        controller_->start();
    }
}

void CasePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int shape = wide() ? 1 : 0;
    if (shape != shape_ && controller_->caseRecord()) {
        rebuild();
    }
}

void CasePage::rebuild()
{
    ++rebuilds_;
    shape_ = wide() ? 1 : 0;
    title_->setText(title());
    setWindowTitle(title());
    const int scrolled = scroll_->verticalScrollBar()->value();
    search_->setParent(nullptr);
    if (QWidget *old = scroll_->takeWidget()) {
        retire(old);
    }
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("case-body"));
    auto *column = new QVBoxLayout(body);
    if (controller_->loading()) {
        auto *progress = new QProgressBar(body);
        progress->setObjectName(QStringLiteral("case-loading"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setMaximumWidth(240);
        column->addStretch(1);
        column->addWidget(progress, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else if (const auto &failure = controller_->failure()) {
        auto *card = new ErrorCard(
            context_.strings(), *failure, [this] { reloadCase(); }, body);
        card->setObjectName(QStringLiteral("errorCard"));
        column->addWidget(card);
        column->addStretch(1);
    } else {
        const int m = margin();
        column->setContentsMargins(m, m, m, m);
        column->addWidget(loadedBody(body));
        column->addStretch(1);
    }
    body_ = body;
    scroll_->setWidget(body);
    scroll_->verticalScrollBar()->setValue(scrolled);
}

QWidget *CasePage::loadedBody(QWidget *parent)
{
    auto *content = new QWidget(parent);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const auto addPlace
        = [this, content, column](const std::vector<CasePageSeams::Place> &hooks, const char *name) {
              auto *holder = new QWidget(content);
              holder->setObjectName(QString::fromLatin1(name));
              auto *box = new QVBoxLayout(holder);
              box->setContentsMargins(0, 0, 0, 0);
              CasePlace place(holder, [box](QWidget *control) { box->addWidget(control); });
              fill(hooks, place);
              holder->setVisible(place.count() > 0);
              column->addWidget(holder);
          };
    addPlace(options_.seams.caseType, "case-type-place");
    column->addWidget(header(content));
    addPlace(options_.seams.deadlinePanel, "case-deadline-place");
    const Json &record = *controller_->caseRecord();
    if (json::boolean(record, "needs_attention") == true) {
        auto *note = new QWidget;
        auto *line = new QHBoxLayout(note);
        line->addWidget(
            new GlyphIcon(filledIcon("priority_high"), 24, Theme::of(content).scheme.error, note));
        line->addWidget(plainLabel(context_.strings()(QStringLiteral("missingDecision")), note), 1);
        auto *card = new ReferenceCard(note, false, false, {}, QMargins(16, 12, 16, 12), content);
        card->setObjectName(QStringLiteral("case-missing-decision"));
        column->addWidget(card);
    }
    column->addWidget(quickAccess(content));
    column->addWidget(caseButtons(content));
    column->addWidget(sectionChooser(content));
    const int duplicates = static_cast<int>(case_documents::duplicateNames(controller_->documents()).size());
    auto *columns = new CaseColumns(wide(), mainColumn(content), aside(content, duplicates), content);
    columns->setObjectName(QStringLiteral("case-columns"));
    column->addWidget(columns);
    return content;
}

QWidget *CasePage::header(QWidget *parent)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    const Json &record = *state.caseRecord();
    const Json client = json::find(record, "client") ? *json::find(record, "client") : Json::object();
    std::vector<std::pair<QString, QVariant>> figures;
    figures.emplace_back(s(QStringLiteral("fileNumber")), shownText(record, "file_number"));
    figures.emplace_back(s(QStringLiteral("court")), shownText(record, "court"));
    const QString stage = textOf(record, "case_stage");
    if (stage == QLatin1String("prosecution")) {
        figures.emplace_back(
            state.bilingual("الجهة", "Authority"), state.bilingual("نيابة عامة", "Public Prosecution"));
    } else if (const auto label = stageLabel(s, stage)) {
        figures.emplace_back(state.bilingual("درجة المحكمة", "Court stage"), *label);
    }
    const QString lawyer = textOf(record, "assigned_lawyer_name").trimmed();
    figures.emplace_back(
        s(QStringLiteral("lawyer")), lawyer.isEmpty() ? shownText(record, "assigned_lawyer_id") : lawyer);
    figures.emplace_back(s(QStringLiteral("branch")), shownText(record, "branch"));
    figures.emplace_back(s(QStringLiteral("phone")), shownText(client, "phone"));

    auto *buttons = new WrappingRow(8);
    buttons->setObjectName(QStringLiteral("case-header-buttons"));
    CasePlace place(buttons, [buttons](QWidget *control) { buttons->add(control); });
    fill(options_.seams.headerButtons, place);
    buttons->setVisible(place.count() > 0);
    auto *pill = new StatusPill(s, textOf(record, "status"), true);
    pill->setObjectName(QStringLiteral("case-status"));
    auto *head = new CaseFileHeader(state.bilingual("القضية", "Case"), shownText(record, "number"),
        s(QStringLiteral("client")), shownText(client, "name"), figures, pill, buttons, parent);
    head->setObjectName(QStringLiteral("case-header"));
    return head;
}

QWidget *CasePage::quickAccess(QWidget *parent)
{
    const CasePageController &state = *controller_;
    std::vector<CaseTile> tiles;
    if (state.canWrite("documents.write")) {
        tiles.push_back({ .icon = filledIcon("upload_file"),
            .title = state.bilingual("إضافة مستند", "Add document"),
            .subtitle = state.bilingual(
                "من الجهاز أو الهاتف أو القوالب الجاهزة", "From your device, phone or ready templates"),
            .onTap = [this] { run(controller_->upload(false)); },
            .key = QStringLiteral("case-add-document"),
            .primary = true });
    }
    std::vector<CaseTile> later;
    if (state.canWrite("documents.write")) {
        later.push_back({ .icon = filledIcon("description"),
            .title = state.bilingual("إنشاء من قالب", "Create from template"),
            .subtitle = state.bilingual("اختر من قوالب مكتبك", "Choose an office template"),
            .onTap = [this] { run(controller_->fromTemplate()); },
            .key = QStringLiteral("case-document-from-template") });
    }
    for (const auto &hook : options_.seams.quickAccess) {
        hook(*this, tiles);
    }
    tiles.insert(tiles.end(), later.begin(), later.end());
    auto *grid = new CaseTiles(3, 215);
    grid->setObjectName(QStringLiteral("case-quick-access-tiles"));
    for (const CaseTile &tile : tiles) {
        grid->add(actionTile(tile, grid));
    }
    auto *panel = new ReferenceSection(state.bilingual("الوصول السريع", "Quick access"),
        roundedIcon("grid_view"), grid, {}, nullptr, false, parent);
    panel->setObjectName(QStringLiteral("case-quick-access"));
    return panel;
}

QWidget *CasePage::caseButtons(QWidget *parent)
{
    const CasePageController &state = *controller_;
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("case-buttons"));
    if (state.canWrite("documents.write")) {
        auto *poa = new QPushButton(state.bilingual("إضافة وكالة", "Add power of attorney"));
        poa->setObjectName(QStringLiteral("case-add-power-of-attorney"));
        connect(poa, &QPushButton::clicked, this, [this] { run(controller_->upload(true)); });
        row->add(poa);
    }
    if (state.can("documents.read")) {
        auto *packet = new QPushButton(context_.strings()(QStringLiteral("smartPrintPacket")));
        packet->setObjectName(QStringLiteral("case-print-packet"));
        connect(packet, &QPushButton::clicked, this, [this] { run(controller_->printPacket(std::nullopt)); });
        row->add(packet);
    }
    CasePlace place(row, [row](QWidget *control) { row->add(control); });
    fill(options_.seams.caseButtons, place);
    row->setVisible(!row->pieces().empty());
    return row;
}

QWidget *CasePage::sectionChooser(QWidget *parent)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    const QString dot = QStringLiteral(" · ");
    const std::pair<const char *, QString> sections[] = {
        { "documents", s(QStringLiteral("documents")) + dot + QString::number(state.documentsTotal()) },
        { "sessions", s(QStringLiteral("sessions")) + dot + QString::number(state.sessionsTotal()) },
        { "caseWorkLog", state.bilingual("الفريق والإجراءات", "Team and activity") },
        { "tasks", s(QStringLiteral("tasks")) + dot + QString::number(state.tasksTotal()) },
        { "caseDocketAliases", s(QStringLiteral("caseDocketAliases")) },
        { "linkedCases", s(QStringLiteral("linkedCases")) },
        { "timeline", s(QStringLiteral("timeline")) },
    };
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("case-sections"));
    for (const auto &[key, label] : sections) {
        const QString name = QString::fromLatin1(key);
        auto *chip = new ReferenceChoice(label, outlinedIcon("folder_open"), state.selectedSection() == name,
            [this, name](bool) { controller_->selectSection(name); });
        chip->setObjectName(QStringLiteral("case-section-") + name);
        chip->setAccessibleName(label);
        row->add(chip);
    }
    return row;
}

QWidget *CasePage::section(const QString &key, std::vector<QWidget *> rows, QWidget *parent,
    const std::vector<CasePageSeams::Place> *top, QWidget *after)
{
    const Strings &s = context_.strings();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int placed = 0;
    if (top) {
        CasePlace place(
            content, [column](QWidget *control) { column->addWidget(control, 0, Qt::AlignLeading); });
        fill(*top, place);
        placed = place.count();
    }
    for (QWidget *row : rows) {
        column->addWidget(row);
    }
    if (rows.empty() && placed == 0) {
        auto *empty = new EmptyState(s, content);
        empty->setObjectName(QStringLiteral("section-empty"));
        column->addWidget(empty);
    }
    if (after) {
        column->addWidget(after, 0, Qt::AlignHCenter);
    }
    const QString title
        = key == QLatin1String("documents") ? controller_->bilingual("ملفات القضية", "Case files") : s(key);
    auto *panel
        = new ReferenceSection(title, outlinedIcon("folder_open"), content, {}, nullptr, false, parent);
    panel->setObjectName(QStringLiteral("case-panel-") + key);
    return panel;
}

QWidget *CasePage::moreButton(std::function<Task<>()> more, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(context_.strings()(QStringLiteral("showMore")), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setEnabled(!controller_->loadingMore());
    connect(button, &QPushButton::clicked, this, [this, more = std::move(more)] { run(more()); });
    return button;
}

std::vector<QWidget *> CasePage::hearingRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    std::vector<Json> appearances;
    if (state.activity()) {
        const Json *list = json::find(*state.activity(), "appearances");
        appearances = list && list->is_array() ? api::records(*list) : std::vector<Json> {};
    }
    std::vector<QWidget *> rows;
    for (const Json &hearing : state.sessions()) {
        const QString decision = textOf(hearing, "decision").trimmed();
        QStringList lines { decision.isEmpty() ? s(QStringLiteral("missingDecision")) : decision };
        const QString id = forms::textForm(json::find(hearing, "id"));
        for (const Json &appearance : appearances) {
            if (id.isEmpty() || forms::textForm(json::find(appearance, "session_id")) != id) {
                continue;
            }
            const bool attended = textOf(appearance, "presence") == QLatin1String("attended");
            lines << textOf(appearance, "lawyer_name") + QStringLiteral(" · ")
                    + s(attended ? QStringLiteral("appeared") : QStringLiteral("notAppeared"));
            lines << textOf(appearance, "note");
            lines << s(QStringLiteral("recordedBy")) + QStringLiteral(": ")
                    + textOf(appearance, "recorded_by_name") + QStringLiteral(" · ")
                    + pages::dateLabel(json::find(appearance, "created_at"));
        }
        Row row = makeRow(
            writtenNumbers(forms::officeDayLabel(json::find(hearing, "scheduled_at")), s.isArabic()), lines,
            [this, hearing] { run(controller_->openHearing(hearing)); }, "hearing-row");
        row.end->addWidget(new StatusPill(s, textOf(hearing, "status"), false));
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.hearingRow, hearing, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::docketRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    std::vector<QWidget *> rows;
    for (const Json &alias : controller_->docketAliases()) {
        Row row
            = makeRow(textOf(alias, "docket_number") + QStringLiteral(" · ") + textOf(alias, "office_name"),
                { s(textOf(alias, "authority")) + QStringLiteral(" · ") + textOf(alias, "status") }, {},
                "docket-row");
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.docketAliasRow, alias, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::linkRows(QWidget *parent)
{
    (void)parent;
    std::vector<QWidget *> rows;
    for (const Json &link : controller_->links()) {
        const Json other = json::find(link, "other_case") ? *json::find(link, "other_case") : Json::object();
        const bool opens = !forms::textForm(json::find(other, "id")).isEmpty();
        std::function<void()> onTap;
        if (opens) {
            onTap = [this, link] { run(controller_->openLinkedCase(link)); };
        }
        Row row = makeRow(textOf(other, "number") + QStringLiteral(" · ") + textOf(other, "court"),
            { textOf(link, "description") }, std::move(onTap), "linked-case-row");
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::workLogRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    const Json &activity = *controller_->activity();
    std::vector<QWidget *> rows;
    const Json *appearances = json::find(activity, "appearances");
    for (const Json &appearance :
        appearances && appearances->is_array() ? api::records(*appearances) : std::vector<Json> {}) {
        const bool attended = textOf(appearance, "presence") == QLatin1String("attended");
        Row row = makeRow(textOf(appearance, "lawyer_name"),
            { s(attended ? QStringLiteral("appeared") : QStringLiteral("notAppeared")) + QStringLiteral(" · ")
                + s(QStringLiteral("recordedBy")) + QStringLiteral(": ")
                + textOf(appearance, "recorded_by_name") + QStringLiteral(" · ")
                + textOf(appearance, "note") },
            {}, "appearance-row");
        row.end->addWidget(
            plainLabel(writtenNumbers(pages::dateLabel(json::find(appearance, "created_at")), s.isArabic()),
                row.widget));
        rows.push_back(row.widget);
    }
    const Json *events = json::find(activity, "events");
    const Json *items = events ? json::find(*events, "items") : nullptr;
    for (const Json &event : items && items->is_array() ? api::records(*items) : std::vector<Json> {}) {
        Row row = makeRow(pages::timelineTitle(event, s),
            { s(QStringLiteral("actor")) + QStringLiteral(": ") + textOf(event, "actor_name")
                + QStringLiteral(" · ")
                + writtenNumbers(pages::dateLabel(json::find(event, "created_at")), s.isArabic()) },
            {}, "activity-row");
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::taskRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    std::vector<QWidget *> rows;
    for (const Json &task : controller_->tasks()) {
        Row row = makeRow(forms::recordTitle(task),
            { writtenNumbers(forms::officeDayLabel(json::find(task, "due_at")), s.isArabic()) }, {},
            "task-row");
        row.end->addWidget(new StatusPill(s, textOf(task, "status"), false));
        CasePlace place(row.widget, [end = row.end](QWidget *control) { end->addWidget(control); });
        fillRow(options_.seams.taskRow, task, place);
        rows.push_back(row.widget);
    }
    return rows;
}

std::vector<QWidget *> CasePage::timelineRows(QWidget *parent)
{
    (void)parent;
    const Strings &s = context_.strings();
    const QColor red = Theme::of(this).scheme.error;
    std::vector<QWidget *> rows;
    for (const Json &entry : controller_->timeline()) {
        Row row = makeRow(pages::timelineTitle(entry, s),
            { writtenNumbers(pages::dateLabel(json::find(entry, "created_at")), s.isArabic()) }, {},
            "timeline-row");
        auto *mark = plainLabel(QStringLiteral("●"), row.widget, "timeline-dot");
        setColour(mark, red);
        row.line->insertWidget(0, mark, 0, Qt::AlignTop);
        rows.push_back(row.widget);
    }
    return rows;
}

QWidget *CasePage::mainColumn(QWidget *parent)
{
    auto *main = new QWidget(parent);
    main->setObjectName(QStringLiteral("case-main"));
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const CasePageController &state = *controller_;
    const QString &selected = state.selectedSection();
    const auto is = [&selected](const char *key) { return selected == QLatin1String(key); };
    if (is("sessions")) {
        QWidget *more = nullptr;
        if (state.sessionsTotal() > static_cast<qint64>(state.sessions().size())) {
            more = moreButton([this] { return controller_->allSessions(); }, "sessions-more", main);
        }
        column->addWidget(section(QStringLiteral("sessions"), hearingRows(main), main, nullptr, more));
    } else if (is("caseDocketAliases")) {
        column->addWidget(section(
            QStringLiteral("caseDocketAliases"), docketRows(main), main, &options_.seams.docketAliasesTop));
    } else if (is("linkedCases")) {
        column->addWidget(
            section(QStringLiteral("linkedCases"), linkRows(main), main, &options_.seams.linkedCasesTop));
    } else if (is("caseWorkLog")) {
        if (!state.activity()) {
            auto *note = plainLabel(state.bilingual("تعذر تحميل سجل المحامين حاليًا",
                                        "Lawyer activity is temporarily unavailable"),
                main, "work-log-unavailable");
            auto *panel = new ReferenceSection(context_.strings()(QStringLiteral("caseWorkLog")),
                outlinedIcon("groups"), note, {}, nullptr, false, main);
            panel->setObjectName(QStringLiteral("case-panel-caseWorkLog"));
            column->addWidget(panel);
        } else {
            column->addWidget(
                section(QStringLiteral("caseWorkLog"), workLogRows(main), main, &options_.seams.workLogTop));
        }
    } else if (is("tasks")) {
        column->addWidget(section(QStringLiteral("tasks"), taskRows(main), main));
    } else if (is("documents")) {
        std::vector<QWidget *> rows { case_documents::section(*this, search_, main) };
        column->addWidget(section(QStringLiteral("documents"), std::move(rows), main));
    } else if (is("timeline")) {
        QWidget *more = nullptr;
        const auto total = state.timelineTotal();
        if (total && static_cast<qint64>(state.timeline().size()) < *total) {
            more = moreButton([this] { return controller_->moreTimeline(); }, "timeline-more", main);
        }
        column->addWidget(section(QStringLiteral("timeline"), timelineRows(main), main, nullptr, more));
    }
    return main;
}

QWidget *CasePage::aside(QWidget *parent, int duplicates)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    const Json &record = *state.caseRecord();
    auto *aside = new QWidget(parent);
    aside->setObjectName(QStringLiteral("case-aside"));
    auto *column = new QVBoxLayout(aside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    const QString today = forms::officeDay(context_.clock().nowUtc()).toString(Qt::ISODate);
    std::vector<std::pair<QDateTime, Json>> upcoming;
    for (const Json &hearing : state.sessions()) {
        const auto instant = instantOf(forms::textForm(json::find(hearing, "scheduled_at")));
        if (!instant || forms::officeDayLabel(json::find(hearing, "scheduled_at")) < today
            || finished(textOf(hearing, "status"), { "cancelled", "completed", "held" })) {
            continue;
        }
        upcoming.emplace_back(*instant, hearing);
    }
    std::stable_sort(
        upcoming.begin(), upcoming.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    auto *next = new QWidget;
    auto *nextColumn = new QVBoxLayout(next);
    nextColumn->setContentsMargins(0, 0, 0, 0);
    if (!upcoming.empty()) {
        const Json hearing = upcoming.front().second;
        auto *day = plainLabel(
            writtenNumbers(forms::officeDayLabel(json::find(hearing, "scheduled_at")), s.isArabic()), next,
            "next-hearing-day");
        QFont big = day->font();
        big.setPointSizeF(20);
        big.setBold(true);
        day->setFont(big);
        nextColumn->addWidget(day);
        auto *open = new QPushButton(state.bilingual("فتح الجلسة", "Open hearing"), next);
        open->setObjectName(QStringLiteral("open-next-hearing"));
        setButtonVariant(open, "filled");
        connect(
            open, &QPushButton::clicked, this, [this, hearing] { run(controller_->openHearing(hearing)); });
        nextColumn->addWidget(open, 0, Qt::AlignLeading);
    } else {
        nextColumn->addWidget(plainLabel(state.bilingual("لا توجد جلسة قادمة ضمن المواعيد المعروضة",
                                             "No upcoming hearing in the listed dates"),
            next, "next-hearing-none"));
    }
    auto *nextPanel = new ReferenceSection(state.bilingual("الجلسة القادمة", "Next hearing"),
        outlinedIcon("event"), next, {}, nullptr, false, aside);
    nextPanel->setObjectName(QStringLiteral("case-next-hearing"));
    column->addWidget(nextPanel);

    qint64 openTasks = 0;
    for (const Json &task : state.tasks()) {
        openTasks += !finished(textOf(task, "status"), { "done", "completed", "cancelled", "closed" });
    }
    std::vector<std::pair<QString, qint64>> glance;
    if (state.can("documents.read")) {
        glance.emplace_back(s(QStringLiteral("documents")), state.documentsTotal());
    }
    glance.emplace_back(state.bilingual("أسماء مكررة", "Duplicate names"), duplicates);
    glance.emplace_back(
        state.bilingual("جلسات قادمة", "Upcoming hearings"), static_cast<qint64>(upcoming.size()));
    glance.emplace_back(state.bilingual("مهام مفتوحة", "Open tasks"), openTasks);
    auto *figures = new QWidget;
    auto *figureColumn = new QVBoxLayout(figures);
    figureColumn->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : glance) {
        auto *line = new QHBoxLayout;
        line->addWidget(plainLabel(label, figures, "glance-label"), 1);
        auto *count = plainLabel(QString::number(value), figures, "glance-value");
        QFont bold = count->font();
        bold.setBold(true);
        count->setFont(bold);
        line->addWidget(count);
        figureColumn->addLayout(line);
    }
    auto *glancePanel = new ReferenceSection(state.bilingual("نظرة سريعة", "At a glance"),
        filledIcon("trending_up"), figures, {}, nullptr, false, aside);
    glancePanel->setObjectName(QStringLiteral("case-at-a-glance"));
    column->addWidget(glancePanel);

    auto *team = new QWidget;
    auto *teamColumn = new QVBoxLayout(team);
    teamColumn->setContentsMargins(0, 0, 0, 0);
    auto *name = plainLabel(shownText(record, "assigned_lawyer_name"), team, "case-team-lawyer");
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    teamColumn->addWidget(name);
    teamColumn->addWidget(plainLabel(state.bilingual("محامي المتابعة الدائمة", "Ongoing case lawyer"), team));
    auto *teamRow
        = new RaisedResultRow(team, [this] { controller_->selectSection(QStringLiteral("caseWorkLog")); });
    teamRow->setObjectName(QStringLiteral("case-team-row"));
    auto *teamPanel = new ReferenceSection(state.bilingual("فريق القضية", "Case team"),
        outlinedIcon("groups"), teamRow, {}, nullptr, false, aside);
    teamPanel->setObjectName(QStringLiteral("case-team"));
    column->addWidget(teamPanel);
    column->addStretch(1);
    return aside;
}

QWidget *makeCasePage(
    const PageContext &context, const PageArgs &args, QWidget *parent, CasePageOptions options)
{
    const QString caseId = forms::textForm(json::find(args, "case_id"));
    return new CasePage(context, caseId, std::move(options), parent);
}

} // namespace rarade

#include "moc_case_page.cpp"
