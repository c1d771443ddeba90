// The configuration registry's vocabularies: setting labels, values, sections, scopes and
// invariants as the owner reads them, and the catalog texts they stand on.
#include "app/platform/configuration_vocabulary.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

// One catalog for each language, shared by the tests below and never changed. Calling one with a
// key gives the text in its language. They are built before main runs, so their construction
// cannot count on an application object created there.
const Strings english(QStringLiteral("en"));
const Strings arabic(QStringLiteral("ar"));

// Needed for expected texts outside ASCII. Read as Latin-1, the dash "—" would become three
// characters, one for each of its UTF-8 bytes, and no comparison with it could succeed.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(ConfigurationVocabulary, ValuesReadAsTheOwnerExpects)
{
    // Pairs a setting's value with the English text shown for it. Keeping the value as JSON text
    // lets the table tell types apart, so the number 5 and the string "5" are separate rows with
    // different results.
    struct Case {
        const char *value; // JSON text
        const char *shown;
    };
    // Booleans, whole numbers and strings from the vocabulary have a text; the other rows give a
    // dash. The JSON type decides, not the amount: 3.0 parses as a floating-point number and gets
    // the dash although it equals 3. "global" is a string without an entry among the values. The
    // last row is the largest unsigned 64-bit number, too big for a signed one, and it must give
    // the dash rather than a wrapped negative number.
    const Case cases[] = {
        { "true", "Yes" },
        { "false", "No" },
        { "5", "5" },
        { "-3", "-3" },
        { "0", "0" },
        { "2.5", "—" },
        { "3.0", "—" },
        { "\"5\"", "—" },
        { "\"in_app\"", "In-app notifications" },
        { "\"sandbox\"", "Sandbox delivery: no external message will be sent." },
        { "\"global\"", "—" },
        { "null", "—" },
        { "[1, 2]", "—" },
        { "{\"a\": 1}", "—" },
        { "18446744073709551615", "—" },
    };
    for (const Case &c : cases) {
        // The row's JSON text is streamed into the message, so a failure names its row, and the
        // remaining rows are still checked.
        EXPECT_EQ(configurationValue(english, Json::parse(c.value)), utf8(c.shown)) << c.value;
    }
    // A bare nullptr converts to a JSON null, so this must agree with the parsed "null" row.
    EXPECT_EQ(configurationValue(english, nullptr), utf8("—"));
    // Shows that the wording follows the catalog passed in, not one fixed language.
    EXPECT_EQ(configurationValue(arabic, Json(true)), utf8("نعم"));
}

TEST(ConfigurationVocabulary, LabelsSectionsScopesAndInvariantsFallBackToTheirGeneralText)
{
    EXPECT_EQ(
        configurationLabel(english, QStringLiteral("storage.max_bytes")), u"Storage ceiling (bytes)"_qs);
    // The key is matched whole: a familiar beginning such as "features." earns no label of its
    // own, and the general text is returned instead of the raw key.
    EXPECT_EQ(configurationLabel(english, QStringLiteral("features.unknown")), u"Approved policy setting"_qs);
    EXPECT_EQ(configurationLabel(arabic, QStringLiteral("x")), utf8("إعداد سياسة معتمد"));
    EXPECT_TRUE(configurationKnownSetting(QStringLiteral("policy.max_staged_changes")));
    // A shortened form of the known key above, so this fails if a lookup ever accepts a mere
    // beginning.
    EXPECT_FALSE(configurationKnownSetting(QStringLiteral("policy.max_staged")));

    // Pairs a registry definition with the section it belongs in. The field named category holds
    // the expected section key, which need not equal the category inside the JSON.
    struct Section {
        const char *definition;
        const char *category;
    };
    // The first three rows have a missing, an unknown and a non-string category; all must land in
    // "general" without an exception. The others show that server names are translated, for
    // example "maintenance_policy" to "support", so a definition's category cannot be used
    // directly as a section key.
    const Section sections[] = {
        { "{}", "general" },
        { R"({"category": "x"})", "general" },
        { R"({"category": 3})", "general" },
        { R"({"category": "maintenance_policy"})", "support" },
        { R"({"category": "controlled_rollout"})", "exceptions" },
        { R"({"category": "users_devices_branches"})", "devices" },
        { R"({"category": "office_feature_permissions"})", "features" },
    };
    for (const Section &c : sections) {
        EXPECT_EQ(configurationSection(Json::parse(c.definition)), QLatin1String(c.category)) << c.definition;
    }

    EXPECT_EQ(configurationScopeLabel(english, QStringLiteral("general")), u"Platform general policy"_qs);
    EXPECT_EQ(configurationScopeLabel(english, QStringLiteral("user")), u"User"_qs);
    // "region" is not among the known scopes, so it reads as the general text. The registry
    // fixture has a setting with just this scope.
    EXPECT_EQ(configurationScopeLabel(english, QStringLiteral("region")), u"Policy scope"_qs);
    EXPECT_EQ(configurationInvariantLabel(english, QStringLiteral("verified_backup")),
        u"Verified recovery backup"_qs);
    EXPECT_EQ(
        configurationInvariantLabel(english, QStringLiteral("x")), u"Mandatory noneditable protection"_qs);
}

