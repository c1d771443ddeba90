#include "app/calculators/pages/suite_page.h"

#include "app/calculators/pages/suite_step_builder.h"
#include "app/calculators/pages/suite_widgets.h"
#include "app/calculators/pages/zeziv_calculators_page.h"
#include "app/calculators/zeziv_suite_engine.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/registers.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QVBoxLayout>

namespace rarade {

namespace {

const QString chipTexts[] = { QStringLiteral("1 · الأساس"), QStringLiteral("2 · الوقائع"),
    QStringLiteral("3 · المبالغ والمراجعة"), QStringLiteral("4 · النتيجة") };

const char *const dateKeys[]
    = { "start", "end", "issued", "served", "event", "asOf", "firstDue", "contractDate", "date", "holidays" };

QString titleOf(std::string_view code)
{
    for (const auto &[key, title] : suiteTitles()) {
        if (key == code) {
            return title;
        }
    }
    return QString();
}

QString textOf(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get<std::string>());
    }
    if (value.is_number()) {
        return json::fromStd(value.dump());
    }
    return QString();
}

QStringList textsOf(const Json &result, std::string_view key)
{
    QStringList out;
    if (const Json *list = json::find(result, key); list && list->is_array()) {
        for (const Json &item : *list) {
            out.append(textOf(item));
        }
    }
    return out;
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *boldLabel(const QString &text, double size, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(size);
    label->setFont(font);
    return label;
}

// Opens a cited source; a refused or unopenable link becomes a notice.
Task<> openReporting(QString url, LinkOpener opener, std::function<void()> onFailed)
{
    bool failed = false;
    try {
        co_await openPublicLink(std::move(url), std::move(opener));
    } catch (const PublicLinkRefused &) {
        failed = true;
    } catch (const LinkHandlerFailed &) {
        failed = true;
    }
    if (failed) {
        onFailed();
    }
}

} // namespace

CalculatorReport buildSuiteReport(std::string_view code, const Json &result, const SuiteRules &rules)
{
    CalculatorReport report;
    report.title = QStringLiteral("نتيجة ") + titleOf(code);
    report.rulesLabel
        = rules.label() + QStringLiteral(" · ") + json::fromStd(std::string(code)) + QStringLiteral("-v1");
    const Json *status = json::find(rules.package(), "status");
    report.review = !(status && status->is_string() && status->get<std::string>() == "ACTIVE");
    report.summary = textsOf(result, "summary");
    report.columns = textsOf(result, "columns");
    report.notes = textsOf(result, "notes");
    for (const Json &reference : rules.references(code)) {
        report.notes.append(textOf(json::find(reference, "title") ? reference.at("title") : Json())
            + QStringLiteral(" · ")
            + textOf(json::find(reference, "articles") ? reference.at("articles") : Json())
            + QStringLiteral(" · ") + textOf(json::find(reference, "url") ? reference.at("url") : Json()));
    }
    if (const Json *rows = json::find(result, "rows"); rows && rows->is_array()) {
        for (const Json &row : *rows) {
            QStringList cells;
            for (const Json &cell : row) {
                cells.append(textOf(cell));
            }
            report.rows.append(cells);
        }
    }
    return report;
}

// --- the controls of a step ---

SuiteStepBuilder::SuiteStepBuilder(ZezivSuitePage &page, QVBoxLayout *layout, QWidget *parent)
    : page_(page)
    , layout_(layout)
    , parent_(parent)
{
}

Json *SuiteStepBuilder::resolve(const SuiteRecord &record) const
{
    return page_.resolve(record);
}

const Json &SuiteStepBuilder::bound(const std::string &key, const SuiteRecord &record) const
{
    static const Json absent;
    const Json *map = record.none() ? &s() : resolve(record);
    const Json *value = map ? json::find(*map, key) : nullptr;
    return value ? *value : absent;
}

