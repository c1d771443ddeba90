/*
 * Draws the questionnaire as one card at a time and rebuilds that card from the controller after
 * every change. A widget's signal calls a controller action, the controller emits changed(), and
 * redraw() replaces the whole content, so the widgets are never the source of the answers. Two
 * things outlive a redraw: number fields, kept by name so that typing is not interrupted, and the
 * set of open sections. The names carry the controller's revision, so a field is reused only while
 * its text still follows from typing.
 */
#include "app/calculators/pages/inheritance_calculator_page.h"

#include "app/calculators/inheritance/inheritance_engine.h"
#include "app/calculators/inheritance/inheritance_flow_numbers.h"
#include "app/calculators/pages/inheritance_result_view.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace rarade {

namespace {

using namespace calculator_widgets;
using Choices = InheritanceCalculatorPage::Choices;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The codes matter beyond the labels: "yes" is what questions() compares with to decide whether to
// show the follow-up questions.
const Choices &yesNoUnknown()
{
    static const Choices choices = { { QStringLiteral("yes"), s("نعم") }, { QStringLiteral("no"), s("لا") },
        { QStringLiteral("unknown"), s("غير معلوم") } };
    return choices;
}

// The prefix must be Latin-1; "inheritance-edit-" with "sex" gives "inheritance-edit-sex".
QString identity(const char *prefix, const std::string &rest)
{
    return QString::fromLatin1(prefix) + QString::fromStdString(rest);
}

QPushButton *textButton(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    setButtonVariant(button, "text");
    return button;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// The six groups the far-agnate add menu offers, in its order.
std::vector<Json> newFarGroups()
{
    std::vector<Json> groups;
    // The value of down counts the son links after the brother or uncle. A nephew therefore starts
    // at 1, the brother's son, while an uncle with 0 is the uncle himself and with 1 his son.
    const auto group = [](const char *kind, int down, const char *strength) {
        Json g = Json::object();
        g["kind"] = kind;
        g["up"] = 0;
        g["down"] = down;
        g["strength"] = strength;
        g["count"] = 1;
        return g;
    };
    groups.push_back(group("nephew", 1, "full"));
    groups.push_back(group("nephew", 1, "paternal"));
    groups.push_back(group("uncle", 0, "full"));
    groups.push_back(group("uncle", 0, "paternal"));
    groups.push_back(group("uncle", 1, "full"));
    groups.push_back(group("uncle", 1, "paternal"));
    return groups;
}

// With 31 groups the add menu is still offered; with 32 it is left out.
constexpr std::size_t maxFarGroups = 32;

} // namespace

// An id without a label is returned as it is, so an example added to the asset still shows up in
// the picker, under its id.
QString InheritanceCalculatorPage::exampleLabel(const QString &id)
{
    static const std::vector<std::pair<const char *, const char *>> labels = {
        { "original", "زوجة وأم وإخوة" },
        { "daughters", "بنات دون أبناء" },
        { "grandchildren", "أحفاد مع بنت" },
        { "grandparents", "الأجداد والجدات" },
        { "awl", "العول" },
        { "radd", "الرد" },
        { "spouseRadd", "الرد مع الزوجية" },
        { "grandfatherSiblings", "الجد مع الإخوة" },
        { "dhawi", "أولاد البنات" },
        { "dhawiSides", "جانبا ذوي الأرحام" },
        { "shared", "المسألة المشتركة" },
        { "dualHusband", "الزوج ابن العم" },
        { "dualMaternal", "الأخ لأم ابن العم" },
        { "dualBoth", "جهتا إرث لشخصين" },
        { "dualBlocked", "حجب جهة من جهتي الإرث" },
        { "dualDaughter", "تعدد الجهات مع بنت" },
        { "dualAwl", "تعدد الجهات والعول" },
        { "farNephews", "أبناء الإخوة" },
        { "farDegree", "درجة أبناء الإخوة" },
        { "farUncles", "الأعمام" },
        { "farCousins", "أبناء الأعمام" },
        { "farWithDaughter", "عصبات مع بنت وشقيقة" },
        { "farUncleLayers", "طبقات العمومة" },
    };
    for (const auto &[key, label] : labels) {
        if (id == QLatin1String(key)) {
            return s(label);
        }
    }
    return id;
}

// Two orders matter here. The report options are copied before the options are moved into the
// controller, and as members are initialised in the order of their declaration, reports_ has to be
// declared before controller_. The controller is a child of the page and is deleted with it.
InheritanceCalculatorPage::InheritanceCalculatorPage(
    const PageContext &context, CalculatorOfficeIdentity &identity, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , identity_(identity)
    , reports_(options.reports)
    , controller_(new InheritanceCalculatorController(context, std::move(options), this))
    , loadError_(new QLabel(this))
    , progress_(new QProgressBar(this))
    , scroll_(new RedrawnColumn(this))
{
    // The legal calculators are Arabic only, whatever the interface language.
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    loadError_->setObjectName(QStringLiteral("inheritance-load-error"));
    loadError_->setTextFormat(Qt::PlainText);
    loadError_->setAlignment(Qt::AlignCenter);
    progress_->setObjectName(QStringLiteral("inheritance-progress"));
    // A range from 0 to 0 turns the bar into a busy indicator, as the length of the load is
    // unknown.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(160);
    // The error, the progress bar and the column all sit in the layout from the start; redraw()
    // only switches their visibility, so at most one of them is seen.
    layout->addWidget(loadError_, 1, Qt::AlignCenter);
    layout->addWidget(progress_, 1, Qt::AlignCenter);

    layout->addWidget(scroll_, 1);

    // The controller began loading in its own constructor, so the first state is drawn by the
    // direct call below and not left to a signal that may already have been sent.
    connect(controller_, &PageController::changed, this, &InheritanceCalculatorPage::redraw);
    redraw();
}

// An error takes precedence, then loading, then the questionnaire. In the first two states the
// column is hidden and its content is not rebuilt.
void InheritanceCalculatorPage::redraw()
{
    const auto &error = controller_->loadError();
    // An empty set means "still loading" only because loadExamples() reports an empty asset as an
    // error; otherwise the bar would run for ever.
    const bool loading = !error && controller_->examples().empty();
    loadError_->setVisible(error.has_value());
    loadError_->setText(error.value_or(QString()));
    progress_->setVisible(loading);
    scroll_->setVisible(!error && !loading);
    if (error || loading) {
        return;
    }
    scroll_->redraw([this](QWidget *parent) { return content(parent); });
}

// Builds a complete new tree: title, badge, example picker, step chips and the current card.
// Whatever must survive has to come from the controller, the kept fields or openSections_.
QWidget *InheritanceCalculatorPage::content(QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(text(s("حاسبة المواريث"), bold(theme.text[TextRole::headlineSmall]), content));
    auto *badge = text(s("نسخة مراجعة · غير معتمدة قانونيًا"), theme.text[TextRole::labelLarge], content);
    badge->setWordWrap(false);
    badge->setFrameShape(QFrame::StyledPanel);
    badge->setContentsMargins(10, 4, 10, 4);
    // Keeps the frame as wide as its text, where it would otherwise stretch across the page.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(badge, 0, Qt::AlignLeading);
    layout->addWidget(hint(s("أسئلة تدريجية بحسب الأسرة. بيانات مؤقتة في نسخة المراجعة فقط."), content));

    auto *pickerLabel = text(s("تجربة مثال"), theme.text[TextRole::labelLarge], content);
    auto *picker = new QComboBox(content);
    picker->setObjectName(QStringLiteral("inheritance-examples"));
    picker->setMaximumWidth(520);
    picker->setPlaceholderText(s("تجربة مثال"));
    for (const QString &id : controller_->exampleIds()) {
        picker->addItem(exampleLabel(id), id);
    }
    // Adding the first item to an empty combo box selects it, so the selection is cleared after
    // filling, and the placeholder shows.
    picker->setCurrentIndex(-1);
    // The signal activated fires on the user's choice alone, and also when the same entry is
    // chosen again. Clearing the selection above therefore loads nothing, and an example can be
    // loaded a second time to reset the answers.
    connect(picker, &QComboBox::activated, this, [this, picker](int index) {
        controller_->loadExample(json::toStd(picker->itemData(index).toString()));
    });
    layout->addWidget(pickerLabel);
    layout->addWidget(picker);

    const InheritanceFlow &flow = controller_->flow();
    auto *chips = new WrapRow(content);
    chips->setObjectName(QStringLiteral("inheritance-steps"));
    for (const auto &step : flow.route()) {
        // Steps of the route that the user has not reached get no chip, so the chips cannot be
        // used to jump ahead.
        if (!flow.isVisited(step) && step != flow.step()) {
            continue;
        }
        // While the result is shown no chip is marked, not even that of the step the flow stands
        // on. The chip's own on or off state is ignored; a click always asks the flow to edit that
        // step.
        auto *chip = shortcut_filter::shortcutFilter(
            inheritanceStepTitle(step), [this, step](bool) { controller_->edit(step); },
            step == flow.step() && !flow.showResult());
        chip->setObjectName(identity("inheritance-edit-", step));
        chips->add(chip);
    }
    layout->addWidget(chips);
    layout->addWidget(stepCard(content));
    layout->addStretch(1);
    return content;
}

// The card shows either the result or the current question with its buttons. Closing the result
// only tells the controller; the redraw that follows brings the questions back.
QWidget *InheritanceCalculatorPage::stepCard(QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    const InheritanceFlow &flow = controller_->flow();
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("inheritance-card"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    if (flow.showResult()) {
        InheritanceResultActions actions;
        actions.openLink = [this](const QString &link) { controller_->openLink(link); };
        actions.editAnswers = [this] { controller_->closeResult(); };
        // Computed anew on every redraw, so that the view and its report match the answers.
        const InheritanceDivision division = controller_->division();
        // Both lambdas hold their own copy of the division, because they can run after this method
        // has returned. The exported report thus carries the figures shown in this card, even if
        // the answers have changed since.
        actions.reportActions = [this, division](QWidget *into) -> QWidget * {
            return new CalculatorReportActions(
                context_, identity_, [division] { return inheritanceReport(division); }, reports_, into);
        };
        layout->addWidget(inheritanceResultView(division, actions, card));
        return card;
    }
    const std::string &step = flow.step();
    layout->addWidget(text(inheritanceStepTitle(step), bold(theme.text[TextRole::titleMedium]), card));
    questions(layout, card);
    // One value drives both the hint and the Next button, so the button is never disabled without
    // the explanation above it.
    const bool valid = flow.valid(step);
    if (!valid) {
        auto *incomplete = hint(s("استكمل الإجابات المطلوبة؛ المعلومة غير المحسومة توقف القسمة."), card);
        incomplete->setObjectName(QStringLiteral("inheritance-incomplete"));
        layout->addWidget(incomplete);
    }
    layout->addWidget(divider(card));
    auto *buttons = new QHBoxLayout;
    auto *back = new QPushButton(s("السابق"), card);
    back->setObjectName(QStringLiteral("inheritance-back"));
    setButtonVariant(back, "outlined");
    // "sex" is the first question, so there is nothing to go back to.
    back->setEnabled(step != "sex");
    connect(back, &QPushButton::clicked, this, [this] { controller_->back(); });
    // The same action serves both captions: on "review" the flow's next step is the result.
    auto *next = new QPushButton(step == "review" ? s("عرض النتيجة") : s("متابعة"), card);
    next->setObjectName(QStringLiteral("inheritance-next"));
    setButtonVariant(next, "filled");
    next->setEnabled(valid);
    connect(next, &QPushButton::clicked, this, [this] { controller_->next(); });
    buttons->addWidget(back);
    buttons->addWidget(next);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

// One branch for each step; a step name unknown here adds no widgets. Questions passed with gate
// set to true are read back through flow.gate(), the others through the answers, and the two must
// agree for each key, or the follow-up fields would not appear after "yes".
void InheritanceCalculatorPage::questions(QVBoxLayout *into, QWidget *parent)
{
    const InheritanceFlow &flow = controller_->flow();
    const std::string &step = flow.step();
    // Two flags, because both are false until the first question is answered. The spouse question
    // then uses the wording for a deceased woman.
    const bool male = controller_->answerIs("sex", "male");
    const bool female = controller_->answerIs("sex", "female");
    if (step == "sex") {
        into->addWidget(choose("sex", s("المتوفى رجل أم امرأة؟"),
            { { QStringLiteral("male"), s("رجل") }, { QStringLiteral("female"), s("امرأة") } }, false,
            parent));
    } else if (step == "spouse") {
        into->addWidget(choose("married", male ? s("هل توجد زوجة وقت الوفاة؟") : s("هل يوجد زوج وقت الوفاة؟"),
            { { QStringLiteral("yes"), s("نعم") }, { QStringLiteral("no"), s("لا") } }, false, parent));
        if (male && controller_->answerIs("married", "yes")) {
            // The bounds are printed under the field but do not restrict it. What is typed goes to
            // the flow, and flow.valid() governs the Next button.
            into->addWidget(number("wives", s("عدد الزوجات"), { .min = 1, .max = 4 }, parent));
        }
    } else if (step == "parents") {
        into->addWidget(alive("father", s("الأب"), parent));
        into->addWidget(alive("mother", s("الأم"), parent));
    } else if (step == "children") {
        into->addWidget(
            choose("children", s("هل له أبناء أو بنات أحياء وقت الوفاة؟"), yesNoUnknown(), true, parent));
        // The counts appear only after an explicit "yes"; for "no", "unknown" or no answer the
        // question stands alone.
        if (flow.gate("children") == "yes") {
            auto *row = new QHBoxLayout;
            row->addWidget(number("sons", s("عدد الأبناء"), {}, parent));
            row->addWidget(number("daughters", s("عدد البنات"), {}, parent));
            row->addStretch(1);
            into->addLayout(row);
        }
    } else if (step == "grandchildren") {
        into->addWidget(
            choose("grandchildren", s("هل توجد ذرية لابن أو بنت توفي قبله؟"), yesNoUnknown(), true, parent));
        if (flow.gate("grandchildren") == "yes") {
            into->addWidget(number("grandsons", s("أبناء الابن"), {}, parent));
            into->addWidget(number("granddaughters", s("بنات الابن"), {}, parent));
            into->addWidget(number("daughterChildren", s("أولاد البنات · ذكورًا وإناثًا"), {}, parent));
            into->addWidget(choose("deeper", s("هل توجد ذرية بدرجات أبعد؟"), yesNoUnknown(), false, parent));
        }
        auto *why = section(QStringLiteral("why-grandchildren"), s("لماذا نسأل؟"), parent);
        why->content()->addWidget(hint(s("لا تنتقل حصة الابن المتوفى إلى ذريته تلقائيًا. يحدد النظام "
                                         "الاستحقاق والحجب بحسب القرابة والدرجة."),
            why));
        into->addWidget(why);
    } else if (step == "grandparents") {
        // A grandparent is asked about unless the parent who makes the question needless is known
        // to be alive: the father for the grandfather, the mother for both grandmothers. An
        // "unknown" parent still leads to the questions.
        if (!controller_->answerIs("father", "yes")) {
            into->addWidget(alive("grandfather", s("أبو الأب"), parent));
        }
        if (!controller_->answerIs("mother", "yes")) {
            into->addWidget(alive("maternalGrandmother", s("أم الأم"), parent));
            into->addWidget(alive("paternalGrandmother", s("أم الأب"), parent));
        }
        into->addWidget(
            choose("otherAncestors", s("هل توجد أصول أبعد غير هؤلاء؟"), yesNoUnknown(), false, parent));
        into->addWidget(hint(s("أبو الأم يُدخل ضمن ذوي الأرحام عند الوصول إلى هذا المسار."), parent));
    } else if (step == "siblings") {
        into->addWidget(choose("siblings", s("هل يوجد إخوة أو أخوات أحياء؟"), yesNoUnknown(), true, parent));
        if (flow.gate("siblings") == "yes") {
            into->addWidget(relatives(inheritanceSiblings(), parent));
        }
        if (controller_->answerIs("father", "yes")) {
            into->addWidget(hint(s("قد ينقص تعدد الإخوة فرض الأم رغم حجبهم بالأب."), parent));
        }
    } else if (step == "far") {
        into->addWidget(choose("farAgnates", s("هل توجد عصبات أبعد؟"), yesNoUnknown(), false, parent));
        // This question is an ordinary answer and not a gate, so it is read with answerIs.
        if (controller_->answerIs("farAgnates", "yes")) {
            into->addWidget(farEditor(parent));
            into->addWidget(
                choose("otherFar", s("هل توجد عصبات أخرى غير المدخلة؟"), yesNoUnknown(), false, parent));
        }
    } else if (step == "dhawi") {
        into->addWidget(
            choose("dhawi", s("هل يوجد ذوو أرحام من الأقارب التاليين؟"), yesNoUnknown(), true, parent));
        if (flow.gate("dhawi") == "yes") {
            into->addWidget(relatives(inheritanceDhawiRelatives(), parent));
        }
        into->addWidget(choose(
            "otherDhawi", s("هل يوجد ذوو أرحام آخرون بدرجات غير المعروضة؟"), yesNoUnknown(), false, parent));
    } else if (step == "special") {
        into->addWidget(choose("special", s("هل توجد حالة مؤثرة: حمل، مفقود، مانع إرث أو نزاع في القرابة؟"),
            yesNoUnknown(), false, parent));
        if (controller_->answerIs("married", "yes")) {
            // The choices depend on who died. For a woman the list is no, full cousin, paternal
            // cousin, other, unknown; for a man the two cousin entries are left out, giving three.
            Choices choices = { { QStringLiteral("no"), s("لا") } };
            if (female) {
                choices.push_back({ QStringLiteral("cousinFull"), s("ابن عم شقيق") });
                choices.push_back({ QStringLiteral("cousinPaternal"), s("ابن عم لأب") });
            }
            choices.push_back({ QStringLiteral("other"), s("قرابة أخرى تحتاج مراجعة") });
            choices.push_back({ QStringLiteral("unknown"), s("غير معلوم") });
            into->addWidget(choose("dualSpouse",
                female ? s("هل الزوج نفسه ابن عم للمتوفاة؟") : s("هل للزوجة جهة إرث إضافية؟"), choices, false,
                parent));
        }
        const double maternal = controller_->answerNumber("maternal");
        // A missing count is NaN and fails this test, so the question appears only when at least
        // one maternal sibling was entered.
        if (maternal > 0) {
            into->addWidget(choose("dualMaternal", s("هل أحد الإخوة لأم هو نفسه ابن عم؟"),
                { { QStringLiteral("no"), s("لا") }, { QStringLiteral("yes"), s("نعم، أربط الشخص نفسه") },
                    { QStringLiteral("other"), s("قرابة أخرى") },
                    { QStringLiteral("unknown"), s("غير معلوم") } },
                false, parent));
            if (controller_->answerIs("dualMaternal", "yes")) {
                // The cap is applied to the double before the conversion to int, so a very large
                // typed number gives 30 rows and cannot overflow. A count of 2 gives rows 1 and 2;
                // the index starts at 1, and the flow is given the same number.
                for (int i = 1; i <= int(std::min(maternal, 30.0)); ++i) {
                    into->addWidget(maternalLink(i, parent));
                }
            }
        }
    } else if (step == "review") {
        if (const auto missing = flow.missing()) {
            auto *complete = textButton(s("استكمال ") + inheritanceStepTitle(*missing), parent);
            complete->setObjectName(QStringLiteral("inheritance-complete-missing"));
            // Copied for the button, since missing exists only inside this if statement while the
            // click comes later.
            const std::string target = *missing;
            connect(complete, &QPushButton::clicked, this, [this, target] { controller_->edit(target); });
            into->addWidget(complete, 0, Qt::AlignLeading);
        }
        // The limits given here are not printed: number() shows a currency note for the amount in
        // place of the range.
        into->addWidget(number("amount", s("صافي التركة"), { .min = 0, .max = 1e12 }, parent));
        auto *confirm
            = new QCheckBox(s("أؤكد اكتمال بيانات الأسرة وتسوية الحقوق السابقة على توزيع التركة."), parent);
        confirm->setObjectName(QStringLiteral("inheritance-confirm"));
        // Set before the signal is connected. Otherwise restoring a ticked box would send an
        // update and start another redraw in the middle of this one.
        confirm->setChecked(controller_->confirmed());
        connect(
            confirm, &QCheckBox::toggled, this, [this](bool on) { controller_->update("confirmed", on); });
        into->addWidget(confirm);

        auto *blocked
            = section(QStringLiteral("review-blocked"), s("قرابات معلومة محجوبة · إضافة أو تعديل"), parent);
        // Repeats the editors of the siblings and far steps, so relatives can be corrected without
        // going back. Their fields have the same names as in those steps, which works because one
        // step is drawn at a time.
        blocked->content()->addWidget(relatives(inheritanceSiblings(), blocked));
        blocked->content()->addWidget(farEditor(blocked));
        into->addWidget(blocked);

        auto *basis = section(QStringLiteral("review-basis"), s("أساس التطبيق وحدود التجربة"), parent);
        basis->content()->addWidget(hint(
            s("محاكاة نص قانون الأحوال الشخصية العماني. تُراعى المادة 281/ج وأساس التطبيق. الرد مع الزوجية "
              "وبعض "
              "تفاصيل ذوي الأرحام وطبقات العمومة مستندة إلى شروح عمانية، وليست أحكامًا قضائية. الحالات غير "
              "المحسومة تُوقف النتيجة."),
            basis));
        basis->content()->addWidget(choose("basis", s("هل حُسم تطبيق النص في هذه المسألة؟"),
            { { QStringLiteral("statute"), s("محاكاة النص") },
                { QStringLiteral("review"), s("تحتاج مراجعة") } },
            false, basis));
        // Like the question above it, this sits in a section that starts closed, so an unanswered
        // choice may be out of sight until the user opens it.
        basis->content()->addWidget(choose("raddBasis", s("الرد مع الزوجية"),
            { { QStringLiteral("documented"), s("الشرح العماني مع حفظ فرض الزوجية") },
                { QStringLiteral("review"), s("يحتاج مراجعة") } },
            false, basis));
        into->addWidget(basis);
    }
}

// A gate is shown by its state in the flow. An ordinary answer is shown only once the user has
// touched it, so a default is not mistaken for an answer; until then no chip is marked.
QWidget *InheritanceCalculatorPage::choose(
    const std::string &key, const QString &question, const Choices &choices, bool gate, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    const InheritanceFlow &flow = controller_->flow();
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(text(question, bold(theme.text[TextRole::bodyLarge]), box));
    auto *chips = new WrapRow(box);
    // A default the user has not confirmed shows no selection.
    const std::optional<std::string> current = gate ? flow.gate(key)
        : flow.isTouched(key)                       ? controller_->answerText(key)
                                                    : std::nullopt;
    for (const auto &[value, label] : choices) {
        const std::string v = json::toStd(value);
        // An empty current equals no value, which leaves all chips unmarked. Clicking a chip sends
        // its value whether or not it was marked, so a click cannot withdraw an answer.
        auto *chip = shortcut_filter::shortcutFilter(
            label, [this, key, v, gate](bool) { controller_->update(key, v, gate); }, current == v);
        // Made of key and value, such as "inheritance-father-yes", and therefore the same on every
        // redraw.
        chip->setObjectName(
            QStringLiteral("inheritance-") + QString::fromStdString(key) + QLatin1Char('-') + value);
        chips->add(chip);
    }
    layout->addWidget(chips);
    return box;
}

// Stores "yes" for alive, the value the grandparents and siblings steps test for the father and
// the mother.
QWidget *InheritanceCalculatorPage::alive(const std::string &key, const QString &label, QWidget *parent)
{
    return choose(key, label,
        { { QStringLiteral("yes"), s("حي/حية وقت الوفاة") }, { QStringLiteral("no"), s("متوفى/متوفاة") },
            { QStringLiteral("unknown"), s("غير معلوم") } },
        false, parent);
}

// Returns a field that survives redraws. Each keystroke updates the controller, which redraws the
// page; if the field were rebuilt every time, the user would lose the cursor after one character.
QWidget *InheritanceCalculatorPage::number(
    const std::string &key, const QString &label, NumberSpec limits, QWidget *parent)
{
    // Separates fields with the same key: every far group has a "count", so the group's index goes
    // into the name.
    QString owner = QStringLiteral("main");
    if (limits.group) {
        owner = QStringLiteral("group") + QString::number(*limits.group);
    }
    // At revision 4, the count of the first far group is "inheritance-4-count-group0" and the
    // number of sons is "inheritance-4-sons-main". After an example is loaded the revision is 5,
    // no kept field has that name, and new ones are made.
    const QString identity = QStringLiteral("inheritance-") + QString::number(controller_->revision())
        + QLatin1Char('-') + QString::fromStdString(key) + QLatin1Char('-') + owner;
    // Only the estate's amount accepts decimals; all other fields are read as whole numbers.
    const bool decimal = key == "amount" && !limits.group;
    const QString shown = controller_->shownNumber(key, limits.group);
    const std::optional<std::size_t> group = limits.group;
    // The lambda runs only when no field of this name is kept. The text in shown is therefore used
    // for a new field alone and never overwrites what the user is typing.
    QWidget *box = scroll_->kept().take(identity, [&] {
        const auto made = labelledField(label, identity, shown, true, QMargins(0, 4, 0, 4), this);
        made.edit->setFixedWidth(260);
        const QString bounds = decimal
            ? s("ر.ع. · صافي التركة بعد الحقوق السابقة")
            : plainNumber(limits.min) + QStringLiteral("–") + plainNumber(limits.max);
        made.layout->addWidget(text(bounds, Theme::of(this).text[TextRole::bodySmall], made.box));
        // The signal textEdited comes from the user's typing only, not from setting the text in
        // code. The lambda holds copies because the field outlives this call and the drawing it
        // was made for.
        connect(made.edit, &QLineEdit::textEdited, this, [this, key, decimal, group](const QString &typed) {
            const Json value = decimal ? decimalValue(typed) : wholeValue(typed);
            if (group) {
                controller_->setFarGroupNumber(*group, key, value.get<double>());
            } else {
                controller_->update(key, value);
            }
        });
        return made.box;
    });
    // New or kept, the box moves under the parent of the current drawing. Qt deletes children with
    // their parent, so it must not stay under content that is about to be replaced.
    box->setParent(parent);
    return box;
}

// Splits the list in two: relatives with a count above 0 get a field, all others an entry in the
// add menu. A relative whose count becomes 0 thus returns to the menu on the next redraw, and a
// missing count, being NaN, is in the menu as well.
QWidget *InheritanceCalculatorPage::relatives(const std::vector<InheritanceRelative> &list, QWidget *parent)
{
    const InheritanceFlow &flow = controller_->flow();
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *add = new QToolButton(box);
    add->setObjectName(QStringLiteral("inheritance-add-relative"));
    add->setText(s("＋ إضافة قريب"));
    add->setToolTip(s("إضافة قريب"));
    add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(add);
    for (const auto &relative : list) {
        if (controller_->answerNumber(relative.key) > 0) {
            layout->addWidget(number(relative.key, relative.label, {}, box));
        } else {
            const std::string key = relative.key;
            QAction *action = menu->addAction(relative.label);
            // The click sets the count to 1, and the redraw that follows moves this relative from
            // the menu to a field.
            connect(action, &QAction::triggered, this, [this, key] { controller_->addRelative(key); });
        }
    }
    add->setMenu(menu);
    // With every relative already shown as a field the menu is empty, and the button stays visible
    // but disabled.
    add->setEnabled(!menu->isEmpty());
    layout->addWidget(add, 0, Qt::AlignLeading);
    return box;
}

// Edits the groups by index. An index captured in a callback holds for this drawing only: adding
// or removing a group redraws the page, and the new cards get callbacks with the new indexes.
QWidget *InheritanceCalculatorPage::farEditor(QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("inheritance-far-editor"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        hint(s("تُدخل هنا العصبات الذكور عبر وسائط ذكور. أبناء الأخوات وبنات الإخوة يدخلون ضمن ذوي "
               "الأرحام. أعداد أبناء العم هنا للأشخاص الآخرين فقط."),
            box));
    const std::size_t groups = controller_->farGroupCount();
    for (std::size_t i = 0; i < groups; ++i) {
        const bool uncle = controller_->farGroupIsUncle(i);
        auto *card = new PlainCard(box);
        card->setObjectName(QStringLiteral("inheritance-far-group-") + QString::number(i));
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(14, 12, 14, 12);
        auto *title = text(controller_->farGroupLabel(i), bold(theme.text[TextRole::titleSmall]), card);
        title->setObjectName(QStringLiteral("inheritance-far-title-") + QString::number(i));
        cardLayout->addWidget(title);
        // The key "count" is shared by all groups; passing the index keeps the fields apart and
        // sends the value to the group instead of the main answers.
        cardLayout->addWidget(number("count", s("العدد"), { .min = 1, .max = 30, .group = i }, card));
        auto *details
            = section(QStringLiteral("far-details-") + QString::number(i), s("تفاصيل سلسلة القرابة"), card);
        // The layer is asked for uncles only; groups descending from a brother have none to
        // choose.
        if (uncle) {
            details->content()->addWidget(number("up", s("طبقة العم: المتوفى 0، الأب 1، الجد 2…"),
                { .min = 0, .max = 20, .group = i }, details));
        }
        // An uncle may have 0 son links, meaning the uncle himself. Any other group needs at least
        // 1, since the chain starts at the brother, who is entered among the siblings.
        details->content()->addWidget(number("down", s("حلقات الابن بعد الأخ أو العم"),
            { .min = uncle ? 0.0 : 1.0, .max = 20, .group = i }, details));
        details->content()->addWidget(text(s("قوة القرابة"), theme.text[TextRole::labelLarge], details));
        auto *strength = new QComboBox(details);
        strength->setObjectName(QStringLiteral("inheritance-far-strength-") + QString::number(i));
        strength->addItem(s("شقيق"), QStringLiteral("full"));
        strength->addItem(s("لأب"), QStringLiteral("paternal"));
        // Any strength other than "paternal" shows as full. Setting the index here does not call
        // the handler below, which listens for the user's choice.
        strength->setCurrentIndex(controller_->farGroupIsPaternal(i) ? 1 : 0);
        connect(strength, &QComboBox::activated, this, [this, strength, i](int index) {
            controller_->setFarGroupStrength(i, json::toStd(strength->itemData(index).toString()));
        });
        details->content()->addWidget(strength, 0, Qt::AlignLeading);
        cardLayout->addWidget(details);
        auto *remove = textButton(s("حذف"), card);
        remove->setObjectName(QStringLiteral("inheritance-far-delete-") + QString::number(i));
        // The office artwork is preferred. If there is none for this icon, or it gives no picture,
        // the plain glyph in the theme's error colour takes its place, so the button always has an
        // icon set.
        const IconGlyph deleteIcon = filledIcon("delete_outline");
        const std::optional<QString> artwork = officeIconArtwork(deleteIcon);
        const QImage picture = artwork ? artworkImage(*artwork) : QImage();
        remove->setIcon(picture.isNull() ? glyphIcon(deleteIcon, 20, theme.scheme.error)
                                         : QIcon(QPixmap::fromImage(picture)));
        connect(remove, &QPushButton::clicked, this, [this, i] { controller_->removeFarGroup(i); });
        cardLayout->addWidget(remove, 0, Qt::AlignLeading);
        layout->addWidget(card);
    }
    // The kinship check allows 32 groups; a 33rd is not offered.
    if (groups < maxFarGroups) {
        auto *add = new QToolButton(box);
        add->setObjectName(QStringLiteral("inheritance-add-far"));
        add->setText(s("＋ إضافة عاصب أبعد"));
        add->setToolTip(s("إضافة عاصب أبعد"));
        add->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(add);
        for (const Json &group : newFarGroups()) {
            // Menu entries and the titles of existing groups use the same labelling function, so a
            // group keeps the name under which it was picked as long as its details are unchanged.
            QAction *action = menu->addAction(farKinLabel(group));
            // Each action holds its own copy of the template group, because the list from
            // newFarGroups() is gone when the loop ends.
            connect(action, &QAction::triggered, this, [this, group] { controller_->addFarGroup(group); });
        }
        add->setMenu(menu);
        layout->addWidget(add, 0, Qt::AlignLeading);
    }
    return box;
}

// Links one maternal sibling, counted from 1, to a second line of kinship. The combo box is
// rebuilt on every redraw, unlike the number fields, so its value always comes from the flow.
QWidget *InheritanceCalculatorPage::maternalLink(int index, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(
        text(s("الأخ/الأخت لأم ") + QString::number(index), theme.text[TextRole::labelLarge], box));
    auto *link = new QComboBox(box);
    link->setObjectName(QStringLiteral("inheritance-link-") + QString::number(controller_->revision())
        + QLatin1Char('-') + QString::number(index));
    link->addItem(s("لا يحمل صفة ابن العم"), QStringLiteral("no"));
    link->addItem(s("أخ ذكر وهو ابن عم شقيق"), QStringLiteral("full"));
    link->addItem(s("أخ ذكر وهو ابن عم لأب"), QStringLiteral("paternal"));
    // The search gives -1 for a value that is not in the list; raising it to 0 selects the first
    // entry, "no", instead of leaving the box blank.
    link->setCurrentIndex(
        std::max(0, link->findData(QString::fromStdString(controller_->flow().maternalLink(index)))));
    connect(link, &QComboBox::activated, this, [this, link, index](int i) {
        controller_->setMaternalLink(index, json::toStd(link->itemData(i).toString()));
    });
    layout->addWidget(link, 0, Qt::AlignLeading);
    return box;
}

// Remembers by identity whether a section is open, as the widget itself is replaced on each
// redraw. The identity must therefore be the same from one drawing to the next and differ between
// sections.
Collapsible *InheritanceCalculatorPage::section(
    const QString &identity, const QString &title, QWidget *parent)
{
    auto *collapsible = new Collapsible(title, parent);
    collapsible->setObjectName(QStringLiteral("inheritance-section-") + identity);
    // The state is restored before the connection is made, so only later toggles change
    // openSections_.
    collapsible->setOpen(openSections_.contains(identity));
    connect(collapsible->header(), &QPushButton::toggled, this, [this, identity](bool open) {
        if (open) {
            openSections_.insert(identity);
        } else {
            openSections_.erase(identity);
        }
    });
    return collapsible;
}

} // namespace rarade

#include "moc_inheritance_calculator_page.cpp"
