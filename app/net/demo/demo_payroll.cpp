/*
 * Answers the staff and pay read paths from a fixed table of employees, so a request needs no
 * stored state and repeating it gives the same reply. payrollAnswer matches the path and passes a
 * table index to one of the record builders, which derive the figures and dates that vary from
 * that index and its row. Money stays in whole baisa through the arithmetic and becomes text only
 * when written into the JSON. An employee's id is made from the row's position, so reordering the
 * table gives people other ids and other derived data.
 */
#include "app/net/demo/demo_payroll.h"

#include <nlohmann/json.hpp>

#include <QUrlQuery>

#include <algorithm>

namespace rarade::demo {
namespace {

// The office server's own page size, whatever a client asks.
constexpr int serverPageSize = 25;

// One row of the table. Amounts are monthly and held as integers, so sums are exact; the texts are
// UTF-8 literals that go into the JSON unchanged.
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

// Formats baisa as rials with exactly three decimals, 1000 baisa to the rial. Expects zero or
// more, since the whole part and the remainder are printed separately.
std::string rials(qint64 baisa)
{
    // The remainder is zero-padded to three digits: 1450000 gives "1450.000" and 5 gives "0.005".
    // Without the padding the latter would read "0.5".
    return QStringLiteral("%1.%2").arg(baisa / 1000).arg(baisa % 1000, 3, 10, QLatin1Char('0')).toStdString();
}

// The id is a fixed prefix plus the one-based position as twelve decimal digits, so index 0 ends
// in 000000000001. The lists, the profile path and the employee_id parameter all rely on this one
// form.
std::string employeeId(int index)
{
    return QStringLiteral("4d0f6e2a-9b1c-4a7e-8f3d-%1")
        .arg(index + 1, 12, 10, QLatin1Char('0'))
        .toStdString();
}

// The salary list's record, also the base of the profile's salary block. Total is gross less the
// standing deduction only: index 0 has 1450000 + 300000 + 120500 = 1870500 gross, less 45000,
// giving "1825.500". One-off bonuses and absences enter only in profileOf.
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

// One employee's file: personal data, leave, this month's figures, the annual increase and a short
// history, all made from the employee's place in the list so every read gives the same answer.
Json profileOf(int index)
{
    const Employee &e = employees[index];
    // Reuses the list record so both views show the same figures, then drops the id, the name,
    // which the employee block carries, and the total, since the month's net below also counts
    // bonus and absence.
    Json salary = salaryOf(index);
    salary.erase("employee_id");
    salary.erase("name");
    salary.erase("total");
    const qint64 gross = e.basic + e.housing + e.transport;
    // Every third row has a bonus, and every fourth, starting at index 1, an absence deduction.
    // Index 9 meets both conditions, so its net is 1370000 + 50000 - 15500 - 25000 = 1379500, or
    // "1379.500".
    const qint64 bonus = index % 3 == 0 ? 50'000 : 0;
    const qint64 docked = index % 4 == 1 ? 15'500 : 0;
    // Stays within 0 to 18, so the remaining days out of 30 never drop below 12.
    const int taken = (index * 7) % 19;
    // Events are appended newest first; keep the dates descending when adding one.
    Json events = Json::array();
    if (bonus > 0) {
        events.push_back(Json { { "kind", "bonus" }, { "event_date", "2026-12-10" },
            { "note", "مكافأة إنجاز ملفات القضايا قبل موعدها" }, { "amount", rials(bonus) } });
    }
    if (docked > 0) {
        events.push_back(Json { { "kind", "deduction" }, { "event_date", "2026-12-03" },
            { "note", "غياب يوم عمل دون إذن" }, { "amount", rials(docked) } });
        // The warning accompanies the absence deduction and carries no money, but its amount keeps
        // the three-decimal text form of the others.
        events.push_back(Json { { "kind", "warning" }, { "event_date", "2026-11-20" },
            { "note", "تأخر متكرر عن موعد الجلسة" }, { "amount", "0.000" } });
    }
    events.push_back(Json { { "kind", "annual_increase" }, { "event_date", "2026-01-01" },
        { "note", "الزيادة السنوية المعتادة" }, { "amount", rials(e.basic / 40) } });
    // The estimate multiplies before dividing so that baisa are not lost early: 1870500 * 3 / 100
    // is 56115, or "56.115". A monthly deduction is the absence plus the standing one, and net
    // subtracts both.
    return Json { { "employee",
                      Json { { "name", e.name }, { "job_title", e.job },
                          { "birth_date",
                              QStringLiteral("19%1-0%2-1%3")
                                  .arg(80 + index % 18)
                                  .arg(1 + index % 9)
                                  .arg(index % 10)
                                  .toStdString() },
                          { "start_date",
                              QStringLiteral("20%1-09-01")
                                  .arg(10 + index % 15, 2, 10, QLatin1Char('0'))
                                  .toStdString() },
                          { "phone", QStringLiteral("+968 9%1").arg(2100000 + index * 3917).toStdString() },
                          { "email", QStringLiteral("staff%1@office.om").arg(index + 1).toStdString() },
                          { "nationality", "عُماني" } } },
        { "salary", std::move(salary) },
        { "leave",
            Json { { "entitlement", "30" }, { "taken", std::to_string(taken) },
                { "remaining", std::to_string(30 - taken) } } },
        { "annual",
            Json { { "percent", "3.000" }, { "next_year", 2027 },
                { "estimated_amount", rials(gross * 3 / 100) }, { "revision", 2 } } },
        { "monthly",
            Json { { "month", "2026-12" }, { "bonus", rials(bonus) },
                { "deduction", rials(docked + e.deduction) },
                { "net", rials(gross + bonus - docked - e.deduction) } } },
        { "events", std::move(events) } };
}

// The certificates of an employee (or of the signed-in owner's own record): one page of a few.
Json achievementsOf(int index)
{
    const char *titles[] = { "شهادة المحاماة أمام المحكمة العليا", "دبلوم التحكيم التجاري",
        "دورة صياغة العقود", "شهادة الترجمة القانونية المعتمدة" };
    Json items = Json::array();
    // Gives two to four certificates. With four titles and consecutive offsets, no title repeats
    // for one employee.
    for (int n = 0; n < 2 + index % 3; ++n) {
        items.push_back(Json { { "id", QStringLiteral("c%1-%2").arg(index + 1).arg(n + 1).toStdString() },
            { "title", titles[(index + n) % 4] },
            { "attained_on", QStringLiteral("20%1-0%2-15").arg(15 + n * 3).arg(3 + n).toStdString() },
            { "has_attachment", n % 2 == 0 } });
    }
    return Json { { "items", std::move(items) }, { "has_more", false } };
}

// A missing, non-numeric, zero or negative page reads as page 1, because toInt gives 0 on failure.
int requestedPage(const QUrl &url)
{
    return std::max(1, QUrlQuery(url).queryItemValue(QStringLiteral("page")).toInt());
}

} // namespace

int staffCount()
{
    return int(std::size(employees));
}

QString staffId(int index)
{
    return QString::fromStdString(employeeId(index));
}

// Needs an index from 0 to staffCount() - 1; the table is read without a bounds check.
QString staffName(int index)
{
    return QString::fromUtf8(employees[index].name);
}

// Returns nullopt for a path it does not serve, which differs from a served path with an empty
// page.
std::optional<Json> payrollAnswer(const QString &path, const QUrl &url)
{
    const int count = int(std::size(employees));
    for (int i = 0; i < count; ++i) {
        if (path == QStringLiteral("/hr/employees/%1/profile").arg(QString::fromStdString(employeeId(i)))) {
            return profileOf(i);
        }
    }
    if (path == u"/administration/achievements") {
        const QString employee = QUrlQuery(url).queryItemValue(QStringLiteral("employee_id"));
        // A missing or unknown employee_id keeps index 0, so the first row's certificates are
        // returned instead of an error.
        int index = 0;
        for (int i = 0; i < count; ++i) {
            if (employee == QString::fromStdString(employeeId(i))) {
                index = i;
            }
        }
        // Everything fits on page 1, so later pages are empty and has_more stays false.
        return requestedPage(url) > 1 ? Json { { "items", Json::array() }, { "has_more", false } }
                                      : achievementsOf(index);
    }
    const bool salaries = path == u"/finance/employee-salaries";
    if (!salaries && path != u"/hr/employees") {
        return std::nullopt;
    }
    // A page size asked for is kept, as the office's server keeps it; none asked reads the server's.
    const int asked = QUrlQuery(url).queryItemValue(QStringLiteral("page_size")).toInt();
    // Sizes from 1 to 100 are kept; absent, unreadable or out-of-range ones become 25.
    const int pageSize = asked >= 1 && asked <= 100 ? asked : serverPageSize;
    const int first = (requestedPage(url) - 1) * pageSize;
    Json items = Json::array();
    // The end is capped at the table size: with 30 rows and 25 a page, page 2 holds indexes 25 to
    // 29 and page 3 is empty, while total stays 30.
    for (int i = first; i < std::min(count, first + pageSize); ++i) {
        items.push_back(salaries ? salaryOf(i) : employeeOf(i));
    }
    return Json { { "items", std::move(items) }, { "total", count }, { "page", requestedPage(url) },
        { "page_size", pageSize } };
}

} // namespace rarade::demo