std::string SuiteStepBuilder::value(const std::string &key) const
{
    const Json &v = bound(key, {});
    return v.is_string() ? v.get<std::string>() : std::string();
}

int SuiteStepBuilder::count(const std::string &list) const
{
    const Json *items = json::find(s(), list);
    return items && items->is_array() ? static_cast<int>(items->size()) : 0;
}

QString SuiteStepBuilder::owner(const SuiteRecord &record, bool textField) const
{
    if (record.none()) {
        return QStringLiteral("main");
    }
    const Json *map = resolve(record);
    if (map) {
        if (const Json *id = json::find(*map, "id"); id && id->is_string()) {
            return json::fromStd(id->get<std::string>());
        }
        if (const Json *target = json::find(*map, "target");
            textField && target && target->is_string() && !target->get<std::string>().empty()) {
            return json::fromStd(target->get<std::string>());
        }
    }
    // Records without an id are told apart by their place in the list.
    return QStringLiteral("%1%2").arg(json::fromStd(record.list)).arg(record.index);
}

QWidget *SuiteStepBuilder::field(const std::string &key, const QString &label, SuiteFieldOptions options)
{
    auto *box = new QWidget(parent_);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(plainLabel(label, box));
    const QString name = QStringLiteral("suite-%1-%2-%3-%4")
                             .arg(page_.code_)
                             .arg(page_.wizard_.revision())
                             .arg(owner(options.record, true), json::fromStd(key));
    const QString text = textOf(bound(key, options.record));
    const bool leftToRight
        = options.numeric || std::find(std::begin(dateKeys), std::end(dateKeys), key) != std::end(dateKeys);
    QWidget *input = nullptr;
    ZezivSuitePage *page = &page_;
    const SuiteRecord record = options.record;
    if (options.lines == 1) {
        auto *line = new QLineEdit(text, box);
        line->setMaxLength(options.numeric ? suiteNumericLimit : suiteLineLimit);
        if (options.numeric) {
            line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        }
        QObject::connect(line, &QLineEdit::textEdited, page, [page, key, record](const QString &typed) {
            page->edit(key, Json(json::toStd(typed)), record, true);
        });
        input = line;
    } else {
        auto *area = new QPlainTextEdit(text, box);
        area->setTabChangesFocus(true);
        area->setFixedHeight(area->fontMetrics().lineSpacing() * options.lines + 16);
        QObject::connect(area, &QPlainTextEdit::textChanged, page, [page, area, key, record] {
            QString typed = area->toPlainText();
            if (typed.size() > suiteMultiLineLimit) {
                // The one limit a multi-line input has no setting for: what passes it is not taken.
                const QSignalBlocker blocker(area);
                const int at = area->textCursor().position();
                typed.truncate(suiteMultiLineLimit);
                area->setPlainText(typed);
                QTextCursor cursor = area->textCursor();
                cursor.setPosition(std::min(at, static_cast<int>(typed.size())));
                area->setTextCursor(cursor);
            }
            page->edit(key, Json(json::toStd(typed)), record, true);
        });
        input = area;
    }
    input->setObjectName(name);
    input->setAccessibleName(label);
    if (leftToRight) {
        input->setLayoutDirection(Qt::LeftToRight);
    }
    column->addWidget(input);
    add(box);
    return box;
}

