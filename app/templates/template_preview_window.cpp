#include "app/templates/template_preview_window.h"

#include "app/templates/template_records.h"
#include "app/templates/template_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/reading_direction.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace rarade::templates {

Q_LOGGING_CATEGORY(lcTemplatePreview, "rarade.templates.preview", QtWarningMsg)

namespace preview_text {

namespace {

const std::map<QString, QString> &sourceLabels()
{
    static const std::map<QString, QString> labels {
        { QStringLiteral("client.name"), QStringLiteral("ملف الموكل — الاسم") },
        { QStringLiteral("client.phone"), QStringLiteral("ملف الموكل — الهاتف") },
        { QStringLiteral("case.number"), QStringLiteral("بيانات القضية — الرقم") },
        { QStringLiteral("case.file_number"), QStringLiteral("بيانات القضية — رقم الملف") },
        { QStringLiteral("case.court"), QStringLiteral("بيانات القضية — المحكمة") },
        { QStringLiteral("case.title"), QStringLiteral("بيانات القضية — العنوان") },
        { QStringLiteral("case.branch"), QStringLiteral("بيانات القضية — الفرع") },
        { QStringLiteral("office.name"), QStringLiteral("بيانات المكتب") },
        { QStringLiteral("case.assigned_lawyer"), QStringLiteral("المحامي المكلف بالقضية") },
        { QStringLiteral("system.date"), QStringLiteral("تاريخ اليوم") },
        { QStringLiteral("case_evidence_required"), QStringLiteral("لا توجد قيمة موثوقة من المرفقات") },
    };
    return labels;
}

QString confidenceText(const QString &confidence)
{
    if (confidence == u"missing") {
        return QStringLiteral("غير متوفر");
    }
    if (confidence == u"quoted") {
        return QStringLiteral("اقتباس من مصدر — راجع السياق");
    }
    if (confidence == u"needs_review") {
        return QStringLiteral("تحتاج مراجعة");
    }
    return QStringLiteral("سجل محفوظ");
}

// A member shown as text; absent reads as empty.
QString memberText(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value ? valueText(*value) : QString();
}

} // namespace

bool arabic(const Json &preview)
{
    const Json *value = json::find(preview, "arabic");
    return !(value && value->is_boolean() && !value->get<bool>());
}

QString valueText(const Json &value)
{
    if (value.is_string()) {
        return json::fromStd(value.get_ref<const std::string &>());
    }
    if (value.is_null()) {
        return {};
    }
    return QString::fromUtf8(json::compact(value));
}

QString fieldLabel(const QString &key, bool arabic)
{
    if (arabic) {
        for (const TemplateFieldKey &field : templateFieldKeys()) {
            if (field.key == key) {
                return field.arabicLabel;
            }
        }
    }
    return key;
}

QString missingFields(const Json &keys, bool arabic)
{
    if (!keys.is_array() || keys.empty()) {
        return {};
    }
    QStringList shown;
    for (const Json &key : keys) {
        shown << fieldLabel(valueText(key), arabic);
    }
    if (arabic) {
        return QStringLiteral("حقول غير متوفرة تُترك فارغة: ") + shown.join(QStringLiteral("، "));
    }
    return QStringLiteral("Missing fields are left blank: [") + shown.join(QStringLiteral(", ")) + u']';
}

QString optionDetail(const Json &option, bool arabic)
{
    QString line = memberText(option, "name");
    if (const Json *page = json::find(option, "page"); page && !page->is_null()) {
        line += QStringLiteral(" · ") + inlineText(arabic, "الصفحة", "Page") + u' ' + valueText(*page);
    }
    return line + u'\n' + memberText(option, "quote");
}

QString sourceDetail(const Json &entry, bool arabic)
{
    const QString source = memberText(entry, "source");
    const QString confidence = memberText(entry, "confidence");
    if (!arabic) {
        return source + QStringLiteral(" · ") + confidence;
    }
    QString label = memberText(entry, "label");
    if (label.isEmpty()) {
        const auto known = sourceLabels().find(source);
        label = known == sourceLabels().end() ? source : known->second;
    }
    QString line = label + QStringLiteral(" · ") + confidenceText(confidence);
    if (const Json *quote = json::find(entry, "quote"); quote && !quote->is_null()) {
        line += u'\n' + valueText(*quote);
    }
    return line;
}

} // namespace preview_text

namespace {

using preview_text::valueText;

// The longest text shown at its whole height; a longer one scrolls in its own view.
constexpr qsizetype fittedTextLength = 20'000;

// A style in the family the theme's texts name: the preview process's own theme sets one.
TextStyle styled(const Theme &theme, TextStyle style)
{
    if (!style.family) {
        style.family = theme.text[TextRole::bodyMedium].family;
    }
    return style;
}

// Hands the decision on. The window is a widget: the operation runs under this object, which
// goes with it.
class DecisionRunner : public QObject {
public:
    using QObject::QObject;

