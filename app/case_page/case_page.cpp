/*
 * Draws the case page from the state its controller holds. The constructor lays out the lasting
 * frame, a bar and a scroll area, and each changed() signal of the controller makes rebuild() swap
 * the scroll area's body for a new one showing progress, a failure or the loaded case. Controls in
 * the body hold no case data: they start a controller task through run() or call a controller
 * setter, and the signal that follows draws the result. The document type field alone is carried
 * from body to body. Loading begins with the first show event, and other parts add controls
 * through the hook lists in the options, which must be complete before the first body is drawn.
 */
#include "app/case_page/case_page.h"

#include "app/case_page/case_actions_controls.h"
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_distribution_buttons.h"
#include "app/case_page/case_documents.h"
#include "app/case_page/case_page_layout.h"
#include "app/case_page/case_page_text.h"
#include "app/modules/create_forms.h"
#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/case_widgets.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/scroll_place.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/office_days.h"
#include "app/ui/page/record_list_model.h"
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
    // Each part of the case work adds its controls here, one line for each. The header's buttons
    // follow this order: Reassign, the file number, Assign a lawyer, then the notes.
    case_distribution::addReassignButtons(seams);
    addCaseActionControls(seams);
    case_distribution::addAssignButtons(seams);
    case_deadline_panel::addCasePanel(seams);
}

namespace {

using namespace case_page;

// The court stage's label from the classification form's choices; none outside them.
std::optional<QString> stageLabel(const Strings &strings, const QString &stage)
{
    // Reading the labels from the form's own fields keeps the header and the form in the same
    // words. The first choice whose value equals the stage wins, and an empty or unlisted stage
    // ends in none, for which header() adds no figure.
    for (const FieldSpec &field : case_deadline_panel::caseClassificationFields(strings)) {
        if (field.key != QLatin1String("case_stage")) {
            continue;
        }
        // A field without choices counts as having an empty list, so the search simply goes on.
        // The list is a temporary that the range loop keeps alive until it ends.
        for (const auto &[value, label] : field.options.value_or(url::QueryItems {})) {
            if (value == stage) {
                return label;
            }
        }
    }
    return std::nullopt;
}

} // namespace

// options_ is declared before controller_ in the class and so is filled first, which is why the
// controller's options are read from the member and not from the parameter already moved away.
// search_ starts without a parent, because it must outlive the bodies it is shown in.
CasePage::CasePage(const PageContext &context, QString caseId, CasePageOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
    , controller_(new CasePageController(context, std::move(caseId), options_.controller, this))
    , search_(new QLineEdit)
{
    // The opener's header buttons (the notes) follow the case work's own.
    auto openerButtons = std::exchange(options_.seams.headerButtons, {});
    // The opener's buttons are set aside first because the case work appends to the same list.
    // With an opener's list of [N] and case work adding R and A, the result is [R, A, N]; without
    // the exchange N would come first.
    addCaseWorkControls(options_.seams);
    std::move(openerButtons.begin(), openerButtons.end(), std::back_inserter(options_.seams.headerButtons));
    setObjectName(QStringLiteral("CasePage"));
    setLayoutDirection(context.direction());
    // The controller shows its notices over this widget and drops them while it is hidden, so it
    // needs the host before any task can fail.
    controller_->setHost(this);
    search_->setObjectName(QStringLiteral("document-type-search"));
    // textEdited comes from the user's typing and not from setText(). Typing only records the text
    // in the controller; Return is what loads the case again with it.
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
    tint(title_, palette.ink());
    barLine->addWidget(title_, 1);
    title_->setVisible(options_.titleShown);
    // A hidden title takes no room in the layout, so the stretch stands in for it and keeps the
    // refresh button at the far end of the bar.
    if (!options_.titleShown) {
        barLine->addStretch(1);
    }
    auto *refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("case-refresh"));
    refresh->setIcon(glyphIcon(filledIcon("refresh"), 22, palette.ink()));
    refresh->setToolTip(context.strings()(QStringLiteral("refresh")));
    refresh->setAccessibleName(refresh->toolTip());
    refresh->setAutoRaise(true);
    connect(refresh, &QToolButton::clicked, this, &CasePage::reloadCase);
    barLine->addWidget(refresh);
    column->addWidget(bar);

    scroll_ = scrollArea(this, { .name = "case-scroll", .sideways = false });
    QPalette pageColours = scroll_->palette();
    pageColours.setColor(QPalette::Window, palette.page());
    scroll_->setPalette(pageColours);
    scroll_->viewport()->setAutoFillBackground(true);
    scroll_->viewport()->setPalette(pageColours);
    column->addWidget(scroll_, 1);

    connect(controller_, &PageController::changed, this, &CasePage::rebuild);
    // A redraw keeps the reader where they were.
    place_ = new ScrollPlace(scroll_);
    // The first body can be drawn only here: rebuild() uses title_, scroll_, search_ and place_,
    // and each of them has been set by now.
    rebuild();
}

