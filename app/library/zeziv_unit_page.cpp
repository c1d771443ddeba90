/*
 * Builds the reading page once, as a title above a stack of three panels (loading, failed,
 * loaded), and afterwards only refills it. Buttons call the controller, and its changed signal
 * brings every result back through refresh(), which picks the panel. For a loaded unit, showUnit()
 * fills the widgets and setText() lays out the text. Nothing here keeps a copy of the unit: it is
 * read from the controller at each refresh.
 */
#include "app/library/zeziv_unit_page.h"

#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rarade::library {

namespace {

// The parent owns the button, so callers only have to place and connect it.
QPushButton *button(const QString &label, const char *name, QWidget *parent)
{
    auto *made = new QPushButton(label, parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

} // namespace

// The context is copied into the controller, not moved, because the theme's font is still read
// from it further down.
ZezivUnitPage::ZezivUnitPage(PageContext context, Json entry, QWidget *parent)
    : QWidget(parent)
    , controller_(new ZezivUnitController(context, std::move(entry), this))
{
    setObjectName(QStringLiteral("ZezivUnitPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    title_ = plainLabel(
        QString(), this, PlainLabelOptions { .name = "zeziv-unit-title", .role = TextRole::titleLarge });
    layout->addWidget(title_);

    body_ = new QStackedWidget(this);
    layout->addWidget(body_, 1);

    loading_ = new QWidget(body_);
    auto *waiting = new QVBoxLayout(loading_);
    waiting->addWidget(busyBar(loading_, BusyBarOptions { .name = "zeziv-unit-progress" }));
    waiting->addStretch();
    body_->addWidget(loading_);

    failed_ = new QWidget(body_);
    auto *failure = new QVBoxLayout(failed_);
    failure_ = tintedLabel(ZezivUnitController::failureText(), Tint::error, failed_,
        PlainLabelOptions { .name = "zeziv-unit-failure" });
    failure->addWidget(failure_);
    auto *retryRow = new QHBoxLayout;
    auto *retry = button(QStringLiteral("إعادة المحاولة"), "zeziv-unit-retry", failed_);
    // Calls load() without an id, which asks again for the controller's current unit, including a
    // neighbouring page whose load failed.
    connect(retry, &QPushButton::clicked, controller_, [this] { controller_->load(); });
    retryRow->addWidget(retry);
    retryRow->addStretch();
    failure->addLayout(retryRow);
    failure->addStretch();
    body_->addWidget(failed_);

    loaded_ = new QWidget(body_);
    auto *column = new QVBoxLayout(loaded_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *source = new PlainCard(loaded_);
    source->setObjectName(QStringLiteral("zeziv-source-header"));
    auto *sourceColumn = new QVBoxLayout(source);
    sourceColumn->setContentsMargins(18, 14, 18, 14);
    sourceLines_ = plainLabel(
        QString(), source, PlainLabelOptions { .name = "zeziv-source-lines", .role = TextRole::titleSmall });
    sourceLines_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    sourceColumn->addWidget(sourceLines_);
    column->addWidget(source);

    pageLine_ = tintedLabel(QString(), Tint::muted, loaded_, PlainLabelOptions { .name = "zeziv-page-line" });
    pageLine_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(pageLine_);
    // Both step buttons sit in one widget, so showUnit() can hide the whole row with a single
    // call.
    pageSteps_ = new QWidget(loaded_);
    pageSteps_->setObjectName(QStringLiteral("zeziv-page-steps"));
    auto *steps = new QHBoxLayout(pageSteps_);
    steps->setContentsMargins(0, 0, 0, 0);
    previous_ = button(QStringLiteral("الصفحة السابقة"), "zeziv-previous-page", pageSteps_);
    next_ = button(QStringLiteral("الصفحة التالية"), "zeziv-next-page", pageSteps_);
    connect(previous_, &QPushButton::clicked, controller_, &ZezivUnitController::previous);
    connect(next_, &QPushButton::clicked, controller_, &ZezivUnitController::next);
    steps->addWidget(previous_);
    steps->addStretch();
    steps->addWidget(next_);
    column->addWidget(pageSteps_);

    // The text is what the page is for: a read-only view takes it whole and scrolls it, where a
    // label would lay a long unit out in one piece and hold the window up.
    text_ = new QTextEdit(loaded_);
    text_->setObjectName(QStringLiteral("zeziv-unit-text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setLayoutDirection(Qt::RightToLeft);
    // Keeps the theme's body font but replaces its size. setText() works out the line height from
    // the same constant, so the two change together.
    QFont reading = context.theme().font(TextRole::bodyLarge);
    reading.setPixelSize(readingPixelSize);
    text_->document()->setDefaultFont(reading);
    QTextOption option = text_->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    // Leading alignment follows the text direction, which puts the start of each line at the right
    // edge here.
    option.setAlignment(Qt::AlignLeading);
    text_->document()->setDefaultTextOption(option);
    column->addWidget(text_, 1);

    auto *originalRow = new QHBoxLayout;
    original_ = button(QStringLiteral("عرض الأصل PDF (اختياري)"), "zeziv-open-original", loaded_);
    // An Arabic label with a Latin word: drawn left to right, an English page would put its words
    // out of order.
    original_->setLayoutDirection(Qt::RightToLeft);
    // The icon takes the button's text colour as it is at this moment; it is not recoloured by
    // anything later in this class.
    original_->setIcon(
        glyphIcon(filledIcon("picture_as_pdf"), 18, original_->palette().color(QPalette::ButtonText)));
    connect(original_, &QPushButton::clicked, controller_, &ZezivUnitController::original);
    originalRow->addWidget(original_);
    originalRow->addStretch();
    column->addLayout(originalRow);
    missingSource_ = tintedLabel(ZezivUnitController::missingSourceText(), Tint::muted, loaded_,
        PlainLabelOptions { .name = "zeziv-source-missing" });
    column->addWidget(missingSource_);
    body_->addWidget(loaded_);

    // Connected before the first load, so that no change of state is missed. The refresh in
    // between puts up the entry's title and the loading panel without waiting for an answer.
    connect(controller_, &PageController::changed, this, [this] { refresh(); });
    refresh();
    controller_->load();
}

ZezivUnitPage::~ZezivUnitPage() = default;

// Runs at every change of the controller. Before a unit is there the title comes from the entry,
// so the heading can change once the answer arrives.
void ZezivUnitPage::refresh()
{
    const QString title = controller_->title();
    title_->setText(title);
    setWindowTitle(title);
    // The unit is looked at before the status. This relies on the controller clearing it when a
    // load starts; otherwise the old text would stay up during loading or after a failure.
    // Whatever is neither loaded nor failed shows as loading.
    if (const auto &unit = controller_->unit()) {
        showUnit(*unit);
        body_->setCurrentWidget(loaded_);
    } else if (controller_->state().status == PageController::Status::failed) {
        failure_->setText(controller_->state().failure);
        body_->setCurrentWidget(failed_);
    } else {
        body_->setCurrentWidget(loading_);
    }
}

// The same widgets serve one unit after another, so each property is set both ways and nothing is
// left over from the last unit. On a page-wise unit with no previous page, the button stays
// visible but disabled. The PDF button and the note about the missing source exclude each other.
void ZezivUnitPage::showUnit(const ZezivUnit &unit)
{
    sourceLines_->setText(unit.headerLines);
    sourceLines_->setVisible(!unit.headerLines.isEmpty());
    pageLine_->setText(unit.pageLine);
    pageLine_->setVisible(unit.pageWise);
    pageSteps_->setVisible(unit.pageWise);
    previous_->setEnabled(unit.previousId.has_value());
    next_->setEnabled(unit.nextId.has_value());
    // An empty text is replaced by an explanation, so the view is not left blank.
    setText(unit.text.isEmpty() ? ZezivUnitController::emptyText() : unit.text);
    original_->setVisible(unit.sourceAvailable);
    missingSource_->setVisible(!unit.sourceAvailable);
}

// Replaces the whole document. The order matters: clear it, give the first block its format, then
// insert, since the inserted text takes its block format from the cursor.
void ZezivUnitPage::setText(const QString &text)
{
    QTextDocument *document = text_->document();
    // Without this the new text would go in ahead of the old one, as a fresh cursor stands at the
    // document's start.
    document->clear();
    QTextBlockFormat block;
    // The height is a share of the text's size, as a reading line height is meant: Qt's proportional
    // height would scale the font's own line spacing, already near twice its size here.
    block.setLineHeight(readingPixelSize * readingLineHeightPercent / 100.0, QTextBlockFormat::FixedHeight);
    block.setLayoutDirection(Qt::RightToLeft);
    block.setAlignment(Qt::AlignLeading);
    // Every line break inserted makes a block that keeps this format.
    QTextCursor cursor(document);
    cursor.setBlockFormat(block);
    // Inserted as plain text, so markup characters in a unit appear as they are written.
    cursor.insertText(text);
    // Moves the view's own cursor, which is separate from the local one, so that a new unit opens
    // at its top.
    text_->moveCursor(QTextCursor::Start);
}

} // namespace rarade::library

#include "moc_zeziv_unit_page.cpp"
