#include "app/ui/forms/document_selection.h"

#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_count.h"

#include "app/net/api/api_client.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/reading_direction.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {
namespace {

Q_LOGGING_CATEGORY(lcDocuments, "rarade.forms.documents", QtWarningMsg)

} // namespace

DocumentSelectionController::DocumentSelectionController(DocumentPageLoad load, bool arabic, QObject *parent)
    : QObject(parent)
    , load_(std::move(load))
    , arabic_(arabic)
{
}

DocumentSelectionController::~DocumentSelectionController()
{
    // A load still running changes nothing.
    ++generation_;
}

void DocumentSelectionController::load()
{
    const quint64 generation = ++generation_;
    loading_ = true;
    error_.reset();
    items_.clear();
    emit changed();
    launch(this, read(generation, page_, search_.trimmed()), [this, generation](const std::exception &error) {
        qCInfo(lcDocuments) << "documents not loaded:" << error.what();
        failed(generation);
    });
}

Task<> DocumentSelectionController::read(quint64 generation, int page, QString search)
{
    auto answer = co_await load_(page, std::move(search));
    if (generation != generation_) {
        co_return;
    }
    const Json *items = json::find(answer, "items");
    const std::optional<qint64> total = forms::truncatedInteger(json::find(answer, "total"));
    if (!items || !items->is_array() || !total) {
        throw FormatError("Malformed documents page");
    }
    std::vector<Json> rows;
    for (const Json &item : *items) {
        if (!item.is_object()) {
            throw FormatError("Malformed documents page");
        }
        rows.push_back(item);
    }
    items_ = std::move(rows);
    total_ = *total;
    loading_ = false;
    emit changed();
}

void DocumentSelectionController::failed(quint64 generation)
{
    if (generation != generation_) {
        return;
    }
    // The failure's own message is never shown: one text, with "Try again".
    error_ = inlineText(
        arabic_, u"تعذر تحميل المستندات. أعد المحاولة.", u"Unable to load documents. Try again.");
    loading_ = false;
    emit changed();
}

void DocumentSelectionController::search(const QString &text)
{
    search_ = text;
    page_ = 1;
    load();
}

void DocumentSelectionController::previousPage()
{
    if (canGoBack()) {
        --page_;
        load();
    }
}

void DocumentSelectionController::nextPage()
{
    if (canGoForward()) {
        ++page_;
        load();
    }
}

QString DocumentSelectionController::idOf(const Json &document)
{
    return json::fieldText(document, "id");
}

bool DocumentSelectionController::ticked(const Json &document) const
{
    const QString id = idOf(document);
    return std::any_of(
        selected_.begin(), selected_.end(), [&](const auto &entry) { return entry.first == id; });
}

bool DocumentSelectionController::tickable(const Json &document) const
{
    return ticked(document) || int(selected_.size()) < mostTicked;
}

void DocumentSelectionController::setTicked(const Json &document, bool tick)
{
    const QString id = idOf(document);
    if (tick == ticked(document) || (tick && !tickable(document))) {
        return;
    }
    if (tick) {
        selected_.emplace_back(id, document);
    } else {
        std::erase_if(selected_, [&](const auto &entry) { return entry.first == id; });
    }
    emit changed();
}

std::vector<Json> DocumentSelectionController::selection() const
{
    std::vector<Json> documents;
    for (const auto &entry : selected_) {
        documents.push_back(entry.second);
    }
    return documents;
}

qint64 DocumentSelectionController::pageCount() const
{
    return std::min(rarade::pageCount(total_, pageSize), 999999);
}

QString DocumentSelectionController::countText() const
{
    const QString count = QString::number(selected_.size());
    return inlineText(arabic_, "المحدد: %1 من ٥", "Selected: %1 of 5").arg(count);
}

QString DocumentSelectionController::sizeText(const Json &document, bool arabic)
{
    const qint64 bytes = forms::truncatedInteger(json::find(document, "size_bytes")).value_or(0);
    constexpr qint64 mebibyte = 1048576;
    if (bytes < mebibyte) {
        const qint64 kilobytes = bytes <= 0 ? 0 : (bytes + 1023) / 1024;
        return QString::number(kilobytes) + (inlineText(arabic, " كيلوبايت", " KB"));
    }
    return QString::number(double(bytes) / double(mebibyte), 'f', 1)
        + (inlineText(arabic, " ميغابايت", " MB"));
}

