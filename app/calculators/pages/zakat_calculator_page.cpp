/*
 * Draws the calculator as one column built from the form, and turns a result into a report. An
 * edit travels from a widget to the controller, which updates the form and emits changed();
 * redraw() then reads the form again, so the form and not the widgets decides what is shown.
 * Drop-downs, notes and the result card are made anew each time, while text fields are taken from
 * the column's kept widgets. The report actions get copies of the answers and the result and do
 * not read the form later.
 */
#include "app/calculators/pages/zakat_calculator_page.h"

#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/notices.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace rarade {

namespace {

using namespace calculator_widgets;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TextStyle sized(TextStyle style, double size, bool isBold)
{
    style.size = size;
    if (isBold) {
        style.weight = 700;
    }
    return style;
}

QLabel *note(const QString &noteText, QWidget *parent)
{
    return paragraph(noteText, QMargins(0, 0, 0, 12), parent);
}

void space(QVBoxLayout *layout, int height)
{
    layout->addSpacing(height);
}

} // namespace

// Uses QTextLayout to find the line breaks and returns the lines as plain strings. sizeHint()
// counts them and paint() draws them, so the height reserved and the text drawn come from the same
// breaks.
QStringList TwoLineItemDelegate::lines(const QString &itemText, const QFont &font, int width)
{
    QTextLayout layout(itemText, font);
    QTextOption option;
    // A word wider than the whole line is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList result;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The line takes its share of the text when it gets its width, so textLength() below must
        // be read after this call.
        line.setLineWidth(width);
        // One line is already stored, so the current one is the second and last.
        if (result.size() == 1) {
            // The second line takes the rest of the text, cut to the width.
            const QString rest = itemText.mid(line.textStart());
            // elidedText() gives the text back unchanged when it fits, so an ellipsis appears just
            // when the rest is wider than the line.
            result << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space left at the break, which would otherwise push the line away
        // from its aligned edge.
        result << itemText.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
}

// Prefers the viewport's width to that of option.rect, which need not be set yet when a size is
// asked for. The 16 taken off are the 8 pixels paint() leaves at either side: a viewport of 200
// gives 184, and one of 50 gives the minimum of 40 instead of 34.
int TwoLineItemDelegate::textWidth(const QStyleOptionViewItem &option) const
{
    int width = option.rect.width();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget)) {
        width = view->viewport()->width();
    }
    return std::max(width - 16, 40);
}

QSize TwoLineItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    const int count = int(lines(index.data().toString(), option.font, textWidth(option)).size());
    // The 12 are the 6 pixels paint() leaves above and below the text. With a line spacing of 18,
    // two lines need 18 * 2 + 12 = 48. At least one line is counted, so an item without text keeps
    // a usable height.
    const int height = QFontMetrics(option.font).lineSpacing() * std::max(count, 1) + 12;
    return { base.width(), std::max(base.height(), height) };
}

// Works in two passes: the style draws the item without its text, then the lines are drawn over it
// by hand, since the style's own text drawing knows nothing of the two-line cut.
void TwoLineItemDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString itemText = item.text;
    // Left in place, the text would be drawn twice, once by the style and once below.
    item.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    // The view goes on using this painter for other items, so the font and pen set here must be
    // undone.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // These margins are the 16 and 12 that textWidth() and sizeHint() reckon with; change them
    // together, or the lines no longer fit the height reserved.
    const QRect area = option.rect.adjusted(8, 6, -8, -6);
    const int lineHeight = QFontMetrics(option.font).lineSpacing();
    int y = area.top();
    // The side is named for the item's direction, so the painter must not mirror it again.
    const Qt::Alignment alignment = Qt::AlignAbsolute
        | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    for (const QString &line : lines(itemText, option.font, area.width())) {
        painter->drawText(QRect(area.left(), y, area.width(), lineHeight), int(alignment), line);
        y += lineHeight;
    }
    painter->restore();
}

// Works from its arguments alone, without the page or its form, so it can be called at any time
// after the result was shown. The answers become the rows; everything the engine explains goes
// into the notes.
CalculatorReport zakatReport(const QString &kind, const Json &answers, const ZakatResult &result)
{
    CalculatorReport report;
    report.title = s("حاسبة الزكاة — ") + zakatKindLabel(kind) + s(" — مراجعة تجريبية");
    report.rulesLabel = QStringLiteral("ZAKAT-TRIAL-1");
    report.review = true;
    report.summary = { result.summary };
    // Without an amount the summary has a single entry rather than an empty second one.
    if (!result.amount.isEmpty()) {
        report.summary.append(result.amount);
    }
    report.columns = { s("البيان"), s("القيمة") };
    // Every answer given, in the order first given, also those whose question is no longer shown.
    for (auto it = answers.begin(); it != answers.end(); ++it) {
        // A value that asText() cannot give leaves an empty string, so the question still has its
        // row.
        const QString value = json::asText(it.value()).value_or(QString());
        report.rows.append({ zakatKeyLabel(it.key()), zakatValueLabel(value) });
    }
    // The notes keep this order: details, the engine's notes, the trial notice, then one line for
    // each source.
    report.notes = result.details + result.notes;
    report.notes.append(s("نسخة حسابية تجريبية غير معتمدة شرعياً؛ لا تثبت أهلية المستحق أو نية الإخراج."));
    for (const QString &source : result.sources) {
        report.notes.append(s("المرجع: ") + zakatSource(source).link);
    }
    return report;
}