    void run(Task<> decision)
    {
        launch(this, std::move(decision), [](const Error &error) {
            qCWarning(lcTemplatePreview) << "the preview's decision failed:" << error.what();
        });
    }
};

// A titled group whose rows show only once it is opened.
class CollapsedGroup : public QFrame {
public:
    CollapsedGroup(const QString &key, const QString &title, const QString &subtitle, QWidget *parent)
        : QFrame(parent)
        , toggle_(new QToolButton(this))
        , rows_(new QWidget(this))
    {
        setObjectName(key);
        setFrameShape(QFrame::StyledPanel);
        const Theme &theme = Theme::of(parent);
        auto *column = new QVBoxLayout(this);
        auto *head = new QHBoxLayout;
        toggle_->setObjectName(key + QStringLiteral("-toggle"));
        toggle_->setCheckable(true);
        toggle_->setAutoRaise(true);
        head->addWidget(toggle_, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(title, styled(theme, TextStyle { .size = 15, .weight = 700 }), this));
        if (!subtitle.isEmpty()) {
            texts->addWidget(plainLabel(subtitle,
                styled(theme, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }), this));
        }
        head->addLayout(texts, 1);
        column->addLayout(head);
        rows_->setObjectName(key + QStringLiteral("-rows"));
        rowColumn_ = new QVBoxLayout(rows_);
        rowColumn_->setContentsMargins(12, 0, 12, 0);
        column->addWidget(rows_);
        connect(toggle_, &QToolButton::toggled, this, [this](bool open) { show(open); });
        show(false);
    }

    void addRow(const QString &title, const QString &detail)
    {
        const Theme &theme = Theme::of(this);
        auto *title_ = plainLabel(title, styled(theme, TextStyle { .size = 14, .weight = 600 }), rows_);
        title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowColumn_->addWidget(title_);
        auto *detail_ = plainLabel(
            detail, styled(theme, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }), rows_);
        detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rowColumn_->addWidget(detail_);
    }

private:
    void show(bool open)
    {
        rows_->setVisible(open);
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        toggle_->setArrowType(open ? Qt::DownArrow : (rightToLeft ? Qt::LeftArrow : Qt::RightArrow));
    }

    QToolButton *toggle_;
    QWidget *rows_;
    QVBoxLayout *rowColumn_;
};

// One line of text cut with an ellipsis when the room is too narrow; the whole text stays its
// tooltip.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(QString text, QWidget *parent)
        : QLabel(parent)
        , full_(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setToolTip(full_);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(full_);
    }

    QString fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

// The filled document: read-only and selectable. A text of a few pages takes the height it needs
// in the page's own scrolling; a longer one scrolls in its own view, which the text engine lays
// out a screen at a time, so that a megabyte of text opens at once.
QTextEdit *filledText(const QString &text, const Theme &theme, QWidget *parent)
{
    auto *view = new QTextEdit(parent);
    view->setObjectName(QStringLiteral("template-preview-text"));
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(theme.font(styled(theme, TextStyle { .size = 19 })));
    view->setPlainText(text);
    QTextCursor all(view->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(190, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    if (text.size() <= fittedTextLength) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(view->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, view,
            [view](const QSizeF &size) { view->setFixedHeight(int(std::ceil(size.height())) + 2); });
    } else {
        view->setMinimumHeight(600);
    }
    return view;
}

} // namespace