TEST(ConfigurationVocabulary, TheTablesKeepTheirOrder)
{
    // Joins a table's keys with spaces, so that one comparison checks the members, their number
    // and their order, and a failure prints the whole list. Taking a span lets it serve tables of
    // different lengths.
    const auto keys = [](std::span<const ConfigurationTerm> table) {
        QStringList out;
        for (const ConfigurationTerm &term : table) {
            out << QLatin1String(term.key);
        }
        return out.join(QLatin1Char(' '));
    };
    // An added, removed or moved section changes this string. History and governance come last,
    // after the sections that configurationSection is shown to return above.
    EXPECT_EQ(keys(configuration_tables::categories()),
        u"general devices branches features ai support notifications performance exceptions history governance"_qs);
    EXPECT_EQ(keys(configuration_tables::scopes()), u"general office branch user"_qs);
    // For the labels, the size and the two ends are fixed, while the order in between is not
    // compared. A new setting therefore changes the count here, and also the last key if it is
    // appended.
    EXPECT_EQ(configuration_tables::labels().size(), 26u);
    EXPECT_EQ(QLatin1String(configuration_tables::labels().front().key), u"storage.max_bytes"_qs);
    EXPECT_EQ(QLatin1String(configuration_tables::labels().back().key), u"policy.max_staged_changes"_qs);
    // The 14 matches the invariant texts listed in the catalog test below, not counting the
    // general one for unknown invariants.
    EXPECT_EQ(configuration_tables::invariants().size(), 14u);
    // Every text the tables name is in the catalog.
    for (auto table :
        { configuration_tables::labels(), configuration_tables::values(), configuration_tables::categories(),
            configuration_tables::scopes(), configuration_tables::invariants() }) {
        // A term's text is a catalog key, not the wording itself. The five tables can share this
        // loop because their functions return one common type, which the braced list needs in
        // order to be deduced with auto.
        for (const ConfigurationTerm &term : table) {
            // Checks that the key exists and nothing about its wording, which is left to the next
            // test. A misspelt key in a table is reported here by name.
            EXPECT_TRUE(Strings::holdsKey(QLatin1String(term.text))) << term.text;
        }
    }
}

