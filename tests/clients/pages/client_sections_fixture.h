#pragma once

#include "app/clients/pages/client_documents_section.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/clients/sharing/whatsapp_consent.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QUrlQuery>

#include <functional>

// The client profile with its own sections, against the fake server: the overview of one client,
// and helpers to find a section, its rows and the dialogs it opens.
namespace rarade::test {

inline Json clientOverview(bool sharedReadOnly = false)
{
    Json client { { "name", "Salim Al Harthy" }, { "phone", "96891234567" }, { "branch", "Muscat" } };
    if (sharedReadOnly) {
        client["shared_read_only"] = true;
    }
    return Json { { "client", client }, { "cases", { { "items", Json::array() }, { "total", 0 } } },
        { "case_counts", { { "total", 0 } } } };
}

// A PNG of this size, drawn with a frame so a person can tell it in a picture.
inline QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x2e, 0x6b, 0x8f));
    QPainter painter(&image);
    painter.fillRect(
        image.rect().adjusted(width / 6, height / 6, -width / 6, -height / 6), QColor(0xf2, 0xe9, 0xd0));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString queryValue(const FakeRequest &request, const char *key)
{
    return QUrlQuery(QString::fromUtf8(request.query))
        .queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// The query's items in order, decoded.
inline std::vector<std::pair<QString, QString>> queryItems(const FakeRequest &request)
{
    std::vector<std::pair<QString, QString>> out;
    for (const auto &[key, value] :
        QUrlQuery(QString::fromUtf8(request.query)).queryItems(QUrl::FullyDecoded)) {
        out.emplace_back(key, value);
    }
    return out;
}

class ClientSectionsTest : public PageTest {
protected:
    static Json allPermissions()
    {
        return Json::array({ "documents.read", "documents.write", "cases.read", "messages.write" });
    }

    void SetUp() override
    {
        PageTest::SetUp();
        server_->route("GET", "/api/v1/clients/k1/overview", jsonReply(clientOverview()));
    }
    void TearDown() override
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(window) && window->isVisible()) {
                window->close();
            }
        }
        PageTest::TearDown();
    }

    // The list answers: documents by their category or type, cases for "/cases".
    void serveLists(Json identity, Json documents, Json cases = Json::array(), qint64 total = -1)
    {
        server_->route("GET", "/api/v1/documents", [identity, documents, total](const FakeRequest &request) {
            const Json &items
                = queryValue(request, "document_category") == u"identity" ? identity : documents;
            return jsonReply(
                Json { { "items", items }, { "total", total < 0 ? qint64(items.size()) : total } });
        });
        server_->route("GET", "/api/v1/cases", [cases](const FakeRequest &) {
            return jsonReply(Json { { "items", cases }, { "total", qint64(cases.size()) } });
        });
    }

    // The profile of client k1, with both sections read.
    ClientProfilePage &show(Json permissions = allPermissions(), const char *role = "OFFICE_OWNER")
    {
        signIn(officeUser(std::move(permissions), role));
        page_ = &open<ClientProfilePage>(QStringLiteral("k1"));
        EXPECT_TRUE(settled());
        return *page_;
    }
    // The profile and the sections it shows are read.
    bool settled() const
    {
        return processUntil([this] {
            if (page_->controller().loading()) {
                return false;
            }
            for (auto *section : page_->findChildren<rarade::detail::ClientDocumentsSection *>()) {
                if (section->controller().loading()) {
                    return false;
                }
            }
            return true;
        });
    }
    rarade::detail::ClientDocumentsSection *section(bool identity) const
    {
        return page_->findChild<rarade::detail::ClientDocumentsSection *>(identity
                ? QStringLiteral("client-identity-section")
                : QStringLiteral("client-documents-section"));
    }
    template<class W = QWidget> W *find(const QString &name) const { return page_->findChild<W *>(name); }
    bool shown(const QString &name) const
    {
        auto *widget = find(name);
        return widget && widget->isVisibleTo(page_);
    }
    // Clicks the control that finder gives (found again while the section redraws) once it is laid
    // out where the profile's scroll shows it.
    void clickFound(const std::function<QWidget *()> &finder, const QString &what)
    {
        auto *scroll = page_->findChild<QScrollArea *>(QStringLiteral("profileScroll"));
        QWidget *control = nullptr;
        const auto reachable = [&] {
            control = finder();
            if (!control || control->rect().isEmpty()) {
                return false;
            }
            scroll->ensureWidgetVisible(control, 0, 0);
            QWidget *window = control->window();
            QWidget *hit = window->childAt(control->mapTo(window, control->rect().center()));
            return hit == control || control->isAncestorOf(hit);
        };
        ASSERT_TRUE(processUntil(reachable)) << what.toStdString();
        QTest::mouseClick(control, Qt::LeftButton);
    }
    void clickNamed(const QString &name)
    {
        clickFound([&] { return find(name); }, name);
    }
    void click(QWidget *control)
    {
        ASSERT_NE(control, nullptr);
        const QPointer<QWidget> held = control;
        clickFound([held] { return held.data(); }, control->objectName());
    }
    // Clicks the control, which reads a list again, and waits until it is read.
    void clickAndSettle(QWidget *control)
    {
        click(control);
        ASSERT_TRUE(settled());
    }
    // Unfolds or folds the document row of this key.
    void tapRow(const QString &key)
    {
        clickFound(
            [&]() -> QWidget * {
                QWidget *row = find(key);
                return row ? row->findChild<QWidget *>(QStringLiteral("rowHead")) : nullptr;
            },
            key);
    }
    QDialog *shownDialog(const char *name) const
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String(name) && window->isVisible()) {
                return qobject_cast<QDialog *>(window);
            }
        }
        return nullptr;
    }

    ClientProfilePage *page_ = nullptr;
};

} // namespace rarade::test
