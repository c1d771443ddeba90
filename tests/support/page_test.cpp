/*
 * Builds and tears down the world around one page under test, and checks right-to-left layouts.
 * SetUp signs a default session in; a test may replace it through one of the other sign-in
 * methods, and does so before it opens a page, because context() hands the current session to the
 * page. place then shows the page, and TearDown takes things apart from the page inwards to the
 * session. The free functions at the end return assertion results that name the offending widgets
 * or positions.
 */
#include "tests/support/page_test.h"

#include "app/core/pdf_thread.h"
#include "app/net/demo/demo_office_session.h"
#include "app/net/http/curl_transport.h"
#include "app/ui/strings.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QThreadPool>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace rarade::test {

Json PageTest::officeUser(Json permissions, const char *role)
{
    return userPrincipal(7, role, std::move(permissions));
}

void PageTest::SetUp()
{
    signIn(officeUser());
}

void PageTest::TearDown()
{
    closePage();
    window_.reset();
    // A test may have reset the server to go offline, and storage_ exists only after
    // signInWithDirectStorage.
    if (server_) {
        server_->releaseAll();
    }
    if (storage_) {
        storage_->releaseAll();
    }
    Strings::clearOfficeOverrides();
    // Lets deleteLater and the last answers run while the server still stands.
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    // Work still on a worker (a page rendering as the test ends) completes on the event thread: its
    // coroutine would be left suspended, and the leak checker counts it. What it resumes may start
    // more, hence the rounds; the limit only bounds a hang.
    for (int round = 0; round < 5; ++round) {
        // Read before the waits, so the loop stops only after a round that began with both pools
        // idle. Work that the posted events of round one start is waited for in round two.
        const bool idle
            = pdfThread().activeThreadCount() == 0 && QThreadPool::globalInstance()->activeThreadCount() == 0;
        pdfThread().waitForDone(60000);
        QThreadPool::globalInstance()->waitForDone(60000);
        QCoreApplication::sendPostedEvents();
        // Deferred deletes are asked for by type, since the plain call above can leave them in the
        // queue when no event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (idle) {
            break;
        }
    }
    // Last, because the page and the coroutines resumed above may still use the session.
    session_.reset();
}

void PageTest::signIn(const Json &principal, std::shared_ptr<TokenVault> vault)
{
    if (!vault) {
        vault = startedVault(*server_);
    }
    session_ = signedInSession(*server_, std::move(vault), principal, sessionTime_);
}

void PageTest::signInOverRouter(const Json &principal,
    std::function<std::unique_ptr<OfficeLibraryRouter>(ManagedHttpClient &)> makeRouter)
{
    ApiClient::Options options;
    options.makeRouter = std::move(makeRouter);
    session_ = signedInSession(*server_, startedVault(*server_), principal, sessionTime_, std::move(options));
}

namespace {

Task<> demoExit()
{
    co_return;
}

} // namespace

void PageTest::openPublicDemoAsOwner()
{
    // This session shares time_ with the page, unlike the signed-in ones on sessionTime_, so
    // moving the page's time moves the session's too.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return demoExit(); },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
}

void PageTest::signInWithDirectStorage(Json principal)
{
    storage_ = std::make_unique<FakeOfficeServer>(FakeOfficeServer::Mode::Https, QStringList { storageHost });
    directUploads_ = std::make_shared<RecordingDirectUploads>();
    CurlTransport::Options transport;
    transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
    // Descriptor URLs name storageHost; this leads connections for that host to the fake storage
    // server, which therefore has to exist first.
    transport.connectTo = { storage_->connectToFrom(storageHost) };
    ApiClient::Options options;
    options.objectStorageClient = std::make_unique<CurlTransport>(std::move(transport));
    options.directObjectStorage = true;
    options.oracleDirectDownloads = true;
    options.oracleDirectUploads = true;
    // Shared with the client, so the test can queue failures and read what was sent after the
    // options are moved away.
    options.directUploads = directUploads_;
    // The contains check comes first because operator[] would insert a missing "user". A principal
    // without one signs in unchanged; the edit touches only this method's own copy.
    if (Json *user = principal.is_object() && principal.contains("user") ? &principal["user"] : nullptr) {
        (*user)["tenant_id"] = directOffice.toStdString();
    }
    session_ = signedInSession(*server_, startedVault(*server_), principal, sessionTime_, std::move(options));
}