// The report options are copied from options before the rest is moved into the controller. Members
// are initialised in the order of their declaration, so reports_ must stay declared before
// controller_.
ZakatCalculatorPage::ZakatCalculatorPage(
    const PageContext &context, CalculatorOfficeIdentity &identity, Options options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , identity_(identity)
    , reports_(options.reports)
    , controller_(new ZakatCalculatorController(context, std::move(options), this))
    , scroll_(new RedrawnColumn(this))
{
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_, 1);
    connect(controller_, &PageController::changed, this, &ZakatCalculatorPage::redraw);
    // The window's transient notice, as the report actions show theirs.
    connect(controller_, &ZakatCalculatorController::linkFailed, this, [this] {
        // The window is looked up when the failure arrives, because the page may be put into its
        // window after it was constructed.
        NoticeBoard::of(window(), context_.timers())
            ->show(QString::fromUtf8(ZakatCalculatorController::linkFailure),
                ZakatCalculatorController::linkFailureShownFor);
    });
    // The first screen is drawn by hand, as no change has been announced yet.
    redraw();
}

void ZakatCalculatorPage::redraw()
{
    scroll_->redraw([this](QWidget *parent) { return content(parent); });
}

// Builds the whole column from the form's present state: the kind, its questions, the button and,
// once there is one, the result. It is passed to the column as a builder and must not rely on
// widgets of an earlier screen.
QWidget *ZakatCalculatorPage::content(QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    ZakatForm &form = controller_->form();
    auto *content = new QWidget(parent);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(text(s("حاسبة الزكاة"), sized(theme.text[TextRole::headlineSmall], 25, true), content));
    space(layout, 12);
    layout->addWidget(
        text(s("نسخة مراجعة تجريبية · ZAKAT-TRIAL-1 · لم يصدر اعتماد شرعي لهذه الحاسبة. الحساب محلي، "
               "ولا يرسل أموالك أو بياناتك للخارج."),
            theme.text[TextRole::bodyMedium], content));
    space(layout, 12);

    layout->addWidget(text(s("نوع المال"), theme.text[TextRole::labelLarge], content));
    auto *kind = new QComboBox(content);
    kind->setObjectName(QStringLiteral("zakat-kind"));
    kind->setItemDelegate(new TwoLineItemDelegate(kind));
    for (const auto &k : zakatKinds()) {
        kind->addItem(k.label, k.value);
    }
    kind->setCurrentIndex(kind->findData(form.kind()));
    // activated() comes from the user's choice and not from setCurrentIndex() above; with
    // currentIndexChanged() the drawing itself could start another change.
    connect(kind, &QComboBox::activated, this,
        [this, kind](int index) { controller_->setKind(kind->itemData(index).toString()); });
    layout->addWidget(kind);
    space(layout, 24);

    for (const ZakatQuestion &q : form.questions()) {
        layout->addWidget(question(q, content));
    }

    auto *calculate = new QPushButton(s("احسب مع بيان الشروط"), content);
    calculate->setObjectName(QStringLiteral("zakat-calculate"));
    setButtonVariant(calculate, "filled");
    connect(calculate, &QPushButton::clicked, this, [this] { controller_->calculate(); });
    layout->addWidget(calculate, 0, Qt::AlignLeading);

    // The card is shown as long as the form holds a result; the page does not remember one itself.
    if (const auto &result = form.result()) {
        space(layout, 24);
        layout->addWidget(resultCard(*result, content));
    }
    // The stretch takes the height left over, so a short form stays at the top.
    layout->addStretch(1);
    return content;
}