// Between bodies search_ has no parent and no Qt object would delete it. When it does have one,
// deleting the child first takes it off the parent's list, so it is not deleted twice.
CasePage::~CasePage()
{
    // The field may stand in a body that is already retired.
    delete search_;
}

QString CasePage::title() const
{
    return caseTitle(context_.strings()(QStringLiteral("case360")), controller_->facts().number);
}

// The bound itself counts as wide: at 900 pixels the aside stands beside the main column with a
// margin of 28, at 899 the page is narrow with a margin of 16. It measures the whole page, not the
// scroll area's viewport.
bool CasePage::wide() const
{
    return width() >= wideFrom;
}

int CasePage::margin() const
{
    return wide() ? 28 : 16;
}

// Failures of the case load do not end here: the controller's load() keeps them as its failure
// state, which rebuild() draws as a card. This notice is for tasks that let an ApiFailure out, and
// it leaves the body as it stands.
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

// Hooks run in list order, which is therefore the order of the controls on screen. Callers read
// place.count() afterwards to hide a place that stayed empty.
void CasePage::fill(const std::vector<CasePageSeams::Place> &hooks, CasePlace &place)
{
    for (const auto &hook : hooks) {
        hook(*this, place);
    }
}

void CasePage::fillRow(
    const std::vector<CasePageSeams::RowPlace> &hooks, const RecordListModel &rows, int row, CasePlace &place)
{
    for (const auto &hook : hooks) {
        hook(*this, rows, row, place);
    }
}

// The controller's load() returns at once while the page is not shown, so starting from the
// constructor would load nothing. Show events come again whenever the page is hidden and shown,
// and started_ keeps the later ones from loading the case and setting up the refresh a second
// time.
void CasePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        controller_->start();
    }
}

// Only crossing the bound redraws the page: going from 1000 to 950 pixels keeps the body, while
// going from 950 to 880 rebuilds it. Without a case record the body is a progress bar or an error
// card, which does not depend on the width.
void CasePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int shape = wide() ? 1 : 0;
    if (shape != shape_ && controller_->caseRecord()) {
        rebuild();
    }
}

// The steps before the new body have a fixed order: note the scroll position, note the focus, free
// the field, and only then take the old body away. shape_ is stored here too, so that
// resizeEvent() compares with the layout last drawn.
void CasePage::rebuild()
{
    ++rebuilds_;
    shape_ = wide() ? 1 : 0;
    const QString whole = title();
    title_->setText(text_cut::shown(whole));
    title_->setToolTip(QString());
    text_cut::keepFull(title_, whole);
    setWindowTitle(text_cut::shown(whole));
    place_->hold();
    // Asked before the field leaves its parent, since taking a widget out of its window also takes
    // its focus.
    const bool typing = search_->hasFocus();
    // The field must be out of the old body before that body is retired, or it would be destroyed
    // along with it and search_ would dangle.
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
        // An equal minimum and maximum of 0 makes Qt draw a busy indicator instead of a
        // percentage, as the length of the load is not known.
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
    place_->setBody(body, !controller_->loading());
    // A refresh that redraws the page while the user types leaves the field in their hands.
    if (typing && search_->parentWidget()) {
        // A parent here means that the new body took the field in. The progress and error bodies
        // do not, and then there is nothing on the page to give the focus to.
        search_->setFocus();
    }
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
              // A hidden holder takes neither height nor the column's spacing of 16, so a place
              // without controls leaves no gap. It is still added, which keeps the order of the
              // places fixed.
              holder->setVisible(place.count() > 0);
              column->addWidget(holder);
          };
    addPlace(options_.seams.caseType, "case-type-place");
    column->addWidget(header(content));
    addPlace(options_.seams.deadlinePanel, "case-deadline-place");
    if (controller_->facts().needsAttention) {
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
    const int duplicates = static_cast<int>(controller_->duplicateDocumentNames().size());
    auto *columns = new CaseColumns(wide(), mainColumn(content), aside(content, duplicates), content);
    columns->setObjectName(QStringLiteral("case-columns"));
    column->addWidget(columns);
    return content;
}