DocumentSelectionDialog::DocumentSelectionDialog(DocumentPageLoad load, bool arabic, QWidget *parent)
    : QDialog(parent)
    , controller_(new DocumentSelectionController(std::move(load), arabic, this))
{
    setObjectName(QStringLiteral("documentSelection"));
    setModal(true);
    setLayoutDirection(readingDirection(arabic));
    const QString title = inlineText(arabic, u"إرفاق مستندات المكتب", u"Attach office documents");
    setWindowTitle(title);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("title"));
    outer->addWidget(heading);
    auto *help
        = new QLabel(inlineText(arabic, u"اختر حتى خمسة مستندات. تبقى اختياراتك محفوظة عند تغيير الصفحة.",
                         u"Choose up to five documents. Selections remain when changing pages."),
            this);
    help->setObjectName(QStringLiteral("help"));
    help->setWordWrap(true);
    outer->addWidget(help);

    auto *searchRow = new QHBoxLayout();
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("search"));
    field_->setPlaceholderText(inlineText(arabic, u"ابحث باسم المستند", u"Search document name"));
    searchRow->addWidget(field_, 1);
    searchButton_ = new QPushButton(inlineText(arabic, u"بحث", u"Search"), this);
    searchButton_->setObjectName(QStringLiteral("searchButton"));
    searchButton_->setAutoDefault(false);
    searchRow->addWidget(searchButton_);
    outer->addLayout(searchRow);
    const auto runSearch = [this] {
        if (!controller_->loading()) {
            controller_->search(field_->text());
        }
    };
    connect(field_, &QLineEdit::returnPressed, this, runSearch);
    connect(searchButton_, &QPushButton::clicked, this, runSearch);

    body_ = new QStackedWidget(this);
    body_->addWidget(new ResultsSkeleton(3, arabic, body_));
    auto *failure = new QWidget(body_);
    auto *failureColumn = new QVBoxLayout(failure);
    message_ = new QLabel(failure);
    message_->setObjectName(QStringLiteral("message"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    failureColumn->addStretch();
    failureColumn->addWidget(message_);
    retry_ = new QPushButton(inlineText(arabic, u"إعادة المحاولة", u"Try again"), failure);
    retry_->setObjectName(QStringLiteral("retry"));
    retry_->setAutoDefault(false);
    connect(retry_, &QPushButton::clicked, controller_, &DocumentSelectionController::load);
    failureColumn->addWidget(retry_, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    body_->addWidget(failure);
    const auto [scroll, rowsPage, rows] = scrollingPart(body_, { .margins = std::nullopt, .spacing = 6 });
    rowsPage_ = rowsPage;
    rows_ = rows;
    body_->addWidget(scroll);
    outer->addWidget(body_, 1);

    auto *pager = new QHBoxLayout();
    pager->addStretch();
    previous_ = new QPushButton(inlineText(arabic, u"السابق", u"Previous"), this);
    previous_->setObjectName(QStringLiteral("document-picker-previous"));
    previous_->setAutoDefault(false);
    connect(previous_, &QPushButton::clicked, controller_, &DocumentSelectionController::previousPage);
    pager->addWidget(previous_);
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    // "2 / 3" reads the same way in both languages.
    pageLabel_->setLayoutDirection(Qt::LeftToRight);
    pager->addWidget(pageLabel_);
    next_ = new QPushButton(inlineText(arabic, u"التالي", u"Next"), this);
    next_->setObjectName(QStringLiteral("document-picker-next"));
    next_->setAutoDefault(false);
    connect(next_, &QPushButton::clicked, controller_, &DocumentSelectionController::nextPage);
    pager->addWidget(next_);
    pager->addStretch();
    outer->addLayout(pager);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("count"));
    outer->addWidget(count_);

    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(inlineText(arabic, u"إلغاء", u"Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    auto *proceed = new QPushButton(inlineText(arabic, u"متابعة", u"Continue"), this);
    proceed->setObjectName(QStringLiteral("document-picker-continue"));
    proceed->setAutoDefault(false);
    connect(proceed, &QPushButton::clicked, this, [this] {
        chosen_ = controller_->selection();
        accept();
    });
    actions->addWidget(proceed);
    outer->addLayout(actions);

    connect(controller_, &DocumentSelectionController::changed, this, &DocumentSelectionDialog::rebuild);
    setFixedWidth(520 + 32);
    rebuild();
}

void DocumentSelectionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
        body_->setFixedHeight(DocumentSelectionController::contentHeight(window->height()) - 180);
    }
    if (!started_) {
        started_ = true;
        controller_->load();
    }
}

void DocumentSelectionDialog::rebuild()
{
    const DocumentSelectionController &c = *controller_;
    const bool arabic = c.isArabic();
    // A tick rebuilds the rows from inside the box's own signal: the old rows go later.
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->setParent(nullptr);
            row->deleteLater();
        }
        delete item;
    }
    if (c.loading()) {
        body_->setCurrentIndex(0);
    } else if (c.error()) {
        message_->setText(*c.error());
        retry_->show();
        body_->setCurrentIndex(1);
    } else if (c.items().empty()) {
        message_->setText(inlineText(arabic, u"لا توجد مستندات مطابقة", u"No matching documents"));
        retry_->hide();
        body_->setCurrentIndex(1);
    } else {
        for (const Json &document : c.items()) {
            auto *content = new QWidget();
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            auto *box = new QCheckBox(content);
            box->setObjectName(QStringLiteral("tick"));
            box->setChecked(c.ticked(document));
            box->setEnabled(c.tickable(document));
            line->addWidget(box);
            auto *texts = new QVBoxLayout();
            auto *name = new QLabel(json::fieldText(document, "name"), content);
            name->setObjectName(QStringLiteral("name"));
            name->setTextFormat(Qt::PlainText);
            alignAtReadingStart(name);
            texts->addWidget(name);
            auto *size = new QLabel(DocumentSelectionController::sizeText(document, arabic), content);
            size->setObjectName(QStringLiteral("size"));
            alignAtReadingStart(size);
            texts->addWidget(size);
            line->addLayout(texts, 1);
            auto *row = new RaisedResultRow(
                content, {}, c.ticked(document), false, std::nullopt, QMargins(12, 8, 12, 8), rowsPage_);
            row->setObjectName(
                QStringLiteral("pick-document-") + DocumentSelectionController::idOf(document));
            connect(box, &QCheckBox::toggled, controller_,
                [controller = controller_, document](bool on) { controller->setTicked(document, on); });
            rows_->addWidget(row);
        }
        rows_->addStretch();
        body_->setCurrentIndex(2);
    }
    previous_->setEnabled(c.canGoBack());
    next_->setEnabled(c.canGoForward());
    pageLabel_->setText(QString::number(c.page()) + QStringLiteral(" / ") + QString::number(c.pageCount()));
    count_->setText(c.countText());
    field_->setEnabled(true);
    searchButton_->setEnabled(!c.loading());
}

namespace forms {

Task<std::optional<std::vector<Json>>> selectDocuments(QWidget *parent, DocumentPageLoad load, bool arabic)
{
    auto *dialog = new DocumentSelectionDialog(std::move(load), arabic, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken while the dialog closes: it is gone by the time the wait ends.
    auto chosen = std::make_shared<std::optional<std::vector<Json>>>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen] { *chosen = dialog->chosen(); });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return std::optional<std::vector<Json>>(*chosen);
}

namespace {

Task<Json> documentsPage(ApiClient *api, int page, QString search)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems {
        { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(DocumentSelectionController::pageSize) },
        { QStringLiteral("q"), search },
    };
    co_return co_await api->get(QStringLiteral("/documents"), std::move(options));
}

} // namespace

DocumentPageLoad officeDocumentsLoad(ApiClient &api)
{
    return [api = &api](int page, QString search) { return documentsPage(api, page, std::move(search)); };
}

} // namespace forms

} // namespace rarade

#include "moc_document_selection.cpp"