// Notes and typed answers are passed on to note() and field(); what remains is a choice, drawn as
// a drop-down under its label.
QWidget *ZakatCalculatorPage::question(const ZakatQuestion &question, QWidget *parent)
{
    using Type = ZakatQuestion::Type;
    const Theme &theme = Theme::of(this);
    ZakatForm &form = controller_->form();
    if (question.type == Type::note) {
        return note(question.label, parent);
    }
    if (question.type == Type::number || question.type == Type::date) {
        return field(question.key, question.label, parent);
    }
    const QString answer = form.answer(question.key);
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(4);
    layout->addWidget(text(question.label, theme.text[TextRole::labelLarge], box));
    auto *choice = new QComboBox(box);
    // The answer is part of the identity: a new answer is a new control.
    choice->setObjectName(QStringLiteral("zakat-") + form.kind() + QLatin1Char('-')
        + QString::fromStdString(question.key) + QLatin1Char('-') + answer);
    choice->setItemDelegate(new TwoLineItemDelegate(choice));
    // The width follows the 12 characters set below instead of the longest option, so a long
    // answer cannot widen the page. The delegate shows such options on two lines in the list.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(12);
    for (const auto &option : question.options) {
        choice->addItem(option.label, option.value);
    }
    // findData() gives -1 for an answer that is not among the options, which leaves the drop-down
    // without a selection.
    choice->setCurrentIndex(choice->findData(answer));
    // The handler keeps its own key, since the question passed in need not live as long as the
    // control.
    const std::string key = question.key;
    connect(choice, &QComboBox::activated, this,
        [this, choice, key](int index) { controller_->change(key, choice->itemData(index).toString()); });
    layout->addWidget(choice);
    return box;
}

// Takes the field kept under its identity or builds it, brings its text in line with the form and
// moves it into the new column. Reusing the widget keeps the cursor where it is although every
// keystroke causes a redraw.
QWidget *ZakatCalculatorPage::field(const std::string &key, const QString &label, QWidget *parent)
{
    ZakatForm &form = controller_->form();
    // The kind is part of the identity, so a key that two kinds share gives two separate fields,
    // each with the answer of its own kind.
    const QString identity
        = QStringLiteral("zakat-") + form.kind() + QLatin1Char('-') + QString::fromStdString(key);
    const QString value = form.answer(key);
    const bool date = key == "price_date";
    QWidget *box = scroll_->kept().take(identity, [&] {
        const auto made = labelledField(label, identity, value, !date, QMargins(0, 0, 0, 16), this);
        // Connected where the field is made, so a reused field does not gain a second connection
        // with each redraw. textEdited() is not emitted by setText(), so the update below does not
        // come back as an edit.
        connect(made.edit, &QLineEdit::textEdited, this,
            [this, key](const QString &typed) { controller_->change(key, typed); });
        return made.box;
    });
    // The answer is the text as typed; a field kept from the last screen shows it already.
    if (auto *edit = box->findChild<QLineEdit *>(identity); edit && edit->text() != value) {
        edit->setText(value);
    }
    // The field was made as a child of the page; from here on it belongs to the column being
    // built.
    box->setParent(parent);
    return box;
}

QWidget *ZakatCalculatorPage::resultCard(const ZakatResult &result, QWidget *parent)
{
    const Theme &theme = Theme::of(this);
    auto *card = new PlainCard(parent);
    card->setObjectName(QStringLiteral("zakat-result-card"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    auto *summary = text(result.summary, sized(theme.text[TextRole::titleLarge], 21, true), card);
    summary->setObjectName(QStringLiteral("zakat-result"));
    layout->addWidget(summary);
    if (!result.amount.isEmpty()) {
        space(layout, 16);
        auto *amount = text(result.amount, sized(theme.text[TextRole::titleLarge], 23, false), card);
        amount->setObjectName(QStringLiteral("zakat-amount"));
        // Lets the amount be selected and copied by mouse or keyboard.
        amount->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        layout->addWidget(amount);
        space(layout, 16);
    } else {
        space(layout, 12);
    }
    // The engine writes dates and amounts into its Arabic lines: isolated, they read as written.
    for (const QString &line : result.details + result.notes) {
        layout->addWidget(note(isolatedNumbers(line), card));
    }
    layout->addWidget(
        text(s("الحسبة لهذا المال والمدخلات فقط، وليست تسوية لكل أموال الأسرة. لا يضم الذهب إلى الفضة "
               "تلقائياً، ولا تحدد الحاسبة مستحقي الزكاة أو توقيت الإخراج عن سنوات سابقة."),
            theme.text[TextRole::bodyMedium], card));
    const QString kind = controller_->form().kind();
    // The report is built from copies of the kind, the answers and the result, so it matches this
    // card even if the form has changed by the time the builder runs.
    const Json answers = controller_->form().answers();
    layout->addWidget(new CalculatorReportActions(
        context_, identity_, [kind, answers, result] { return zakatReport(kind, answers, result); }, reports_,
        card));
    for (const QString &key : result.sources) {
        auto *source = new QPushButton(s("المصدر: ") + zakatSource(key).title, card);
        source->setObjectName(QStringLiteral("zakat-source-") + key);
        setButtonVariant(source, "text");
        connect(source, &QPushButton::clicked, this, [this, key] { controller_->openSource(key); });
        layout->addWidget(source, 0, Qt::AlignLeading);
    }
    return card;
}

} // namespace rarade

#include "moc_zakat_calculator_page.cpp"