TEST(ConfigurationVocabulary, TheCatalogHoldsTheRegistrysTextsInBothLanguages)
{
    // One catalog key with its exact wording in both languages. The comparison covers punctuation
    // too, so a changed text in the catalog has to be changed here as well.
    struct Case {
        const char *key;
        const char *english;
        const char *arabic; // null: its Arabic wording is the catalog's own
    };
    // The first 22 rows are setting labels; the four further label keys at the end of the test
    // bring them to the 26 that the label table holds. After them come values, sections, scopes,
    // invariants, the general fallback texts and the wording of the stage review. The keys "true"
    // and "false" give the Yes and No expected for boolean values in the first test.
    const Case cases[] = {
        { "configStorageCeiling", "Storage ceiling (bytes)", "سقف التخزين (بايت)" },
        { "configUploadCeiling", "Upload ceiling (bytes)", "سقف حجم الرفع (بايت)" },
        { "configFinanceEnabled", "Permit authorized finance workflows", "السماح بالعمليات المالية المخولة" },
        { "configHrEnabled", "Permit authorized HR workflows", "السماح بعمليات الموارد البشرية المخولة" },
        { "configManualEnabled", "Permit authorized manual upload", "السماح بالرفع اليدوي المخول" },
        { "configLinkEnabled", "Permit independently approved branch linking",
            "السماح بربط الفروع بموافقات مستقلة" },
        { "configCasesEnabled", "Permit independently approved case sharing",
            "السماح بمشاركة القضايا بموافقات مستقلة" },
        { "configFinanceSharingEnabled", "Permit independently approved finance sharing",
            "السماح بمشاركة المالية بموافقات مستقلة" },
        { "configNotificationChannel", "Approved notification adapter", "مهيئ الإشعارات المعتمد" },
        { "configNotificationCeiling", "Notification admission ceiling per hour",
            "سقف قبول الإشعارات في الساعة" },
        { "configAiAdapter", "Approved local AI adapter", "مهيئ الذكاء الاصطناعي المحلي المعتمد" },
        { "configSupportEnabled", "Permit delegated technical support", "السماح بالدعم الفني المفوض" },
        { "configDelegationEnabled", "Permit independently approved support delegation",
            "السماح بتفويض الدعم المعتمد مستقلًا" },
        { "configMaintenanceEnabled", "Permit owner-consented technical maintenance",
            "السماح بالصيانة الفنية بموافقة المالك" },
        { "configMaintenanceMinutes", "Maintenance duration ceiling (minutes)", "سقف مدة الصيانة (دقائق)" },
        { "configDiagnosticViewEnabled", "Permit separately approved synthetic diagnostic view",
            "السماح بعرض التشخيص الاصطناعي بموافقة مستقلة" },
        { "configManualDefault", "New-office manual upload preference",
            "تفضيل الرفع اليدوي للمكاتب الجديدة" },
        { "configRetentionDefault", "New-office recovery retention preference (days)",
            "تفضيل مدة الاحتفاظ للاستعادة للمكاتب الجديدة (أيام)" },
        { "configConcurrency", "Request concurrency admission ceiling", "سقف قبول الطلبات المتزامنة" },
        { "configTimeout", "Request policy timeout ceiling (seconds)", "سقف مهلة سياسة الطلبات (ثوانٍ)" },
        { "configRollout", "Controlled rollout (%)", "نسبة التطبيق التدريجي (%)" },
        { "configStageCeiling", "Maximum changes in one reviewed stage",
            "أقصى تغييرات في مرحلة مراجعة واحدة" },
        { "configurationNone", "Disabled", "معطل" },
        { "configurationInApp", "In-app notifications", "إشعارات داخل التطبيق" },
        { "configurationApprovedLocal", "Approved local adapter", "مهيئ محلي معتمد" },
        { "configurationGeneral", "General settings", "الإعدادات العامة" },
        { "configurationDevices", "Users and devices", "المستخدمون والأجهزة" },
        { "configurationBranches", "Branches and linking", "الفروع والربط" },
        { "configurationAi", "Zeziv AI controls", "ضوابط الذكاء الاصطناعي القانوني" },
        { "configurationSupport", "Technical support", "الدعم الفني" },
        { "configurationNotifications", "Notification channels", "قنوات الإشعارات" },
        { "configurationPerformance", "Storage and performance", "التخزين والأداء" },
        { "configurationExceptions", "Controlled exceptions", "الاستثناءات المنضبطة" },
        { "configurationHistory", "Change history", "سجل التغييرات" },
        { "configurationGovernance", "Protected governance", "الحوكمة المحمية" },
        { "configurationGlobalScope", "Platform general policy", "السياسة العامة للمنصة" },
        { "branch", "Branch", "الفرع" },
        { "user", "User", "المستخدم" },
        { "invariantTenant", "Office tenant isolation", "عزل بيانات المكاتب" },
        { "invariantBranch", "Branch isolation", "عزل الفروع" },
        { "invariantAuthentication", "Authentication and secure device proof",
            "المصادقة وإثبات الجهاز الآمن" },
        { "invariantZezivAccess", "Independent legal-data authorization",
            "التفويض المستقل للبيانات القانونية" },
        { "invariantCaseConsent", "Independent owner consent for case sharing",
            "موافقة الملاك المستقلة لمشاركة القضايا" },
        { "invariantFinanceConsent", "Independent owner consent for finance sharing",
            "موافقة الملاك المستقلة لمشاركة المالية" },
        { "invariantNoImpersonation", "Support cannot impersonate users",
            "منع انتحال الدعم لجلسات المستخدمين" },
        { "invariantSupportPrivacy", "Support cannot read legal data",
            "منع الدعم من قراءة البيانات القانونية" },
        { "invariantMaintenanceConsent", "Explicit owner maintenance approval",
            "موافقة المالك الصريحة على الصيانة" },
        { "invariantSecurityAudit", "Protected security audit history", "سجل تدقيق أمني محمي" },
        { "invariantIdentity", "Immutable original identities", "الهويات الأصلية الثابتة" },
        { "invariantDeviceBranch", "One active branch binding per device",
            "ارتباط نشط واحد بالفرع لكل جهاز" },
        { "invariantBackup", "Verified recovery backup", "نسخة استعادة احتياطية متحقق منها" },
        { "invariantZezivGovernance", "Mandatory legal agreement governance",
            "حوكمة الاتفاقات القانونية الإلزامية" },
        { "configurationSetting", "Approved policy setting", "إعداد سياسة معتمد" },
        { "configurationScope", "Policy scope", "نطاق السياسة" },
        { "configurationProtectedInvariant", "Mandatory noneditable protection",
            "حماية إلزامية غير قابلة للتعديل" },
        { "true", "Yes", "نعم" },
        { "false", "No", "لا" },
        { "configurationPreview", "Review policy impact", "مراجعة أثر السياسات" },
        { "configurationAffectedOffices", "Affected offices", "المكاتب المتأثرة" },
        { "configurationAffectedUsers", "Affected users", "المستخدمون المتأثرون" },
        { "configurationRollbackPolicy",
            "Rollback is a separately reviewed new revision. It does not erase audit history or restore "
            "legal data.",
            "التراجع إصدار جديد يخضع لمراجعة مستقلة. لا يمحو سجل التدقيق أو يستعيد بيانات قانونية." },
        { "configurationRollbackKeys", "Policy keys affected by rollback",
            "إعدادات السياسة المتأثرة بالتراجع" },
        { "configurationRollbackTarget", "Rollback target revision", "إصدار السياسة المستهدف بالتراجع" },
        { "configurationDataDeleted", "Data deletion", "حذف البيانات" },
        { "configurationExpiresAt", "Expires at (optional)", "وقت الانتهاء (اختياري)" },
        { "configurationCurrentValue", "Current value", "القيمة الحالية" },
        { "configurationNewValue", "Proposed value", "القيمة المقترحة" },
        { "configurationEffectiveFrom", "Effective from (optional)", "بدء السريان (اختياري)" },
        { "configurationConflictsBlocked", "Conflicts must be resolved before applying this stage.",
            "يجب معالجة التعارضات قبل تطبيق هذه المرحلة." },
        { "configurationEffectiveValue", "Effective value after upper limits",
            "القيمة الفعلية بعد الحدود العليا" },
        { "invalidResponse", "The office server returned an invalid response. Refresh or contact support.",
            "أعاد خادم المكتب استجابة غير صالحة. حدّث الصفحة أو تواصل مع الدعم." },
        { "configurationConfirmPreview",
            "I reviewed the exact policy preview, affected scopes, timing and rollback effects.",
            "راجعت معاينة السياسات الدقيقة ونطاقاتها المتأثرة وأوقات سريانها وآثار التراجع." },
        { "cancel", "Cancel", "إلغاء" },
        { "configurationApplyReviewed", "Continue with fresh authentication and apply",
            "المتابعة بالمصادقة الحديثة ثم التطبيق" },
        { "sandbox", "Sandbox delivery: no external message will be sent.", nullptr },
        { "version", "Version", nullptr },
        { "office", "Office", nullptr },
    };
    for (const Case &c : cases) {
        // Keys are plain ASCII, so Latin-1 is enough for them, unlike the wordings, which go
        // through utf8.
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(english(key), utf8(c.english)) << c.key;
        // A row without Arabic wording must be passed over. utf8 would turn the null pointer into
        // an empty string, and the comparison would then fail against a catalog text that has
        // words.
        if (c.arabic) {
            EXPECT_EQ(arabic(key), utf8(c.arabic)) << c.key;
        }
    }
    // Worded by the program: present in both languages.
    for (const char *key : { "configZezivAiEnabled", "configSecretaryEnabled", "configAiCeiling",
             "configServiceEnabled", "configurationFeatures", "configurationRestrictionPolicy" }) {
        // Checks presence without fixing the wording, so these texts can be reworded without
        // touching the test.
        EXPECT_TRUE(Strings::holdsKey(QLatin1String(key))) << key;
        // A key can be present and still say nothing useful, so the bare word "Details" is
        // refused, and its Arabic counterpart on the next line. Both languages are checked because
        // one may be worded while the other is not.
        EXPECT_NE(english(QLatin1String(key)), u"Details"_qs) << key;
        EXPECT_NE(arabic(QLatin1String(key)), utf8("تفاصيل")) << key;
    }
}

} // namespace
} // namespace rarade