QWidget *SuiteStepBuilder::select(const std::string &key, const QString &label, const SuiteOptions &options,
    SuiteRecord record, QAbstractItemModel *model)
{
    auto *box = new QWidget(parent_);
    box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(plainLabel(label, box));
    auto *combo = new QComboBox(box);
    combo->setObjectName(QStringLiteral("suite-select-%1-%2-%3-%4")
                             .arg(page_.code_)
                             .arg(page_.wizard_.revision())
                             .arg(owner(record, false), json::fromStd(key)));
    combo->setAccessibleName(label);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    combo->setItemDelegate(new SuiteChoiceDelegate(combo));
    if (model) {
        // Long shared lists: the popup measures one entry for all instead of each of them.
        if (auto *list = qobject_cast<QListView *>(combo->view())) {
            list->setUniformItemSizes(true);
        }
        combo->setModel(model);
    } else {
        for (const auto &[optionKey, optionLabel] : options) {
            combo->addItem(optionLabel, json::fromStd(optionKey));
        }
    }
    ZezivSuitePage *page = &page_;
    const auto sync = [page, combo, key, record] {
        const Json *map = record.none() ? &page->wizard_.scenario() : page->resolve(record);
        const Json *value = map ? json::find(*map, key) : nullptr;
        const int at
            = value && value->is_string() ? combo->findData(json::fromStd(value->get<std::string>())) : -1;
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(at);
    };
    sync();
    page_.syncers_.push_back(sync);
    QObject::connect(combo, &QComboBox::activated, page, [page, combo, key, record](int index) {
        page->edit(key, Json(json::toStd(combo->itemData(index).toString())), record, false);
    });
    column->addWidget(combo);
    add(box);
    return box;
}

QWidget *SuiteStepBuilder::check(const std::string &key, const QString &label, SuiteRecord record)
{
    // A check box draws its label from the left; the embedding keeps the sentence right to left.
    auto *box = new QCheckBox(QChar(0x202B) + label + QChar(0x202C), parent_);
    box->setAccessibleName(label);
    box->setObjectName(
        QStringLiteral("suite-check-%1-%2-%3").arg(page_.code_, owner(record, false), json::fromStd(key)));
    ZezivSuitePage *page = &page_;
    const auto sync = [page, box, key, record] {
        const Json *map = record.none() ? &page->wizard_.scenario() : page->resolve(record);
        const Json *value = map ? json::find(*map, key) : nullptr;
        const QSignalBlocker blocker(box);
        box->setChecked(value && value->is_boolean() && value->get<bool>());
    };
    sync();
    page_.syncers_.push_back(sync);
    QObject::connect(box, &QCheckBox::clicked, page,
        [page, key, record](bool ticked) { page->edit(key, Json(ticked), record, true); });
    add(box);
    return box;
}

QWidget *SuiteStepBuilder::note(const QString &text)
{
    QLabel *label = plainLabel(text, parent_);
    label->setForegroundRole(QPalette::PlaceholderText);
    add(label);
    return label;
}

QWidget *SuiteStepBuilder::itemCard(
    const QString &title, const std::vector<QWidget *> &controls, std::function<void()> remove)
{
    auto *card = new PlainCard(parent_);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(boldLabel(title, 11, card));
    for (QWidget *control : controls) {
        placed_.erase(std::remove(placed_.begin(), placed_.end(), control), placed_.end());
        control->setParent(card);
        column->addWidget(control);
    }
    QPushButton *button = suiteIconButton(QStringLiteral("حذف"), filledIcon("delete_outline"), card);
    QObject::connect(button, &QPushButton::clicked, card, [remove = std::move(remove)] { remove(); });
    column->addWidget(button, 0, Qt::AlignLeading);
    add(card);
    return card;
}

QWidget *SuiteStepBuilder::addButton(const char *objectName, const QString &label, const char *glyph,
    std::function<void(SuiteWizard &)> append)
{
    QPushButton *button = suiteIconButton(label, outlinedIcon(glyph), parent_);
    button->setObjectName(QLatin1String(objectName));
    ZezivSuitePage *page = &page_;
    QObject::connect(button, &QPushButton::clicked, page, [page, append = std::move(append)] {
        page->wizard_.mutate(append);
        page->redraw();
    });
    auto *row = new QWidget(parent_);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    button->setParent(row);
    layout->addWidget(button);
    layout->addStretch();
    add(row);
    return button;
}

