#include "app/net/demo/demo_payroll.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>

namespace rarade::demo {
namespace {

// The office server's own page size, whatever a client asks.
constexpr int serverPageSize = 25;

struct Employee {
    const char *name;
    const char *job;
    qint64 basic; // baisa
    qint64 housing;
    qint64 transport;
    qint64 deduction;
};

// Basic, housing, transport and deduction in baisa.
constexpr Employee employees[] = {
    { "سالم بن خلفان الحارثي", "محامٍ أول", 1'450'000, 300'000, 120'500, 45'000 },
    { "عائشة بنت سعيد البلوشية", "محامية", 980'000, 250'000, 100'000, 0 },
    { "خالد بن ناصر الرواحي", "مستشار قانوني", 1'200'000, 280'000, 110'000, 30'250 },
    { "مريم بنت علي الكندية", "باحثة قانونية", 650'500, 150'000, 75'000, 0 },
    { "يوسف بن حمد المعمري", "محامٍ متدرب", 540'000, 120'000, 60'000, 12'500 },
    { "هدى بنت سالم السعيدية", "سكرتيرة تنفيذية", 520'750, 110'000, 60'000, 0 },
    { "أحمد بن سيف الهنائي", "محاسب", 700'000, 160'000, 80'000, 20'000 },
    { "فاطمة بنت راشد الشكيلية", "مسؤولة موارد بشرية", 760'000, 170'000, 80'000, 0 },
    { "محمد بن عبدالله الغافري", "مندوب محاكم", 480'000, 100'000, 90'000, 0 },
    { "زينب بنت حمود العامرية", "محامية", 1'020'000, 250'000, 100'000, 25'000 },
    { "سعيد بن مبارك الوهيبي", "محامٍ", 990'000, 250'000, 100'000, 0 },
    { "ليلى بنت خميس الحارثية", "باحثة قانونية", 640'000, 150'000, 75'000, 8'000 },
    { "ناصر بن سليمان البوسعيدي", "مستشار قانوني", 1'310'000, 300'000, 110'000, 0 },
    { "شيماء بنت يحيى الزدجالية", "مترجمة قانونية", 720'250, 160'000, 70'000, 0 },
    { "حمد بن علي الشحي", "مسؤول أرشيف", 450'000, 90'000, 50'000, 0 },
    { "رحمة بنت سالم الفارسية", "سكرتيرة", 430'500, 90'000, 50'000, 5'000 },
    { "عبدالعزيز بن محمد الكلباني", "محامٍ", 1'050'000, 250'000, 100'000, 0 },
    { "نور بنت أحمد الجابرية", "محامية متدربة", 530'000, 120'000, 60'000, 0 },
    { "طارق بن سعيد المقبالي", "مندوب محاكم", 470'000, 100'000, 90'000, 15'000 },
    { "بدرية بنت ناصر الرئيسية", "محاسبة", 690'000, 160'000, 80'000, 0 },
    { "علي بن حارب العبري", "مدير مكتب", 1'600'000, 350'000, 150'000, 60'000 },
    { "منى بنت عيسى المحرزية", "باحثة قانونية", 655'000, 150'000, 75'000, 0 },
    { "سيف بن راشد الخروصي", "محامٍ", 1'005'500, 250'000, 100'000, 0 },
    { "أسماء بنت خالد البادية", "مسؤولة استقبال", 410'000, 80'000, 50'000, 0 },
    { "حمود بن سالم اليعربي", "مستشار قانوني", 1'280'000, 280'000, 110'000, 35'750 },
    { "سلمى بنت محمد النبهانية", "مترجمة قانونية", 710'000, 160'000, 70'000, 0 },
    { "مازن بن علي الريامي", "محامٍ متدرب", 545'000, 120'000, 60'000, 0 },
    { "خديجة بنت سيف الحبسية", "سكرتيرة", 425'000, 90'000, 50'000, 0 },
    { "إبراهيم بن حمد الصبحي", "فني تقنية معلومات", 820'000, 180'000, 80'000, 10'000 },
    { "وفاء بنت سعيد المسكرية", "مسؤولة موارد بشرية", 770'500, 170'000, 80'000, 0 },
};

std::string rials(qint64 baisa)
{
    return QStringLiteral("%1.%2").arg(baisa / 1000).arg(baisa % 1000, 3, 10, QLatin1Char('0')).toStdString();
}

std::string employeeId(int index)
{
    return QStringLiteral("4d0f6e2a-9b1c-4a7e-8f3d-%1")
        .arg(index + 1, 12, 10, QLatin1Char('0'))
        .toStdString();
}

Json salaryOf(int index)
{
    const Employee &e = employees[index];
    const qint64 gross = e.basic + e.housing + e.transport;
    Json allowances = Json::array();
    allowances.push_back(Json { { "name", "سكن" }, { "amount", rials(e.housing) } });
    allowances.push_back(Json { { "name", "نقل" }, { "amount", rials(e.transport) } });
    return Json { { "employee_id", employeeId(index) }, { "name", e.name },
        { "basic_salary", rials(e.basic) }, { "allowances", std::move(allowances) },
        { "gross", rials(gross) }, { "deduction", rials(e.deduction) },
        { "total", rials(gross - e.deduction) }, { "revision", 3 + index % 4 } };
}

Json employeeOf(int index)
{
    const Employee &e = employees[index];
    return Json { { "id", employeeId(index) }, { "name", e.name }, { "job_title", e.job },
        { "status", "active" } };
}

int requestedPage(const QUrl &url)
{
    return std::max(1, QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt());
}

} // namespace

std::optional<Json> payrollAnswer(const QString &path, const QUrl &url)
{
    const bool salaries = path == u"/finance/employee-salaries";
    if (!salaries && path != u"/hr/employees") {
        return std::nullopt;
    }
    const int count = int(std::size(employees));
    const int first = (requestedPage(url) - 1) * serverPageSize;
    Json items = Json::array();
    for (int i = first; i < std::min(count, first + serverPageSize); ++i) {
        items.push_back(salaries ? salaryOf(i) : employeeOf(i));
    }
    return Json { { "items", std::move(items) }, { "total", count }, { "page", requestedPage(url) },
        { "page_size", serverPageSize } };
}

} // namespace rarade::demo