QWidget *CasePage::header(QWidget *parent)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    const CaseFacts &facts = state.facts();
    std::vector<std::pair<QString, QVariant>> figures;
    figures.emplace_back(s(QStringLiteral("fileNumber")), facts.fileNumber);
    figures.emplace_back(s(QStringLiteral("court")), facts.court);
    const QString &stage = facts.stage;
    // This stage is shown as an authority and not as a court stage, and so it is tested before the
    // form's choices are searched. A stage without a label adds nothing, so the header carries
    // five figures, or six with the stage.
    if (stage == QLatin1String("prosecution")) {
        figures.emplace_back(state.context().text("الجهة", "Authority"),
            state.context().text("نيابة عامة", "Public Prosecution"));
    } else if (const auto label = stageLabel(s, stage)) {
        figures.emplace_back(state.context().text("درجة المحكمة", "Court stage"), *label);
    }
    figures.emplace_back(s(QStringLiteral("lawyer")), facts.lawyer);
    figures.emplace_back(s(QStringLiteral("branch")), facts.branch);
    // A phone's digits and its space read left to right inside the Arabic header.
    // Cut before it is isolated, as every text the header lays out.
    const QString &phone = facts.phone;
    figures.emplace_back(s(QStringLiteral("phone")),
        s.isArabic() && !phone.isEmpty() ? isolatedLeftToRight(text_cut::shown(phone)) : facts.phoneShown);

    // Made under the page: a parentless row that is shown becomes a window of its own and takes the
    // focus from the page.
    auto *buttons = new WrappingRow(8, parent);
    buttons->setObjectName(QStringLiteral("case-header-buttons"));
    CasePlace place(buttons, [buttons](QWidget *control) { buttons->add(control); });
    fill(options_.seams.headerButtons, place);
    buttons->setVisible(place.count() > 0);
    auto *pill = new StatusPill(s, facts.status, true);
    pill->setObjectName(QStringLiteral("case-status"));
    auto *head = new CaseFileHeader(state.context().text("القضية", "Case"), facts.numberShown,
        s(QStringLiteral("client")), facts.clientName, figures, pill, buttons, parent);
    head->setObjectName(QStringLiteral("case-header"));
    return head;
}