TemplatePreviewWindow::TemplatePreviewWindow(Json preview, Decision onDecision, QWidget *parent)
    : QWidget(parent)
    , preview_(std::move(preview))
    , onDecision_(std::move(onDecision))
    , arabic_(preview_text::arabic(preview_))
{
    using namespace preview_text;
    setObjectName(QStringLiteral("TemplatePreviewWindow"));
    setLayoutDirection(readingDirection(arabic_));
    const Theme &theme = Theme::of(this);
    const QString title
        = json::find(preview_, "title") ? valueText(*json::find(preview_, "title")) : QString();
    setWindowTitle(title);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("template-preview-bar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    back_ = new QPushButton(inlineText(arabic_, "تراجع", "Back"), bar);
    back_->setObjectName(QStringLiteral("template-preview-back"));
    back_->setIcon(glyphIcon(filledIcon(arabic_ ? "arrow_forward" : "arrow_back"), 20, theme.scheme.primary));
    setButtonVariant(back_, "text");
    barRow->addWidget(back_);
    auto *titleLabel = new ElidedLabel(title, bar);
    titleLabel->setObjectName(QStringLiteral("template-preview-title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(theme.font(TextRole::titleMedium));
    barRow->addWidget(titleLabel, 1);
    const Json *allow = json::find(preview_, "allowApproval");
    if (!(allow && allow->is_boolean() && !allow->get<bool>())) {
        approve_ = new QPushButton(inlineText(arabic_, "موافق", "Approve"), bar);
        approve_->setObjectName(QStringLiteral("template-preview-approve"));
        setButtonVariant(approve_, "filled");
        barRow->addWidget(approve_);
        connect(approve_, &QPushButton::clicked, this, [this] { decide(true); });
    } else {
        // The title stays centred without the approve button.
        barRow->addSpacing(back_->sizeHint().width());
    }
    connect(back_, &QPushButton::clicked, this, [this] { decide(false); });
    page->addWidget(bar);

    auto *body = new QWidget(this);
    page->addWidget(body, 1);
    QVBoxLayout *column = scrollingColumn(body);
    QWidget *content = column->parentWidget();
    const TextStyle warning
        = styled(theme, TextStyle { .size = 14, .weight = 600, .color = theme.actions.ignored });

    if (const Json *missing = json::find(preview_, "missing")) {
        if (const QString line = missingFields(*missing, arabic_); !line.isEmpty()) {
            auto *label = plainLabel(line, warning, content);
            label->setObjectName(QStringLiteral("template-preview-missing"));
            column->addWidget(label);
        }
    }
    if (const Json *warnings = json::find(preview_, "learning_warnings"); warnings && warnings->is_array()) {
        int index = 0;
        for (const Json &item : *warnings) {
            auto *label = plainLabel(valueText(item), warning, content);
            label->setObjectName(QStringLiteral("template-preview-warning-") + QString::number(index++));
            column->addWidget(label);
        }
    }
    int reviewIndex = 0;
    for (const char *listKey : { "conflicts", "evidence_candidates" }) {
        const Json *items = json::find(preview_, listKey);
        if (!items || !items->is_array()) {
            continue;
        }
        for (const Json &item : *items) {
            const Json *field = json::find(item, "field");
            const QString key = field ? valueText(*field) : QString();
            auto *group = new CollapsedGroup(
                QStringLiteral("template-preview-review-") + QString::number(reviewIndex++),
                inlineText(arabic_, "قيمة تحتاج مراجعة", "Needs review") + QStringLiteral(": ")
                    + fieldLabel(key, arabic_),
                inlineText(arabic_, "تُترك فارغة في Word حتى تراجع المصادر.",
                    "Left blank in Word until sources are reviewed."),
                content);
            if (const Json *options = json::find(item, "options"); options && options->is_array()) {
                for (const Json &option : *options) {
                    const Json *value = json::find(option, "value");
                    group->addRow(value ? valueText(*value) : QString(), optionDetail(option, arabic_));
                }
            }
            column->addWidget(group);
        }
    }

    // White as the page of a document is: the colour text fields are filled with.
    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("template-preview-card"));
    card->setAutoFillBackground(true);
    QPalette cardColours = card->palette();
    cardColours.setColor(QPalette::Window, cardColours.color(QPalette::Base));
    card->setPalette(cardColours);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(40, 40, 40, 40);
    const Json *text = json::find(preview_, "text");
    cardColumn->addWidget(filledText(text ? valueText(*text) : QString(), theme, card));
    column->addWidget(card, 1);

    if (const Json *sources = json::find(preview_, "sources");
        sources && sources->is_object() && !sources->empty()) {
        auto *group = new CollapsedGroup(QStringLiteral("template-preview-sources"),
            inlineText(arabic_, "مصادر التعبئة", "Field sources"), QString(), content);
        for (const auto &[key, entry] : sources->items()) {
            group->addRow(fieldLabel(json::fromStd(key), arabic_), sourceDetail(entry, arabic_));
        }
        column->addWidget(group);
    }

    auto *note = plainLabel(inlineText(arabic_,
                                "راجع الصياغة والبيانات قبل الاستخدام القانوني. البيانات غير المؤكدة أو "
                                "المتعارضة تبقى فارغة، وتظهر مصادر التعبئة أعلاه.",
                                "Review wording and data before legal use. Uncertain or conflicting "
                                "fields remain blank; field sources are shown above."),
        styled(theme, TextStyle { .size = 13, .color = theme.scheme.onSurfaceVariant }), content);
    note->setObjectName(QStringLiteral("template-preview-note"));
    column->addWidget(note);
}

void TemplatePreviewWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::of(this).canvas);
}

void TemplatePreviewWindow::decide(bool approve)
{
    if (decided_) {
        return;
    }
    // Both buttons go before the answer is handed on: a second press finds them disabled.
    decided_ = true;
    back_->setEnabled(false);
    if (approve_) {
        approve_->setEnabled(false);
    }
    auto *runner = new DecisionRunner(this);
    runner->run(onDecision_(approve));
}

} // namespace rarade::templates

#include "moc_template_preview_window.cpp"