void PageTest::store(const QString &apiPath, const QByteArray &bytes)
{
    // Needs storage_, so signInWithDirectStorage comes first. The object's path is a hash of the
    // API path: storing the same API path again reuses the object path and replaces its
    // descriptor.
    const QByteArray objectAt = officeObjectPath(apiPath.toUtf8());
    storage_->route("GET", objectAt, FakeReply { .body = bytes });
    described_[apiPath] = officeDescriptor(bytes, objectAt);
    // The handler keeps its own copy of the map, so each call registers it anew with all
    // descriptors so far: after storing /a and then /b, the newest handler knows both.
    auto described = described_;
    server_->route("GET", "/api/v1/storage/direct-download", [described](const FakeRequest &request) {
        const QUrlQuery query(QString::fromLatin1(request.query));
        // Full decoding turns %2F back into a slash, so the value matches the plain API path used
        // as the key.
        const auto it = described.find(query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded));
        if (it == described.end()) {
            return FakeReply { .status = 404 };
        }
        FakeReply reply;
        reply.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json") } };
        reply.body = QByteArray::fromStdString(it->second.dump());
        return reply;
    });
}

PageContext PageTest::context()
{
    // The callback writes through this pointer into the fixture, so a context must not outlive it.
    // language_ is read on each call; set it before opening the page.
    QStringList *notices = &notices_;
    return PageContext(*session_, Strings(QString::fromLatin1(language_)), navigator_,
        { .clock = &time_, .timers = &time_, .notices = [notices](QWidget *, const QString &text) {
             notices->append(text);
         } });
}

void PageTest::place(QWidget *page, bool dialog)
{
    // open() has already constructed the new page, so the old and the new one exist together until
    // this line.
    closePage();
    page_ = page;
    if (dialog) {
        page->show();
        return;
    }
    window_ = std::make_unique<QWidget>();
    setWindowDirection(window_.get(), context());
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the window the page's parent. closePage may still delete the page first, as
    // a deleted child leaves its parent's list.
    layout->addWidget(page);
    window_->resize(800, 600);
    window_->show();
}

void PageTest::closePage()
{
    // page_ is a QPointer and turns null when the page dies, whoever deletes it, so a second call
    // deletes null and does nothing.
    delete page_.data();
}

std::vector<FakeRequest> PageTest::requestsTo(const QByteArray &path, const QByteArray &method) const
{
    std::vector<FakeRequest> out;
    for (auto &request : server_->requests()) {
        if (request.path == path && (method.isEmpty() || request.method == method)) {
            out.push_back(request);
        }
    }
    return out;
}

namespace {

QString nameOf(const QWidget *widget)
{
    const QString name = widget->objectName();
    // A QLabel with the object name total reads QLabel "total"; without a name, just QLabel.
    return QString::fromLatin1(widget->metaObject()->className())
        + (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QLatin1Char('"'));
}

// Whether a widget between root and this one chose left to right for itself: a field or a label
// (a password, a count of digits) may; a container, which lays out others, may not.
bool deliberatelyLeftToRight(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        // Qt sets this attribute for a direction set explicitly, not for an inherited one. The
        // nearest explicit left to right decides: a plain label inside a left-to-right panel with
        // a layout reaches the panel and gets false, so both are reported, while the inner parts
        // of a field without a layout are excused with it.
        if (w->testAttribute(Qt::WA_SetLayoutDirection) && w->layoutDirection() == Qt::LeftToRight) {
            return w->layout() == nullptr;
        }
    }
    return false;
}

} // namespace

::testing::AssertionResult laidOutRightToLeft(const QWidget *root)
{
    QStringList wrong;
    // findChildren returns descendants only, so the root is checked by itself, and no exception
    // applies to it.
    if (root->layoutDirection() != Qt::RightToLeft) {
        wrong << nameOf(root);
    }
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->layoutDirection() != Qt::RightToLeft && !deliberatelyLeftToRight(widget, root)) {
            wrong << nameOf(widget);
        }
    }
    if (wrong.isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "left to right: " << wrong.join(QStringLiteral(", ")).toStdString();
}

::testing::AssertionResult firstColumnOnTheRight(const QWidget *first, const QWidget *second)
{
    // Right edges in global coordinates, so the two may have different parents. A first widget at
    // x 300 with width 100 ends at 400 and passes against one at 100 with width 150, which ends at
    // 250; equal edges fail.
    const int firstRight = first->mapToGlobal(QPoint(first->width(), 0)).x();
    const int secondRight = second->mapToGlobal(QPoint(second->width(), 0)).x();
    if (firstRight > secondRight) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << nameOf(first).toStdString() << " ends at " << firstRight << ", "
                                         << nameOf(second).toStdString() << " at " << secondRight;
}

::testing::AssertionResult firstColumnOnTheRight(const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model || model->rowCount() < 1 || model->columnCount() < 2) {
        return ::testing::AssertionFailure() << "the view shows fewer than two columns";
    }
    // Both rectangles are in the viewport's coordinates, so they compare without mapping; a row is
    // required because the cells measured are those of row 0.
    const QRect first = view->visualRect(model->index(0, 0));
    const QRect second = view->visualRect(model->index(0, 1));
    if (first.left() > second.left()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
        << "first column at x " << first.left() << ", second at " << second.left();
}

} // namespace rarade::test