QWidget *CasePage::quickAccess(QWidget *parent)
{
    const CasePageController &state = *controller_;
    std::vector<CaseTile> tiles;
    if (state.canWrite("documents.write")) {
        tiles.push_back({ .icon = filledIcon("upload_file"),
            .title = state.context().text("إضافة مستند", "Add document"),
            .subtitle = state.context().text(
                "من الجهاز أو الهاتف أو القوالب الجاهزة", "From your device, phone or ready templates"),
            .onTap = [this] { run(controller_->upload(false)); },
            .key = QStringLiteral("case-add-document"),
            .primary = true });
    }
    std::vector<CaseTile> later;
    if (state.canWrite("documents.write")) {
        later.push_back({ .icon = filledIcon("description"),
            .title = state.context().text("إنشاء من قالب", "Create from template"),
            .subtitle = state.context().text("اختر من قوالب مكتبك", "Choose an office template"),
            .onTap = [this] { run(controller_->fromTemplate()); },
            .key = QStringLiteral("case-document-from-template") });
    }
    // Hooks get the list itself, after the upload tile and before the template tile. With two
    // tiles from hooks, a user who may write sees upload, the two added ones, then the template.
    for (const auto &hook : options_.seams.quickAccess) {
        hook(*this, tiles);
    }
    tiles.insert(tiles.end(), later.begin(), later.end());
    auto *grid = new CaseTiles(3, 215);
    grid->setObjectName(QStringLiteral("case-quick-access-tiles"));
    for (const CaseTile &tile : tiles) {
        grid->add(actionTile(tile, grid));
    }
    auto *panel = new ReferenceSection(state.context().text("الوصول السريع", "Quick access"),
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
        auto *poa = new QPushButton(state.context().text("إضافة وكالة", "Add power of attorney"));
        poa->setObjectName(QStringLiteral("case-add-power-of-attorney"));
        connect(poa, &QPushButton::clicked, this, [this] { run(controller_->upload(true)); });
        row->add(poa);
    }
    // Printing asks for the read permission instead of going through canWrite(), so the shared
    // read-only flag that removes the button above does not remove this one.
    if (state.can("documents.read")) {
        auto *packet = new QPushButton(context_.strings()(QStringLiteral("smartPrintPacket")));
        packet->setObjectName(QStringLiteral("case-print-packet"));
        connect(packet, &QPushButton::clicked, this, [this] { run(controller_->printPacket(std::nullopt)); });
        row->add(packet);
    }
    CasePlace place(row, [row](QWidget *control) { row->add(control); });
    fill(options_.seams.caseButtons, place);
    // The row is judged by its pieces and not by place.count(), because the two buttons above were
    // added directly and the place does not count them.
    row->setVisible(!row->pieces().empty());
    return row;
}

QWidget *CasePage::sectionChooser(QWidget *parent)
{
    const Strings &s = context_.strings();
    const CasePageController &state = *controller_;
    const QString dot = QStringLiteral(" · ");
    // The keys are more than names: selectSection() stores them, and the controller refreshes
    // documents only while "documents" is the stored key. Changing a key here means changing it
    // there as well. The numbers are the controller's totals, so a chip can show 30 while fewer
    // rows are loaded.
    const std::pair<const char *, QString> sections[] = {
        { "documents", s(QStringLiteral("documents")) + dot + QString::number(state.documentsTotal()) },
        { "sessions", s(QStringLiteral("sessions")) + dot + QString::number(state.sessionsTotal()) },
        { "caseWorkLog", state.context().text("الفريق والإجراءات", "Team and activity") },
        { "tasks", s(QStringLiteral("tasks")) + dot + QString::number(state.tasksTotal()) },
        { "caseDocketAliases", s(QStringLiteral("caseDocketAliases")) },
        { "linkedCases", s(QStringLiteral("linkedCases")) },
        { "timeline", s(QStringLiteral("timeline")) },
    };
    auto *row = new WrappingRow(8, parent);
    row->setObjectName(QStringLiteral("case-sections"));
    for (const auto &[key, label] : sections) {
        // A QString of its own, copied into the click handler, since the array of sections is gone
        // by the time the chip is pressed. Pressing the chip already chosen changes nothing, as
        // the controller ignores an equal key.
        const QString name = QString::fromLatin1(key);
        auto *chip = new ReferenceChoice(label, outlinedIcon("folder_open"), state.selectedSection() == name,
            [this, name](bool) { controller_->selectSection(name); });
        chip->setObjectName(QStringLiteral("case-section-") + name);
        chip->setAccessibleName(label);
        row->add(chip);
    }
    return row;
}

QWidget *makeCasePage(
    const PageContext &context, const PageArgs &args, QWidget *parent, CasePageOptions options)
{
    const QString caseId = json::fieldText(args, "case_id");
    return new CasePage(context, caseId, std::move(options), parent);
}

} // namespace rarade

#include "moc_case_page.cpp"
