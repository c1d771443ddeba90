/*
 * Lays out a filled template for reading and takes one decision on it. The constructor builds the
 * whole page from the content: a bar with the buttons and title, then a scrolling column of
 * warnings, collapsed groups of values to review, the text, its sources and a closing note.
 * Afterwards only the group toggles, the title's ellipsis and the height of the text view react to
 * the user or to resizing. Both buttons lead to decide(), which lets the first press through and
 * runs the resulting task under a child object of the window.
 */
#include "app/templates/template_preview_window.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/reading_direction.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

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

namespace {

// The longest text shown at its whole height; a longer one scrolls in its own view.
constexpr qsizetype fittedTextLength = 20'000;

// A style in the family the theme's texts name: the preview process's own theme sets one.
TextStyle styled(const Theme &theme, TextStyle style)
{
    // A style that names a family keeps it. The styles written out in this code give only size,
    // weight or colour, so they take the family of bodyMedium.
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
        // A failure ends in the log and nothing is shown for it. The runner is the task's owner,
        // so the task is tied to the runner's life.
        launch(this, std::move(decision), [](const Error &error) {
            qCWarning(lcTemplatePreview) << "the preview's decision failed:" << error.what();
        });
    }
};

// A titled group whose rows show only once it is opened.
class CollapsedGroup : public QFrame {
public:
    // The key names the parts as well: "template-preview-sources" gives
    // "template-preview-sources-toggle" and "template-preview-sources-rows". An empty subtitle
    // adds no label, so it leaves no gap under the title.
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
        // The toggle starts unchecked and emits nothing for that, so the closed state has to be
        // set by hand: rows hidden, arrow pointing sideways.
        show(false);
    }

    // Rows can be added while the group is closed: they are children of the hidden widget and
    // appear with it.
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
    // Hides QWidget::show() by name within this class: a call here needs the flag, and it affects
    // the rows, not the group itself.
    void show(bool open)
    {
        rows_->setVisible(open);
        // A closed group's arrow points the way the text runs: left in Arabic, right in English.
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
        // Keeps a title that contains markup characters from being read as rich text.
        setTextFormat(Qt::PlainText);
        setToolTip(full_);
        // The width hint is ignored, so the layout may make the label narrower than its text.
        // Otherwise a long title would hold the window wide and never be cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setText(full_);
    }

    QString fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cut from the full text each time, not from what is shown, so that widening the window
        // brings the missing words back.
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
    // Taken as plain text: tags in a filled value appear as they were typed.
    view->setPlainText(text);
    QTextCursor all(view->document());
    // The spacing belongs to the paragraphs that exist now, so it is merged after the text is set;
    // setting the text again would replace them.
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    // In per cent of the line's own height: a line of 20 pixels takes 38.
    spacing.setLineHeight(190, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    // Counted in UTF-16 units: 20,000 still take their full height, 20,001 scroll in their own
    // view.
    if (text.size() <= fittedTextLength) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The height depends on the width, so it is set again whenever the layout reports a new
        // size. A document 412.3 high gives 413 rounded up, plus 2, so 415; the fraction must not
        // be cut, as the scroll bar is off.
        QObject::connect(view->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, view,
            [view](const QSizeF &size) { view->setFixedHeight(int(std::ceil(size.height())) + 2); });
    } else {
        // A long text does not report its height to the page; without a minimum the column could
        // squeeze it to a few lines.
        view->setMinimumHeight(600);
    }
    return view;
}

} // namespace