QWidget *SuiteStepBuilder::section(
    const QString &key, const QString &title, const std::function<void(SuiteStepBuilder &)> &fill)
{
    QWidget *panel = page_.panel(
        key, title,
        [this, &fill](QVBoxLayout *layout) {
            SuiteStepBuilder inner(page_, layout, layout->parentWidget());
            fill(inner);
            inner.finish();
        },
        parent_);
    add(panel);
    return panel;
}

void SuiteStepBuilder::add(QWidget *control)
{
    placed_.push_back(control);
}

void SuiteStepBuilder::finish()
{
    for (QWidget *control : placed_) {
        layout_->addWidget(control);
    }
    placed_.clear();
}

std::function<void()> SuiteStepBuilder::remover(const std::string &list, int index)
{
    ZezivSuitePage *page = &page_;
    return [page, list, index] {
        page->wizard_.mutate([&list, index](SuiteWizard &w) {
            Json &items = w.scenario()[list];
            if (items.is_array() && index < static_cast<int>(items.size())) {
                items.erase(static_cast<std::size_t>(index));
            }
        });
        page->redraw();
    };
}

QAbstractItemModel *SuiteStepBuilder::allTargets() const
{
    return page_.allTargets_;
}

QAbstractItemModel *SuiteStepBuilder::monthTargets() const
{
    return page_.monthTargets_;
}

// --- the page ---

