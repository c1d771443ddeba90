#include "app/ui/forms/document_preview_loader.h"

#include "app/ui/kit/inline_text.h"

#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/strings.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rarade {
DocumentPreviewController::DocumentPreviewController(
    DocumentBytesLoad load, PreviewFailureText failureText, QObject *parent)
    : QObject(parent)
    , load_(std::move(load))
    , failureText_(std::move(failureText))
{
}

void DocumentPreviewController::start()
{
    const quint64 generation = ++generation_;
    status_ = Status::loading;
    failure_.clear();
    emit changed();
    launch(this, read(generation), [this, generation](const std::exception &failure) {
        if (generation == generation_) {
            status_ = Status::failed;
            failure_ = failureText_(failure);
            emit changed();
        }
    });
}

Task<> DocumentPreviewController::read(quint64 generation)
{
    // A load that fails before it returns a task fails like one that fails later.
    auto bytes = co_await load_();
    if (generation == generation_) {
        bytes_ = std::move(bytes);
        status_ = Status::loaded;
        emit changed();
    }
}

DocumentPreviewLoader::DocumentPreviewLoader(DocumentBytesLoad load, DocumentViewer viewer,
    PreviewFailureText failureText, bool arabic, QWidget *parent)
    : QWidget(parent)
    , controller_(new DocumentPreviewController(std::move(load), std::move(failureText), this))
    , viewer_(std::move(viewer))
{
    setObjectName(QStringLiteral("documentPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    views_ = new QStackedWidget(this);
    layout->addWidget(views_);

    auto *loading = new QWidget(views_);
    loading->setObjectName(QStringLiteral("opening"));
    loading->setAccessibleName(inlineText(arabic, u"جارٍ فتح المستند", u"Opening document"));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setSpacing(14);
    auto *progress = new QProgressBar(loading);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    loadingColumn->addWidget(progress);
    for (const double share : { 1.0, 0.9, 0.95, 0.7 }) {
        auto *bar = new QFrame(loading);
        bar->setFixedHeight(18);
        bar->setStyleSheet(QStringLiteral("background: palette(midlight); border-radius: 6px;"));
        loadingColumn->addWidget(bar, 0, Qt::AlignLeading);
        bar->setMinimumWidth(int(share * 400));
    }
    auto *opening = new QLabel(inlineText(arabic, u"جارٍ فتح المستند…", u"Opening document…"), loading);
    opening->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(opening);
    loadingColumn->addStretch();
    views_->addWidget(loading);

    auto *failed = new QWidget(views_);
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch();
    failure_ = new QLabel(failed);
    failure_->setObjectName(QStringLiteral("failure"));
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setTextFormat(Qt::PlainText);
    failure_->setWordWrap(true);
    failedColumn->addWidget(failure_);
    auto *retry = new QPushButton(Strings::forLanguage(arabic)(QStringLiteral("tryAgain")), failed);
    retry->setObjectName(QStringLiteral("retry"));
    connect(retry, &QPushButton::clicked, controller_, &DocumentPreviewController::start);
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    views_->addWidget(failed);

    connect(controller_, &DocumentPreviewController::changed, this, &DocumentPreviewLoader::refresh);
    controller_->start();
}

void DocumentPreviewLoader::refresh()
{
    switch (controller_->status()) {
    case DocumentPreviewController::Status::loading:
        views_->setCurrentIndex(0);
        break;
    case DocumentPreviewController::Status::failed:
        failure_->setText(controller_->failure());
        views_->setCurrentIndex(1);
        break;
    case DocumentPreviewController::Status::loaded:
        if (!shown_) {
            shown_ = viewer_(controller_->bytes(), views_);
            views_->addWidget(shown_);
        }
        views_->setCurrentWidget(shown_);
        break;
    }
}

namespace forms {

QString documentPreviewLoadFailureText(const Strings &strings, const std::exception &failure)
{
    if (const auto *apiFailure = dynamic_cast<const ApiFailure *>(&failure)) {
        return documentPreviewFailureText(strings, *apiFailure);
    }
    return inlineText(
        strings.isArabic(), u"تعذر فتح المستند. حاول مرة أخرى.", u"Unable to open document. Try again.");
}

} // namespace forms

} // namespace rarade

#include "moc_document_preview_loader.cpp"