TemplatePreviewWindow::TemplatePreviewWindow(
    TemplatePreviewContent preview, Decision onDecision, QWidget *parent)
    : QWidget(parent)
    , onDecision_(std::move(onDecision))
    , arabic_(preview.arabic)
{
    setObjectName(QStringLiteral("TemplatePreviewWindow"));
    // Comes before the child widgets, which inherit the direction as they are created; a group
    // chooses its first arrow from it in its constructor.
    setLayoutDirection(readingDirection(arabic_));
    const Theme &theme = Theme::of(this);
    const QString &title = preview.title;
    setWindowTitle(title);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("template-preview-bar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    back_ = new QPushButton(Strings::forLanguage(arabic_)(QStringLiteral("stepBack")), bar);
    back_->setObjectName(QStringLiteral("template-preview-back"));
    // Back points against the reading direction, so Arabic takes the icon that points forward in
    // English.
    back_->setIcon(glyphIcon(filledIcon(arabic_ ? "arrow_forward" : "arrow_back"), 20, theme.scheme.primary));
    setButtonVariant(back_, "text");
    barRow->addWidget(back_);
    auto *titleLabel = new ElidedLabel(title, bar);
    titleLabel->setObjectName(QStringLiteral("template-preview-title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setFont(theme.font(TextRole::titleMedium));
    barRow->addWidget(titleLabel, 1);
    // The button exists only when approval is allowed, which is why decide() tests the pointer
    // before it disables it.
    if (preview.allowApproval) {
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
    // The widget that scrolls. What goes into the column is created under it, so that it moves
    // with the page.
    QWidget *content = column->parentWidget();
    const TextStyle warning
        = styled(theme, TextStyle { .size = 14, .weight = 600, .color = theme.actions.ignored });

    if (!preview.missing.isEmpty()) {
        auto *label = plainLabel(preview.missing, warning, content);
        label->setObjectName(QStringLiteral("template-preview-missing"));
        column->addWidget(label);
    }
    for (int index = 0; index < preview.warnings.size(); ++index) {
        auto *label = plainLabel(preview.warnings[index], warning, content);
        label->setObjectName(QStringLiteral("template-preview-warning-") + QString::number(index));
        column->addWidget(label);
    }
    // Counts conflicts and evidence candidates in one run: after two conflicts, numbered 0 and 1,
    // the first candidate is "template-preview-review-2".
    int reviewIndex = 0;
    for (const TemplatePreviewContent::Review &review : preview.reviews) {
        auto *group = new CollapsedGroup(
            QStringLiteral("template-preview-review-") + QString::number(reviewIndex++),
            inlineText(arabic_, "قيمة تحتاج مراجعة", "Needs review") + QStringLiteral(": ") + review.field,
            inlineText(arabic_, "تُترك فارغة في Word حتى تراجع المصادر.",
                "Left blank in Word until sources are reviewed."),
            content);
        for (const TemplatePreviewContent::Line &option : review.options) {
            group->addRow(option.title, option.detail);
        }
        column->addWidget(group);
    }

    // White as the page of a document is: the colour text fields are filled with.
    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("template-preview-card"));
    card->setAutoFillBackground(true);
    QPalette cardColours = card->palette();
    // The automatic fill paints with the Window colour, so that role is given the Base colour. The
    // change stays on this card and the widgets within it.
    cardColours.setColor(QPalette::Window, cardColours.color(QPalette::Base));
    card->setPalette(cardColours);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(40, 40, 40, 40);
    cardColumn->addWidget(filledText(preview.text, theme, card));
    // Of the column's items this one takes the spare height, so a short document still gives a
    // tall page.
    column->addWidget(card, 1);

    // No filled fields, no group: an empty one would open onto nothing.
    if (!preview.sources.empty()) {
        auto *group = new CollapsedGroup(QStringLiteral("template-preview-sources"),
            inlineText(arabic_, "مصادر التعبئة", "Field sources"), QString(), content);
        for (const TemplatePreviewContent::Line &source : preview.sources) {
            group->addRow(source.title, source.detail);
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
    // The theme is looked up at each paint, so a theme set on the window after construction, as
    // the launch does, still colours the background.
    painter.fillRect(rect(), Theme::of(this).canvas);
}

// Both buttons end here, and the window gives one answer in its life: the flag is never reset and
// the buttons stay disabled, even when handing the answer on fails.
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
    // A child of the window, so it needs no deletion of its own.
    auto *runner = new DecisionRunner(this);
    runner->run(onDecision_(approve));
}

} // namespace rarade::templates

#include "moc_template_preview_window.cpp"
