#pragma once

#include "app/templates/document_templates_controller.h"
#include "app/templates/document_templates_page.h"
#include "tests/support/page_test.h"
#include "tests/support/utf8_texts.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <initializer_list>

// The template library's records as the tests' office server sends them, and the fixture that
// opens the library against it with a manager's permissions.
namespace rarade::test {

inline QStringList names(std::initializer_list<const char *> list)
{
    return utf8Texts(list);
}

inline Json revisionSummary(const char *id, int revision, bool approved)
{
    return Json { { "id", id }, { "revision", revision }, { "approved", approved } };
}

// A slot: its newest revision and its approved one (null for none).
inline Json templateSlot(int number, Json latest, Json approved)
{
    return Json { { "slot", number }, { "latest", std::move(latest) }, { "approved", std::move(approved) } };
}

// A slot whose newest revision r<type><slot> is approved.
inline Json approvedSlot(const std::string &type, int number, int revision = 1)
{
    const std::string id = "r-" + type + "-" + std::to_string(number);
    return templateSlot(
        number, revisionSummary(id.c_str(), revision, true), revisionSummary(id.c_str(), revision, true));
}

inline Json templateType(const std::string &id, const std::string &name, Json slotList)
{
    return Json { { "id", id }, { "name", name }, { "slots", std::move(slotList) } };
}

// A complete type: three approved slots.
inline Json completeType(const std::string &id, const std::string &name)
{
    return templateType(
        id, name, Json::array({ approvedSlot(id, 1), approvedSlot(id, 2), approvedSlot(id, 3) }));
}

inline Json libraryAnswer(Json types, bool canManage = true)
{
    return Json { { "items", std::move(types) }, { "can_manage", canManage } };
}

class TemplateLibraryTest : public PageTest {
protected:
    void SetUp() override { signIn(officeUser(Json::array({ "documents.read", "documents.write" }))); }

    void routeLibrary(const Json &answer, int status = 200)
    {
        server_->route("GET", "/api/v1/document-templates", jsonReply(answer, status));
    }

    // Opens the library and waits for its first load.
    templates::DocumentTemplatesPage &openLibrary()
    {
        auto &page = open<templates::DocumentTemplatesPage>();
        page_ = &page;
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }
    templates::DocumentTemplatesController &library() const { return page_->controller(); }

    // Waits for the next load to end.
    bool reloaded(int before)
    {
        return processUntil([&] {
            return int(requestsTo("/api/v1/document-templates").size()) > before && !library().loading();
        });
    }
    int libraryReads() const { return int(requestsTo("/api/v1/document-templates").size()); }

    template<class W = QWidget> W *shown(const QString &name) const
    {
        for (W *widget : page_->findChildren<W *>(name)) {
            if (widget->isVisibleTo(page_)) {
                return widget;
            }
        }
        return nullptr;
    }
    QPushButton *button(const QString &name) const { return page_->findChild<QPushButton *>(name); }
    QWidget *card(const char *typeId) const
    {
        return page_->findChild<QWidget *>(QStringLiteral("template-type-") + QLatin1String(typeId));
    }
    // The ids of the type cards, in the order shown.
    QStringList cardOrder() const
    {
        QStringList ids;
        for (const templates::TemplateTypeRow &row : library().rows()) {
            ids << row.id;
        }
        return ids;
    }
    // Taps the card's summary, as a user opens it.
    void tapCard(const char *typeId)
    {
        // The cards of a load are laid out before a user can reach them.
        settleWidgets();
        QWidget *toggle = card(typeId)->findChild<QWidget *>(QStringLiteral("template-type-toggle"));
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    }
    bool expanded(const char *typeId) const
    {
        QWidget *body = card(typeId)->findChild<QWidget *>(QStringLiteral("template-type-body"));
        return body->isVisibleTo(page_);
    }
    QString text(const QString &name) const
    {
        auto *label = page_->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }

    templates::DocumentTemplatesPage *page_ = nullptr;
};

} // namespace rarade::test
