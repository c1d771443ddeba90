/*
 * Holds the Arabic wording of the shared case folders as named UTF-8 constants, with one function
 * that turns them into QString. The refusals stay plain character pointers because
 * SharedFolderRefusal is constructed from one, while widget code passes a constant through ar()
 * where it is used, as the case picker does for its window title. Some constants are whole
 * sentences and others are fragments completed by a value, so their trailing spaces and quotation
 * marks are part of the text.
 */
#pragma once

#include <QString>

// The fixed Arabic texts of the shared case folders. These pages are Arabic whatever the program's
// language, so their texts live here rather than in the catalogue.
namespace rarade::shared_folder_text {

// One of these texts as the widgets take it.
inline QString ar(const char *text)
{
    // Decodes up to the terminating zero and builds a new string on each call. The literals must
    // be compiled as UTF-8, both when the source is read and when narrow strings are written, or
    // the Arabic letters come out wrong.
    return QString::fromUtf8(text);
}

// The model's refusals, each carried by a SharedFolderRefusal.
inline constexpr const char *officeUnavailable = "رقم المكتب غير متاح للربط.";
// Covers two cases in one sentence, a pending invitation and an existing shared folder; a rejected
// invitation is not among them.
inline constexpr const char *alreadyLinked = "توجد دعوة معلّقة أو مجلد مشترك لهذا المكتب.";
// Joins two conditions: the acting user is the owner, and the office is the one that was invited
// rather than the one inviting.
inline constexpr const char *decisionForReceivingOwner = "قرار الدعوة متاح لمالك المكتب المستلم.";
inline constexpr const char *folderUnavailable = "المجلد المشترك غير متاح.";
inline constexpr const char *chooseOwnCase = "اختر قضية من قضايا مكتبك.";
inline constexpr const char *caseAlreadyAdded = "هذه القضية مضافة إلى المجلد.";
inline constexpr const char *removeOwnCasesOnly = "يمكن إزالة القضايا التي أضافها مكتبك فقط.";
inline constexpr const char *closeForOwner = "حذف المجلد متاح لمالك المكتب.";
inline constexpr const char *wrongPassword = "كلمة المرور غير صحيحة.";

// The shared cases page.
inline constexpr const char *pageTitle = "القضايا المشتركة";
inline constexpr const char *partnerships = "شراكات المكتب";
inline constexpr const char *addOffice = "إضافة مكتب";
inline constexpr const char *reviewPreview = "معاينة ببيانات تجريبية";
inline constexpr const char *roleOwner = "مالك المكتب";
inline constexpr const char *roleLawyer = "محامٍ";
inline constexpr const char *refresh = "تحديث";
inline constexpr const char *retry = "إعادة المحاولة";
inline constexpr const char *serviceNotEnabled = "خدمة القضايا المشتركة غير مفعّلة على خادم هذا المكتب.";
inline constexpr const char *loadFailed = "تعذر تحميل القضايا المشتركة. تحقق من الاتصال أو أعد المحاولة.";
inline constexpr const char *linkedOffices = "المكاتب المرتبطة";
// The same wording as pageTitle but a separate constant, so changing one leaves the other as it
// was.
inline constexpr const char *sharedCases = "القضايا المشتركة";
inline constexpr const char *incomingInvitations = "الدعوات الواردة";
inline constexpr const char *sentInvitations = "الدعوات المرسلة";
inline constexpr const char *noFolders = "لا توجد مجلدات مشتركة.";
inline constexpr const char *officeNumber = "رقم المكتب";
inline constexpr const char *caseWord = "قضية";
inline constexpr const char *linkInvitations = "دعوات الربط";
inline constexpr const char *incoming = "دعوة واردة";
inline constexpr const char *awaitingApproval = "بانتظار موافقة المكتب";
inline constexpr const char *reject = "رفض";
inline constexpr const char *accept = "قبول";
inline constexpr const char *cancel = "إلغاء";
inline constexpr const char *confirm = "تأكيد";
inline constexpr const char *ok = "موافق";

// The invitation.
inline constexpr const char *serialField = "الرقم التسلسلي للمكتب";
inline constexpr const char *checking = "جارٍ التحقق…";
inline constexpr const char *checkNumber = "تحقق من الرقم";
inline constexpr const char *approvalSentence = "بعد إرسال الدعوة، تبدأ مشاركة القضايا عند موافقة المكتب.";
inline constexpr const char *lookupNeedsService
    = "يلزم تفعيل خدمة القضايا المشتركة على خادم المكتب قبل إرسال الدعوات.";
// Says that no office has the number, whereas lookupFailed says that the check itself did not
// succeed.
inline constexpr const char *noOfficeWithNumber = "لم يُعثر على مكتب بهذا الرقم.";
inline constexpr const char *lookupFailed = "تعذر التحقق من المكتب.";
inline constexpr const char *inviteFailed = "تعذر إرسال الدعوة.";

// Decisions and deletion.
inline constexpr const char *acceptTitle = "قبول طلب ربط المكتب";
inline constexpr const char *rejectTitle = "رفض طلب ربط المكتب";
inline constexpr const char *decisionFailed = "تعذر حفظ قرار الدعوة.";
// Tells the user that the folder goes at both offices, unlike removeCase below, which concerns a
// single case that its office keeps.
inline constexpr const char *deleteTitle = "حذف المجلد المشترك لدى المكتبين";
inline constexpr const char *password = "كلمة المرور";
inline constexpr const char *deleteFolder = "حذف المجلد";
inline constexpr const char *deleteFailed = "تعذر حذف المجلد.";

// The folder view.
inline constexpr const char *sharedCasesOf = "القضايا المشتركة • ";
inline constexpr const char *backToOffices = "العودة إلى المكاتب المشتركة";
inline constexpr const char *total = "الإجمالي";
inline constexpr const char *fromOurOffice = "من مكتبنا";
inline constexpr const char *fromOtherOffice = "من المكتب الآخر";
inline constexpr const char *currentView = "العرض الحالي";
inline constexpr const char *all = "الكل";
inline constexpr const char *searchCases = "بحث في القضايا المشتركة";
inline constexpr const char *caseHeading = "القضية";
inline constexpr const char *caseNumberHeading = "رقم القضية";
inline constexpr const char *courtHeading = "المحكمة";
inline constexpr const char *noMatchingCases = "لا توجد قضايا مطابقة.";

// The details of a shared case, its documents, its summary and its lawyers.
inline constexpr const char *officeThatAdded = "المكتب الذي أضاف القضية";
inline constexpr const char *access = "الصلاحية";
// The three access texts follow the two flags of SharedFolderReviewEntry: neither flag is this
// one, printAllowed alone is the next, and both are the third. An entry with printAllowed true and
// documentsAllowed false is thus at the middle level.
inline constexpr const char *accessReadOnly = "القراءة فقط";
inline constexpr const char *accessReadPrint = "القراءة وطباعة الملخص";
inline constexpr const char *accessReadDocuments = "قراءة الملخص وطباعة وتنزيل المستندات";
inline constexpr const char *caseDate = "تاريخ القضية";
inline constexpr const char *sharedFinancialNote = "البيان المالي المشارك";
inline constexpr const char *openCaseFile = "فتح ملف القضية";
inline constexpr const char *printSummary = "طباعة ملخص القضية";
inline constexpr const char *sharedDocuments = "المستندات المشتركة";
inline constexpr const char *noSharedDocuments = "لا توجد مستندات مشتركة.";
inline constexpr const char *download = "تنزيل";
inline constexpr const char *print = "طباعة";
inline constexpr const char *close = "إغلاق";
inline constexpr const char *documentsFailed = "تعذر فتح المستندات المشتركة.";
inline constexpr const char *documentPrintFailed = "تعذرت طباعة المستند.";
inline constexpr const char *documentDownloadFailed = "تعذر تنزيل المستند.";
inline constexpr const char *summaryPrintFailed = "تعذرت طباعة ملخص القضية.";
inline constexpr const char *summaryHeading = "ملخص القضية المشتركة";
// This label and the four after it end in a colon and a space so that a value can follow directly:
// summaryNumber followed by 125 reads as the label, one space, then 125. Without the space the two
// would run together.
inline constexpr const char *summaryCase = "القضية: ";
inline constexpr const char *summaryNumber = "رقم القضية: ";
inline constexpr const char *summaryCourt = "المحكمة: ";
inline constexpr const char *summaryOffice = "المكتب المصدر: ";
inline constexpr const char *summaryDate = "تاريخ القضية: ";
inline constexpr const char *assignTitle = "إسناد القضية للمحامين";
inline constexpr const char *noActiveLawyers = "لا يوجد محامون نشطون في المكتب.";
inline constexpr const char *addToLawyersBags = "إضافة إلى حقائب المحامين";
inline constexpr const char *assigned = "أضيفت القضية إلى حقائب المحامين المحددين.";
inline constexpr const char *assignFailed = "تعذر إسناد القضية. حاول مرة أخرى.";

// The own office's cases: their access level changed, and taken out of the folder.
inline constexpr const char *changeAccess = "تغيير صلاحيات المشاركة";
// The same three levels as the access texts above, worded as choices; a change to what a level
// permits has to reach both sets.
inline constexpr const char *optionReadOnly = "قراءة ملخص القضية فقط";
inline constexpr const char *optionReadPrint = "قراءة ملخص القضية وطباعته";
inline constexpr const char *optionReadDocuments = "تنزيل المستندات وطباعة PDF وملخص القضية";
inline constexpr const char *changeAccessFailed = "تعذر تغيير صلاحيات المشاركة.";
inline constexpr const char *removeCase = "إزالة القضية من المجلد المشترك";
// Opens a quotation that removalAfter closes, with the text naming the case between them. The
// marks are stored in reading order and mirrored by right-to-left display, so swapping them to
// make the source look right would turn them outward on screen.
inline constexpr const char *removalBefore = "ستختفي «";
inline constexpr const char *removalAfter = "» من المجلد المشترك وتبقى في قضايا مكتبك.";
inline constexpr const char *removeFailed = "تعذرت إزالة القضية.";

// Adding one of the office's cases.
inline constexpr const char *addCase = "إضافة قضية";
// The window title of SharedCasePicker; chooseCase below is the label that the picker gives to
// opening a row.
inline constexpr const char *officeCases = "قضايا المكتب";
inline constexpr const char *chooseCase = "اختيار القضية";
inline constexpr const char *officeCasesFailed = "تعذر تحميل قضايا المكتب.";
inline constexpr const char *noOtherCases = "لا توجد قضايا أخرى متاحة للإضافة.";
inline constexpr const char *addTitle = "إضافة قضية من قضايا المكتب";
// States the least the other office gets, reading the summary. The two permissions after it widen
// this, so with neither of them the entry is read_only.
inline constexpr const char *otherOfficeMay = "صلاحية المكتب الآخر: قراءة ملخص القضية";
inline constexpr const char *allowPrint = "السماح بطباعة ملخص القضية";
inline constexpr const char *allowDocuments = "السماح بتنزيل مستندات القضية وطباعة PDF";
inline constexpr const char *shareNote = "مشاركة بيان مالي اختياري";
inline constexpr const char *noteShown = "سيظهر البيان الذي تكتبه للمكتب الآخر.";
inline constexpr const char *noteField = "البيان المالي الذي تريد مشاركته";
inline constexpr const char *addTheCase = "إضافة القضية";
inline constexpr const char *addFailed = "تعذر إضافة القضية.";

} // namespace rarade::shared_folder_text
