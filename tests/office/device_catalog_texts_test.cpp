// The catalog's texts of the device directory and the device transfers, in both languages: a key
// that held another screen's wording would pass every test that only looks the key up.
#include "app/ui/strings.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

// Compares the catalog's wording for a fixed set of keys with the exact texts expected in Arabic
// and English. A table holds key and texts, and one loop asks two Strings objects, one for each
// language, for the same key. Since whole texts are compared, a change of wording in the catalog,
// down to a space or a full stop, has to be made here as well.
TEST(DeviceCatalogTexts, EachKeyHoldsItsArabicAndEnglishText)
{
    struct Text {
        const char *key;
        // Null where only the English text is fixed.
        const char *arabic;
        const char *english;
    };
    // Long texts are split into adjacent literals, which the compiler joins with nothing between
    // them. Each piece therefore carries its own space at the break: "Approval ends ", "the old "
    // and "sessions" read as one sentence, and losing one of those spaces would fail the
    // comparison.
    const Text texts[] = {
        { "installationEnrollment", "تسجيل إثبات التثبيت", "Installation proof enrollment" },
        { "installationApprovalPolicy",
            "تحقق من الجهاز الفعلي والمستخدم قبل اعتماد إثبات تثبيت سابق. ينهي الاعتماد الجلسات القديمة لهذا "
            "التثبيت.",
            "Check the actual device and user before approving a legacy installation proof. Approval ends "
            "the old "
            "sessions for this installation." },
        { "approveInstallation", "اعتماد تسجيل هوية التثبيت", "Approve installation enrollment" },
        { "rejectInstallation", "رفض تسجيل هوية التثبيت", "Reject installation enrollment" },
        { "installationRelogin", "سُجل إثبات التثبيت. يلزم دخول جديد بإثبات التثبيت المحمي.",
            "Enrollment recorded. A fresh login with the protected installation proof is required." },
        { "approve", "اعتماد", "Approve" },
        { "reject", "رفض", "Reject" },
        { "reason", "السبب", "Reason" },
        { "status", "الحالة", "Status" },
        { "PENDING", nullptr, "Pending" },
        { "APPROVED", nullptr, "Approved" },
        { "REJECTED", nullptr, "Rejected" },
        { "formalDeviceTransfer", "النقل الرسمي للجهاز", "Formal device transfer" },
        { "deviceTransferPolicy",
            "للجهاز ارتباط نشط بفرع واحد. يحتاج النقل موافقات الملاك المستقلة وهوية تثبيت جديدة واعتماد "
            "الوجهة؛ "
            "تُلغى الجلسات السابقة.",
            "A device has one active branch binding. Transfer requires independent owners, fresh "
            "installation "
            "credentials and destination approval; old sessions are revoked." },
        { "requestDeviceTransfer", "طلب نقل جهاز", "Request device transfer" },
        { "deviceTransferEnrollmentRequired",
            "يلزم عند التفعيل تسجيل بيانات آمنة جديدة على الجهاز الفعلي في الوجهة. لا تنسخ هذه الشاشة أسرار "
            "التثبيت إلى جهاز آخر.",
            "Activation must enroll fresh secure credentials on the actual destination device. This view "
            "never "
            "copies installation secrets to another device." },
        { "cancelDeviceTransfer", "إلغاء نقل الجهاز المعلق", "Cancel pending device transfer" },
        { "targetBranchId", "معرف UUID للفرع الوجهة", "Destination branch UUID" },
        { "reviewApprove", "مراجعة الموافقة والتحقق منها", "Review and verify approval" },
        { "targetDeviceId", "معرف الجهاز المستهدف", "Target device ID" },
        { "officeId", "معرف المكتب", "Office ID" },
        { "targetUserId", "معرف المستخدم المستهدف", "Target user ID" },
        { "PENDING_APPROVAL", "بانتظار الموافقات", "Awaiting approvals" },
    };
    const Strings arabic(QStringLiteral("ar"));
    const Strings english(QStringLiteral("en"));
    for (const Text &text : texts) {
        // The checks in the loop are not fatal, so one run names each key whose wording differs
        // instead of stopping at the first.
        SCOPED_TRACE(text.key);
        // Keys are plain ASCII, for which Latin-1 is enough. The texts go through fromUtf8,
        // because Latin-1 would turn each byte of an Arabic letter into a character of its own.
        const QString key = QString::fromLatin1(text.key);
        // PENDING, APPROVED and REJECTED carry null here, so their Arabic wording can change
        // without failing this test. PENDING_APPROVAL is a separate key with both texts fixed.
        if (text.arabic) {
            EXPECT_EQ(arabic(key), QString::fromUtf8(text.arabic));
        }
        EXPECT_EQ(english(key), QString::fromUtf8(text.english));
    }
}

} // namespace
} // namespace rarade
