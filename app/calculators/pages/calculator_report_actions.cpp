/*
 * Lets the user print, share or save a calculator result as pictures. A button click goes through
 * start() to exportReport(), which asks for the office details, builds the PDF and then either
 * turns it into pictures or flattens it for printing and sharing. The busy signal travels back to
 * the widget, which disables the buttons and shows the spinner. The office details live in an
 * object held by reference, which must outlive the controller; a confirmed dialog overwrites it
 * for the next export.
 */
#include "app/calculators/pages/calculator_report_actions.h"

#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/notices.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rarade {

namespace {

const QString failureText
    = QStringLiteral("تعذر إعداد التقرير أو حفظه أو فتح الطباعة/المشاركة. راجع بياناتك وحاول مجددًا.");

QString confirmLabel(CalculatorExport kind)
{
    switch (kind) {
    case CalculatorExport::print:
        return QStringLiteral("إعداد للطباعة");
    case CalculatorExport::sharePdf:
        return QStringLiteral("إعداد PDF للمشاركة");
    case CalculatorExport::images:
        return QStringLiteral("إعداد الصورة");
    }
    return {};
}

// The small circular progress mark that follows the buttons while an export runs.
class ReportSpinner : public QWidget {
public:
    // One turn takes 900 ms, and the loop count of -1 repeats it until hideEvent() stops it. The
    // animation does not draw; its changes only request a repaint, and paintEvent() reads the
    // angle.
    explicit ReportSpinner(QWidget *parent)
        : QWidget(parent)
        , turn_(new QVariantAnimation(this))
    {
        setFixedSize(22, 22);
        turn_->setStartValue(0);
        turn_->setEndValue(360);
        turn_->setDuration(900);
        turn_->setLoopCount(-1);
        connect(turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

protected:
    void showEvent(QShowEvent *) override { turn_->start(); }
    void hideEvent(QHideEvent *) override { turn_->stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::of(this).scheme.primary, 2, Qt::SolidLine, Qt::RoundCap));
        const int start = turn_->currentValue().toInt();
        // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so the
        // negative start makes the mark turn clockwise: at 90 the arc begins at -1440, six
        // o'clock. The one-pixel inset keeps the 2-pixel pen, which is centred on the outline,
        // inside the widget.
        painter.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), -start * 16, 270 * 16);
    }

private:
    QVariantAnimation *turn_;
};

// A row that wraps onto further lines when narrow, from the reading start of each line.
class WrappingRow : public QLayout {
public:
    WrappingRow(QWidget *parent, int spacing, int lineSpacing)
        : QLayout(parent)
        , spacing_(spacing)
        , lineSpacing_(lineSpacing)
    {
    }
    // A layout owns its items, so they are deleted here; the widgets belong to their parent.
    // takeAt(0) returns null on an empty list, which ends the loop.
    ~WrappingRow() override
    {
        while (QLayoutItem *item = takeAt(0)) {
            delete item;
        }
    }