ZezivSuitePage::ZezivSuitePage(const PageContext &context, const QString &code, SuiteRuleStore &store,
    CalculatorOfficeIdentity &identity, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , code_(code)
    , store_(store)
    , identity_(identity)
    , options_(std::move(options))
    , wizard_(json::toStd(code), context.clock())
    , controller_(new PageController(context, this))
{
    setObjectName(QStringLiteral("suite-page-") + code);
    // The calculators are Arabic only and always right to left.
    setLayoutDirection(Qt::RightToLeft);
    if (code_ == QLatin1String("alimony")) {
        allTargets_ = new QStandardItemModel(this);
        monthTargets_ = new QStandardItemModel(this);
    }
    buildFrame();
    connect(&store_, &SuiteRuleStore::changed, this, &ZezivSuitePage::redraw);
    redraw();
}

ZezivSuitePage::~ZezivSuitePage() = default;

Json *ZezivSuitePage::resolve(const SuiteRecord &record)
{
    if (record.none()) {
        return nullptr;
    }
    Json *list = const_cast<Json *>(json::find(wizard_.scenario(), record.list));
    if (!list || !list->is_array() || record.index >= static_cast<int>(list->size())) {
        return nullptr;
    }
    Json &item = (*list)[static_cast<std::size_t>(record.index)];
    return item.is_object() ? &item : nullptr;
}

void ZezivSuitePage::edit(const std::string &key, Json value, const SuiteRecord &record, bool typing)
{
    Json *target = resolve(record);
    if (!record.none() && !target) {
        return;
    }
    const std::vector<qsizetype> before = shape();
    wizard_.change(key, std::move(value), target);
    if (typing && shape() == before) {
        afterTyping();
    } else {
        redraw();
    }
}

std::vector<qsizetype> ZezivSuitePage::shape() const
{
    std::vector<qsizetype> out = { wizard_.revision(), wizard_.step() };
    for (const auto &[key, value] : wizard_.scenario().items()) {
        if (value.is_array()) {
            out.push_back(static_cast<qsizetype>(value.size()));
        }
    }
    return out;
}

void ZezivSuitePage::buildFrame()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("suite-scroll-") + code_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(10);

    column->addWidget(boldLabel(titleOf(json::toStd(code_)), 18, content));
    rulesLine_ = plainLabel(QString(), content);
    rulesLine_->setObjectName(QStringLiteral("suite-rules-") + code_);
    column->addWidget(rulesLine_);
    staleLine_
        = plainLabel(QStringLiteral("تعذر الاتصال؛ تستخدم آخر حزمة معروفة مع إبقاء أي إيقاف سابق."), content);
    column->addWidget(staleLine_);
    if (store_.canRefresh()) {
        refresh_ = suiteIconButton(QStringLiteral("التحقق من تحديث القواعد"), filledIcon("refresh"), content);
        refresh_->setObjectName(QStringLiteral("suite-refresh-rules"));
        connect(refresh_, &QPushButton::clicked, this, [this] { controller_->run(store_.refresh()); });
        auto *row = new QHBoxLayout;
        row->addWidget(refresh_);
        row->addStretch();
        column->addLayout(row);
    }
    column->addWidget(plainLabel(
        QStringLiteral("بيانات مؤقتة في نسخة المراجعة؛ لا تُسجل في قضية أو حسابات المكتب."), content));

    examples_ = new QComboBox(content);
    examples_->setObjectName(QStringLiteral("suite-examples-") + code_);
    examples_->setPlaceholderText(QStringLiteral("تجربة مثال"));
    examples_->setAccessibleName(QStringLiteral("تجربة مثال"));
    examples_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    examples_->setMinimumContentsLength(16);
    examples_->setItemDelegate(new SuiteChoiceDelegate(examples_));
    for (const auto &[label, scenario] : suiteExamples(json::toStd(code_), context_.clock())) {
        examples_->addItem(label);
    }
    examples_->setCurrentIndex(-1);
    connect(examples_, &QComboBox::activated, this, [this](int index) {
        wizard_.loadExample(examples_->itemText(index));
        redraw();
    });
    auto *exampleRow = new QHBoxLayout;
    exampleRow->addWidget(examples_, 1);
    exampleRow->addStretch(1);
    column->addLayout(exampleRow);

    auto *chips = new SuiteFlowRow(content);
    for (int i = 0; i < 4; ++i) {
        auto *chip = new QPushButton(chipTexts[i], chips);
        chip->setObjectName(QStringLiteral("suite-step-%1-%2").arg(code_).arg(i));
        chip->setCheckable(true);
        // The result is reached only through the forward button.
        connect(chip, &QPushButton::clicked, this, [this, i] {
            if (i < 3) {
                wizard_.setStep(i);
            }
            redraw();
        });
        chips->add(chip);
        chips_.push_back(chip);
    }
    column->addWidget(chips);

    notice_ = plainLabel(QString(), content);
    notice_->setObjectName(QStringLiteral("suite-notice-") + code_);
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
    back_->setObjectName(QStringLiteral("suite-back-") + code_);
    forward_ = new QPushButton(card_);
    forward_->setObjectName(QStringLiteral("suite-next-") + code_);
    forward_->setDefault(true);
    edit_ = new QPushButton(QStringLiteral("تعديل البيانات"), card_);
    edit_->setObjectName(QStringLiteral("suite-edit-") + code_);
    connect(back_, &QPushButton::clicked, this, [this] {
        wizard_.setStep(wizard_.step() - 1);
        redraw();
    });
    connect(forward_, &QPushButton::clicked, this, [this] {
        wizard_.setStep(wizard_.step() + 1);
        redraw();
    });
    connect(edit_, &QPushButton::clicked, this, [this] {
        wizard_.setStep(2);
        redraw();
    });
    nav->addWidget(back_);
    nav->addStretch();
    nav->addWidget(forward_);
    nav->addWidget(edit_);
    cardColumn->addLayout(nav);
    column->addWidget(card_);
    column->addStretch();
    scroll_->setWidget(content);
}

void ZezivSuitePage::syncFrame()
{
    const std::optional<SuiteRules> &rules = store_.rules();
    rulesLine_->setText(rules ? isolatedNumbers(rules->label()) : QStringLiteral("جار تحميل قواعد الحاسبة…"));
    staleLine_->setVisible(store_.stale());
    if (refresh_) {
        refresh_->setEnabled(!store_.loading());
    }
    notice_->setText(wizard_.notice());
    notice_->setVisible(!wizard_.notice().isEmpty());
    const int step = wizard_.step();
    for (int i = 0; i < 4; ++i) {
        chips_[static_cast<std::size_t>(i)]->setChecked(i == step);
    }
    back_->setEnabled(step > 0);
    forward_->setVisible(step < 3);
    forward_->setText(step == 2 ? QStringLiteral("عرض النتيجة") : QStringLiteral("متابعة"));
    forward_->setEnabled(step < 2 || (step == 2 && wizard_.confirmed()));
    edit_->setVisible(step == 3);
}

void ZezivSuitePage::rebuildTargets()
{
    if (!allTargets_) {
        return;
    }
    const SuiteChoices choices = wizard_.alimonyTargets();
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
        model->invisibleRootItem()->appendRows(items);
    };
    fill(allTargets_, true);
    // An override always names a month: without a ledger there is nothing to choose.
    fill(monthTargets_, false);
}

void ZezivSuitePage::redraw()
{
    const int scrolled = scroll_->verticalScrollBar()->value();
    syncers_.clear();
    rebuildTargets();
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
    if (wizard_.step() < 3) {
        drawQuestions(layout);
    } else {
        drawResult(layout);
    }
    body_->show();
    syncFrame();
    scroll_->widget()->layout()->activate();
    scroll_->verticalScrollBar()->setValue(scrolled);
}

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
    buildSuiteQuestions(json::toStd(code_), wizard_.step(), b);
    if (wizard_.step() == 2) {
        b.check("factsConfirmed",
            QStringLiteral("راجعت صحة البيانات والسند وأساس التطبيق القانوني لهذه المسألة."));
    }
    b.finish();
    if (wizard_.step() == 2) {
        drawReferences(layout);
    }
}

void ZezivSuitePage::drawResult(QVBoxLayout *layout)
{
    const std::string code = json::toStd(code_);
    if (const std::optional<QString> restriction = store_.restriction(code); restriction || !store_.rules()) {
        QLabel *note = plainLabel(restriction.value_or(QString()), body_);
        note->setObjectName(QStringLiteral("suite-restriction-") + code_);
        layout->addWidget(note);
        return;
    }
    const Json result = calculateSuite(code, wizard_.scenario(), *store_.rules(), context_.clock());
    if (const Json *error = json::find(result, "error")) {
        QLabel *title = boldLabel(QStringLiteral("النتيجة موقوفة"), 13, body_);
        title->setObjectName(QStringLiteral("suite-result-blocked"));
        layout->addWidget(title);
        layout->addWidget(plainLabel(textOf(*error), body_));
        drawReferences(layout);
        return;
    }
    QLabel *title = boldLabel(QStringLiteral("نتيجة ") + titleOf(code), 15, body_);
    title->setObjectName(QStringLiteral("suite-result-") + code_);
    layout->addWidget(title);
    for (const QString &line : textsOf(result, "summary")) {
        layout->addWidget(plainLabel(isolatedNumbers(line), body_));
    }
    layout->addWidget(new CalculatorReportActions(
        context_, identity_, [this, result] { return makeReport(result); }, options_.reports, body_));

    const QStringList columns = textsOf(result, "columns");
    std::vector<ReferenceTableColumn> heads;
    for (const QString &column : columns) {
        heads.push_back({ textPiece(column) });
    }
    std::vector<ReferenceTableRow> rows;
    const Json &allRows = result.at("rows");
    const int total = static_cast<int>(allRows.size());
    for (int i = 0; i < std::min(total, shownRows); ++i) {
        ReferenceTableRow row;
        for (const Json &cell : allRows[static_cast<std::size_t>(i)]) {
            row.cells.push_back(suiteCellPiece(textOf(cell)));
        }
        rows.push_back(std::move(row));
    }
    auto *table = new ReferenceTable(
        std::move(heads), std::move(rows), suiteColumnMinWidth * static_cast<int>(columns.size()), body_);
    table->setObjectName(QStringLiteral("suite-table-") + code_);
    layout->addWidget(table);
    if (total > shownRows) {
        layout->addWidget(plainLabel(
            QStringLiteral("يعرض هنا أول 60 صفًا من %1. التقرير المصدّر يتضمن جميع الصفوف.").arg(total),
            body_));
    }
    const QStringList notes = textsOf(result, "notes");
    layout->addWidget(panel(
        QStringLiteral("suite-details-") + code_, QStringLiteral("تفاصيل الحساب وحدوده"),
        [this, &notes](QVBoxLayout *inner) {
            for (const QString &line : notes) {
                inner->addWidget(plainLabel(isolatedNumbers(line), inner->parentWidget()));
            }
        },
        body_));
    drawReferences(layout);
}