    void addItem(QLayoutItem *item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem *itemAt(int i) const override { return items_.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    // Prefers a single line: widths of 100, 120 and 90 with a spacing of 10 give 330 plus margins.
    // Hidden items are empty and count neither for width nor for a gap.
    QSize sizeHint() const override
    {
        QSize size;
        for (const QLayoutItem *item : items_) {
            if (!item->isEmpty()) {
                size.rwidth() += item->sizeHint().width() + (size.width() > 0 ? spacing_ : 0);
                size.setHeight(qMax(size.height(), item->sizeHint().height()));
            }
        }
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : items_) {
            size = size.expandedTo(item->minimumSize());
        }
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    // Walks the items the same way for measuring and placing, so the two cannot disagree on line
    // breaks. x is the distance from the reading start. For a width of 300, spacing 10, line
    // spacing 8, margins of 12 above and below, and items 100, 120 and 90 wide and 30 high, the
    // third would end at 330 and moves to y = 50; the result is 92.
    int arrange(const QRect &rect, bool place) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
        int x = 0;
        int y = area.y();
        int lineHeight = 0;
        for (QLayoutItem *item : items_) {
            if (item->isEmpty()) {
                continue;
            }
            const QSize size = item->sizeHint();
            // Testing x > 0 keeps an item wider than the whole area at the start of its line;
            // without it, the first item could leave an empty gap above itself.
            if (x > 0 && x + size.width() > area.width()) {
                x = 0;
                y += lineHeight + lineSpacing_;
                lineHeight = 0;
            }
            if (place) {
                // QRect::right() is the last pixel inside, one less than the edge, hence the + 1:
                // in an area from 0 to 299 a 100-wide first item lands at 200.
                const int left = rtl ? area.right() + 1 - x - size.width() : area.x() + x;
                item->setGeometry(QRect(QPoint(left, y), size));
            }
            x += size.width() + spacing_;
            lineHeight = qMax(lineHeight, size.height());
        }
        return y + lineHeight - rect.y() + contentsMargins().bottom();
    }

    QList<QLayoutItem *> items_;
    int spacing_;
    int lineSpacing_;
};

// Draws at 40 by 40 device pixels with a ratio of 2, so the painter still works in 20 by 20 units
// and the icon stays sharp on dense screens. The painter must end before the pixmap is copied into
// the icon.
QIcon officeButtonIcon(const IconGlyph &glyph, const Theme &theme)
{
    QPixmap pixmap(QSize(20, 20) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    OfficeIconLook look { .glyph = glyph, .size = 20, .color = theme.scheme.primary };
    OfficeIcon::paint(painter, QRectF(0, 0, 20, 20), look, theme);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

CalculatorOfficeDialog::CalculatorOfficeDialog(
    const CalculatorOfficeIdentity &identity, CalculatorExport kind, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("report-office-dialog"));
    setWindowTitle(QStringLiteral("بيانات المكتب في التقرير"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *content = new QWidget(this);
    content->setFixedWidth(460);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);

    auto *nameLabel = new QLabel(QStringLiteral("اسم المكتب"), content);
    name_ = new QLineEdit(identity.officeName, content);
    name_->setObjectName(QStringLiteral("report-office-name"));
    name_->setMaxLength(nameLimit);
    nameLabel->setBuddy(name_);
    nameError_ = errorLine(content, { .wrap = false, .readingStart = false });
    nameError_->setObjectName(QStringLiteral("report-office-name-error"));

    auto *addressLabel = new QLabel(QStringLiteral("عنوان المكتب"), content);
    address_ = new QPlainTextEdit(identity.officeAddress, content);
    address_->setObjectName(QStringLiteral("report-office-address"));
    alignAtReadingStart(address_);
    address_->setTabChangesFocus(true);
    // Up to three lines are shown; longer addresses scroll.
    const int line = address_->fontMetrics().lineSpacing();
    address_->setFixedHeight(3 * line + 2 * int(address_->document()->documentMargin()) + 4);
    // QPlainTextEdit has no length limit of its own. setPlainText() fires this handler again, but
    // the cut text is no longer over the limit, so it stops after one round. The cursor is put at
    // the end because replacing the text sends it to the start.
    connect(address_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = address_->toPlainText();
        if (text.size() > addressLimit) {
            address_->setPlainText(text.left(addressLimit));
            address_->moveCursor(QTextCursor::End);
        }
    });
    addressLabel->setBuddy(address_);
    addressError_ = errorLine(content, { .wrap = false, .readingStart = false });
    addressError_->setObjectName(QStringLiteral("report-office-address-error"));

    auto *note = new QLabel(
        QStringLiteral("تظهر هذه البيانات على جميع الصفحات. تحفظ مؤقتًا لهذه الجلسة فقط."), content);
    note->setWordWrap(true);
    QFont noteFont = note->font();
    noteFont.setPixelSize(12);
    note->setFont(noteFont);

    for (QWidget *w : { static_cast<QWidget *>(nameLabel), static_cast<QWidget *>(name_),
             static_cast<QWidget *>(nameError_), static_cast<QWidget *>(addressLabel),
             static_cast<QWidget *>(address_), static_cast<QWidget *>(addressError_),
             static_cast<QWidget *>(note) }) {
        fields->addWidget(w);
    }
    layout->addWidget(content);

    auto *buttons = new QDialogButtonBox(this);
    auto *cancel = buttons->addButton(QStringLiteral("إلغاء"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("report-cancel"));
    setButtonVariant(cancel, "text");
    auto *ok = buttons->addButton(confirmLabel(kind), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("report-confirm"));
    ok->setDefault(true);
    setButtonVariant(ok, "filled");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &CalculatorOfficeDialog::confirm);
    layout->addWidget(buttons);
}

// Trimming makes a name or address of spaces alone count as missing in confirm().
CalculatorOfficeIdentity CalculatorOfficeDialog::values() const
{
    return { name_->text().trimmed(), address_->toPlainText().trimmed() };
}

// Stands in for accept(), so the dialog stays open while a field is blank. Both error lines are
// set on each attempt, so a field corrected since the last one loses its message while the other
// keeps it.
void CalculatorOfficeDialog::confirm()
{
    const CalculatorOfficeIdentity office = values();
    nameError_->setText(QStringLiteral("اسم المكتب مطلوب"));
    nameError_->setVisible(office.officeName.isEmpty());
    addressError_->setText(QStringLiteral("عنوان المكتب مطلوب"));
    addressError_->setVisible(office.officeAddress.isEmpty());
    if (!office.officeName.isEmpty() && !office.officeAddress.isEmpty()) {
        accept();
    }
}

CalculatorReportActions::CalculatorReportActions(const PageContext &context,
    CalculatorOfficeIdentity &identity, CalculatorReportBuilder reportBuilder, Options options,
    QWidget *parent)
    : QWidget(parent)
    , controller_(new CalculatorReportController(
          context, identity, std::move(reportBuilder), std::move(options), this))
{
    setObjectName(QStringLiteral("calculator-report-actions"));
    auto *row = new WrappingRow(this, 10, 8);
    row->setContentsMargins(0, 12, 0, 12);
    struct Button {
        CalculatorExport kind;
        IconGlyph icon;
        const char16_t *label;
        const char *key;
    };
    const Button table[] = {
        { CalculatorExport::print, outlinedIcon("print"), u"طباعة", "calculator-print" },
        { CalculatorExport::sharePdf, outlinedIcon("description"), u"مشاركة PDF", "calculator-share-pdf" },
        { CalculatorExport::images, outlinedIcon("camera_alt"), u"حفظ صورة PNG", "calculator-save-image" },
    };
    const Theme &theme = Theme::of(this);
    for (const Button &b : table) {
        auto *button = new QPushButton(officeButtonIcon(b.icon, theme), QString::fromUtf16(b.label), this);
        button->setObjectName(QString::fromLatin1(b.key));
        setButtonVariant(button, "outlined");
        // Copied, because b refers to a local table that is gone when the click arrives.
        const CalculatorExport kind = b.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { start(kind); });
        row->addWidget(button);
        buttons_.append(button);
    }
    spinner_ = new ReportSpinner(this);
    spinner_->setObjectName(QStringLiteral("calculator-report-busy"));
    spinner_->hide();
    row->addWidget(spinner_);
    connect(controller_, &CalculatorReportController::busyChanged, this, &CalculatorReportActions::showBusy);
}

CalculatorReportActions::~CalculatorReportActions()
{
    // The controller goes first, so that a running export ends before the rest of this object.
    delete controller_;
}

// The controller becomes busy only after the office dialog is confirmed; until then the modal
// dialog keeps the buttons out of reach. Failures in building or delivering already show a notice
// in exportReport(), so the handler passed here adds none.
void CalculatorReportActions::start(CalculatorExport kind)
{
    if (controller_->busy()) {
        return;
    }
    controller_->run(controller_->exportReport(kind), [](const ApiFailure &) {});
}

void CalculatorReportActions::showBusy(bool busy)
{
    for (QPushButton *button : std::as_const(buttons_)) {
        button->setEnabled(!busy);
    }
    spinner_->setVisible(busy);
    emit busyChanged(busy);
}

CalculatorReportController::CalculatorReportController(PageContext context,
    CalculatorOfficeIdentity &identity, CalculatorReportBuilder reportBuilder,
    CalculatorReportActionsOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , identity_(identity)
    , reportBuilder_(std::move(reportBuilder))
    , desktop_(options.desktop ? options.desktop : &ReportDesktop::system())
    , readAsset_(std::move(options.readAsset))
{
}

void CalculatorReportController::setBusy(bool busy)
{
    // Set before the signal, so a slot that asks for the state gets the new one.
    busy_ = busy;
    emit busyChanged(busy);
}

void CalculatorReportController::showNotice(const QString &text, std::chrono::milliseconds duration)
{
    if (QWidget *row = host()) {
        NoticeBoard::of(row->window(), context().timers())->show(text, duration);
    }
}

Task<> CalculatorReportController::exportReport(CalculatorExport kind)
{
    // The builder runs before the dialog opens, so the report shows the result as it was at the
    // click.
    const CalculatorReport report = reportBuilder_();
    auto *dialog = new CalculatorOfficeDialog(identity_, kind, host());
    dialog->open();
    // Closing the calculator closes the dialog with it and ends this export here.
    const int answer = co_await untilClosed(awaitDialog(dialog));
    // The fields are read while the dialog still exists. On cancelling, the stored identity stays
    // as it was and busy is not raised.
    const CalculatorOfficeIdentity office = dialog->values();
    dialog->deleteLater();
    if (answer != QDialog::Accepted) {
        co_return;
    }
    // Stored before the export starts, so the details are offered again even if building or saving
    // fails.
    identity_ = office;
    setBusy(true);
    // Kept apart from the controller: once it has gone, nothing of this object may be touched.
    const AbortSignal closed = abortSignal();
    bool failed = false;
    try {
        CalculatorReportBuildOptions build { .readAsset = readAsset_, .clock = &context().clock() };
        auto pdf = co_await untilClosed(
            buildCalculatorReport(report, office.officeName, office.officeAddress, std::move(build)));
        // Pictures are rendered straight from the built PDF; printing and sharing first replace
        // its pages with pictures, so that no text layer goes out.
        if (kind == CalculatorExport::images) {
            auto images = co_await untilClosed(rasterCalculatorImages(std::move(pdf)));
            auto saved = co_await untilClosed(
                saveCalculatorImages(std::move(images), *desktop_, context().clock(), host()));
            // Zero means the user cancelled the choice of place; that is no failure, so nothing is
            // shown.
            if (saved > 0) {
                showNotice(QStringLiteral("حُفظت ") + QString::number(saved)
                        + QStringLiteral(" صورة PNG منسقة للنتيجة."),
                    NoticeBoard::kShownFor);
            }
        } else {
            auto flat = co_await untilClosed(flattenCalculatorReport(std::move(pdf)));
            const QString name = QStringLiteral("ZIRORE_VAVOZ_calculator_")
                + QString::number(context().clock().nowUtc().toMSecsSinceEpoch()) + QStringLiteral(".pdf");
            if (kind == CalculatorExport::sharePdf) {
                co_await untilClosed(desktop_->share(host(), name, std::move(flat)));
            } else {
                co_await untilClosed(desktop_->print(host(), name, std::move(flat)));
            }
        }
    } catch (...) {
        // An aborted signal means the controller has closed, so the exception leaves before
        // showNotice() and setBusy() touch members. closed is a local of the coroutine and can
        // still be read.
        if (closed.aborted()) {
            throw;
        }
        failed = true;
    }
    if (failed) {
        showNotice(failureText, failureShownFor);
    }
    // Reached after success, failure and a cancelled save, so the buttons come back in each case.
    setBusy(false);
}

} // namespace rarade

#include "moc_calculator_report_actions.cpp"