void ZezivSuitePage::drawReferences(QVBoxLayout *layout)
{
    const QString key = QStringLiteral("suite-references-%1-%2").arg(code_).arg(wizard_.step());
    layout->addWidget(panel(
        key, QStringLiteral("المراجع وحدود التطبيق وتحديث القواعد"),
        [this](QVBoxLayout *inner) {
            QWidget *parent = inner->parentWidget();
            if (const std::optional<SuiteRules> &rules = store_.rules()) {
                int i = 0;
                for (const Json &reference : rules->references(json::toStd(code_))) {
                    const auto textAt = [&reference](const char *key) {
                        const Json *value = json::find(reference, key);
                        return value ? textOf(*value) : QString();
                    };
                    auto *line = new QPushButton(parent);
                    line->setObjectName(QStringLiteral("suite-reference-%1-%2").arg(code_).arg(i++));
                    line->setFlat(true);
                    line->setCursor(Qt::PointingHandCursor);
                    line->setText(textAt("title") + QLatin1Char('\n') + QStringLiteral("المواد / البنود ")
                        + textAt("articles"));
                    line->setStyleSheet(QStringLiteral("text-align: right; padding: 4px;"));
                    const QString url = textAt("url");
                    connect(line, &QPushButton::clicked, this, [this, url] { openReference(url); });
                    inner->addWidget(line);
                }
            }
            inner->addWidget(
                plainLabel(QStringLiteral("تعتمد النتيجة على الوقائع والسند المحددين. التحديث القانوني "
                                          "يحتاج مراجعة بشرية ونشر إصدار قواعد متوافق؛ لا تُفعل نصوص من "
                                          "الإنترنت تلقائيًا."),
                    parent));
        },
        body_));
}

QWidget *ZezivSuitePage::panel(
    const QString &key, const QString &title, const std::function<void(QVBoxLayout *)> &fill, QWidget *parent)
{
    auto *panel = new SuitePanel(title, panelsOpen_.value(key, false), parent);
    panel->setObjectName(key);
    connect(panel, &SuitePanel::toggled, this, [this, key](bool open) { panelsOpen_[key] = open; });
    fill(panel->bodyLayout());
    return panel;
}

void ZezivSuitePage::openReference(const QString &url)
{
    controller_->run(openReporting(url, options_.openLink,
                         [this] { context_.notice(this, QStringLiteral("تعذر فتح رابط المرجع.")); }),
        [](const ApiFailure &) {});
}

CalculatorReport ZezivSuitePage::makeReport(const Json &result) const
{
    const std::optional<SuiteRules> &rules = store_.rules();
    if (!rules) {
        return CalculatorReport {};
    }
    return buildSuiteReport(json::toStd(code_), result, *rules);
}

QWidget *makeSuiteView(const CalculatorViewArgs &args)
{
    return new ZezivSuitePage(args.context, args.code, args.hub.suiteStore(), args.hub.officeIdentity(),
        { .reports = args.hub.reportOptions() }, args.parent);
}

} // namespace rarade
